/*
 * Builds the two Edit-menu dialogs on Qt widgets. The date dialog keeps its text in two masked
 * lines and turns them into a year-first stamp on demand. It refuses to close with OK until that
 * stamp parses. The columns dialog pairs each check box with an entry of the standard column table
 * by position.
 */
#include "new_dialogs.h"

#include "tilma/archive/stamp.h"
#include "tilma/platform/message_box.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tilma::smfshow {
namespace {

// The boxes of the New Columns dialog and the names the columns get in the archive. "Air Temp" is
// the name every model and the column matching look for.
struct StandardColumn {
    // The box label is what the user sees, and it is translated; the name is what goes into the
    // archive, e.g. Leaf wet for Leaf Wetness.
    const char* box;
    const char* name;
};
constexpr StandardColumn kStandardColumns[] = {
    {"Air Temp", "Air Temp"},     {"Rainfall", "Rainfall"},          {"Humidity", "Humidity"},
    {"Leaf Wetness", "Leaf wet"}, {"Soil Temperature", "Soil Temp"},
};

// Both dialogs share this button row: OK accepts and Cancel rejects.
QDialogButtonBox* okAndCancel(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Cancel)->setText(QObject::tr("&Cancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace

NewDateDialog::NewDateDialog(QWidget* parent, const QDateTime& now)
    : QDialog(parent), date_(new QLineEdit(this)), time_(new QLineEdit(this)) {
    setWindowTitle(tr("New Date"));
    date_->setInputMask(QStringLiteral("99999999"));
    time_->setInputMask(QStringLiteral("999999"));
    date_->setText(now.date().toString(QStringLiteral("MMddyyyy")));
    // Only the hour and minute come from the clock; the seconds are always 00.
    time_->setText(now.time().toString(QStringLiteral("HHmm")) + QStringLiteral("00"));

    auto* form = new QFormLayout;
    form->addRow(tr("Date (MMDDYYYY):"), date_);
    form->addRow(tr("Time (HHMM00):"), time_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Please enter a date and time for the new entry"), this));
    layout->addLayout(form);
    layout->addWidget(okAndCancel(this));
}

std::optional<QString> NewDateDialog::stamp() const {
    const QString date = date_->text();
    const QString time = time_->text();
    // Cells that are not filled out give short texts; the time needs only its first four digits,
    // since its seconds are not used.
    if (date.size() < 8 || time.size() < 4)
        return std::nullopt;
    // Date 04152003 and time 123000 give 20030415123000: the year from digits 5-8, then the month
    // and day from digits 1-4.
    const QString text = date.mid(4, 4) + date.left(4) + time.left(4) + QStringLiteral("00");
    if (!archive::parseStamp(text.toStdString()))
        return std::nullopt;
    return text;
}

void NewDateDialog::accept() {
    // Without a stamp that parses, the dialog warns and stays open.
    if (!stamp()) {
        platform::messageBox(this, "Please enter a real date (MMDDYYYY) and time (HHMM00).", "New Date",
                             platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return;
    }
    QDialog::accept();
}

NewColumnsDialog::NewColumnsDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("New Columns"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Select the Columns to add to the Archive"), this));
    for (const StandardColumn& column : kStandardColumns) {
        boxes_.push_back(new QCheckBox(tr(column.box), this));
        layout->addWidget(boxes_.back());
    }
    layout->addWidget(okAndCancel(this));
}

QStringList NewColumnsDialog::chosenNames() const {
    QStringList names;
    // Index i matches because the boxes were made in table order; the names stay untranslated.
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        if (boxes_[i]->isChecked())
            names << QString::fromLatin1(kStandardColumns[i].name);
    return names;
}

} // namespace tilma::smfshow
