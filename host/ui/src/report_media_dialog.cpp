// The Select Media dialog.

#include "tilma/host/ui/report_media_dialog.h"

#include "tilma/host/host_services.h"
#include "tilma/host/reports.h"
#include "tilma/host/ui/host_help.h"

#include "tilma/platform/help_key.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tilma::host::ui {

ReportMediaDialog::ReportMediaDialog(QWidget* owner) : QDialog(owner), list_(new QListWidget(this)) {
    setObjectName("reportMediaDialog");
    setWindowTitle(tr("Select Media"));
    list_->setObjectName("media");
    // The stored medium is preselected; if it is neither listed medium, no item is current and
    // chosenMedium gives 0.
    const int current = currentReportMedium();
    for (int medium : {kStandardMedium, kHtmlMedium}) {
        auto* item = new QListWidgetItem(QString::fromLatin1(reportMedium(medium).listText), list_);
        // The medium number is kept in the item's user data, which chosenMedium reads back.
        item->setData(Qt::UserRole, medium);
        if (medium == current)
            list_->setCurrentItem(item);
    }
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole)->setObjectName("ok");
    buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole)->setObjectName("cancel");
    QPushButton* help = buttons->addButton(tr("Help"), QDialogButtonBox::HelpRole);
    help->setObjectName("help");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Help opens the report-medium topic; bindHelpKey is given the same button so the help key
    // does the same.
    connect(help, &QPushButton::clicked, this, [this] { openHelp(this, kHelpFile, topic::kReportMedium); });
    platform::bindHelpKey(this, help);
    // A double-click makes that item current and accepts, as OK would.
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(buttons);
}

int ReportMediaDialog::chosenMedium() const {
    const QListWidgetItem* item = list_->currentItem();
    // With no current item the result is 0, which selectReportMedium maps to the standard medium.
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

bool selectReportMedium(QWidget* owner) {
    ReportMediaDialog dialog(owner);
    // Cancel leaves the stored medium unchanged.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Anything but "HTML Format" is the standard medium.
    setReportMedium(dialog.chosenMedium() == kHtmlMedium ? kHtmlMedium : kStandardMedium);
    return true;
}

} // namespace tilma::host::ui
