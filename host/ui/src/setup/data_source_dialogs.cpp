// Setup Data Sources and Add Data Source.

#include "tilma/host/ui/setup/data_source_dialogs.h"

#include "setup_widgets.h"
#include "tilma/host/host_services.h"
#include "tilma/host/ui/host_help.h"

#include "tilma/platform/qt_bridge.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>

namespace tilma::host::ui {

namespace {

// Help topic numbers used by the two dialogs of this file.
constexpr int kSetupDataSourcesTopic = 12;
constexpr int kAddDataSourceTopic = 24;

} // namespace

// The empty combo label hides the link combo, and the empty rename title hides the Rename button,
// both in ListSetupDialog's constructor.
ListSetupForm dataSourcesForm() {
    return {
        QObject::tr("Setup Data Sources"),
        QObject::tr("Data Sources:"),
        {},
        QObject::tr("To add a new data source, click 'New' and insert disk\nTo remove a data source, select "
                    "the data source and click 'Delete'"),
        {},
        {},
        {},
        kSetupDataSourcesTopic};
}

// sources_ keeps the setup under its DataSourceSetup type for install, entries and cancel. The
// button named "rename" is also hidden explicitly.
DataSourceSetupDialog::DataSourceSetupDialog(QWidget* owner, DataSourceSetup& setup)
    : ListSetupDialog(owner, setup, dataSourcesForm()), sources_(setup) {
    setObjectName("dataSourceSetupDialog");
    if (auto* rename = findChild<QPushButton*>("rename"))
        rename->hide();
}

// The add dialog is modal. The list is rebuilt only when something was installed, and the last row
// is then selected. Row i shows entries()[shown()[i]], the same mapping that currentEntry reads.
void DataSourceSetupDialog::addEntry() {
    AddDataSourceDialog add(this, sources_);
    add.exec();
    if (!add.installedAny())
        return;
    list()->clear();
    for (const int entry : sources_.shown())
        list()->addItem(platform::fromCp1252(sources_.entries()[std::size_t(entry)].name.c_str()));
    list()->setCurrentRow(list()->count() - 1);
}

// Pending changes are cancelled before the base reject runs. The base reject calls cancel on the
// same setup too.
void DataSourceSetupDialog::reject() {
    sources_.cancel();
    ListSetupDialog::reject();
}

// The line starts at the home folder, but nothing is listed until Browse is pressed or the line's
// editing ends.
AddDataSourceDialog::AddDataSourceDialog(QWidget* owner, DataSourceSetup& setup)
    : QDialog(owner), setup_(setup), folder_(new QLineEdit(this)), list_(new QListWidget(this)) {
    setObjectName("addDataSourceDialog");
    setWindowTitle(tr("Add Data Source"));
    folder_->setObjectName("folder");
    list_->setObjectName("available");
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(tr("Folder holding Loggers32:"), this), 0, 0, 1, 2);
    layout->addWidget(folder_, 1, 0);
    auto* browse = new QPushButton(tr("&Browse..."), this);
    browse->setAutoDefault(false);
    layout->addWidget(browse, 1, 1);
    layout->addWidget(new QLabel(tr("Available Data Sources:"), this), 2, 0, 1, 2);
    layout->addWidget(list_, 3, 0);
    auto* buttons = new QVBoxLayout;
    auto* install = addSetupButton(this, buttons, tr("&Install"), "install");
    auto* done = addSetupButton(this, buttons, tr("Done"), "done");
    auto* help = addSetupButton(this, buttons, tr("&Help"), "help");
    buttons->addStretch(1);
    layout->addLayout(buttons, 3, 1);

    // The typed folder is listed again even when the chooser is cancelled.
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString chosen =
            QFileDialog::getExistingDirectory(this, tr("Folder holding Loggers32"), folder_->text());
        if (!chosen.isEmpty())
            folder_->setText(chosen);
        showFolder(folder_->text());
    });
    connect(folder_, &QLineEdit::editingFinished, this, [this] { showFolder(folder_->text()); });
    connect(install, &QPushButton::clicked, this, &AddDataSourceDialog::install);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, [this] { openHelp(this, kHelpFile, kAddDataSourceTopic); });
    folder_->setText(QDir::homePath());
}

// When the lookup returns nothing, the list, available_ and shownFolder_ all stay unchanged and no
// message is shown. available_ and shownFolder_ are replaced together, so install always pairs the
// entries with the folder they came from.
void AddDataSourceDialog::showFolder(const QString& folder) {
    const std::string path = QFile::encodeName(folder).toStdString();
    auto sources = availableDataSources(path);
    if (!sources)
        return;
    available_ = std::move(*sources);
    shownFolder_ = path;
    list_->clear();
    for (const AvailableDataSource& source : available_)
        list_->addItem(platform::fromCp1252(source.name.c_str()));
    list_->setCurrentRow(list_->count() > 0 ? 0 : -1);
}

// installedAny_ is set on the first success and never cleared, so addEntry rebuilds its list if
// any install during the dialog worked.
void AddDataSourceDialog::install() {
    const int row = list_->currentRow();
    if (row < 0 || row >= int(available_.size()))
        return;
    if (setup_.install(shownFolder_, available_[std::size_t(row)]))
        installedAny_ = true;
}

// Returns false when loading fails or the dialog is cancelled; otherwise returns whether the
// committed changes deleted anything.
bool setupDataSources(QWidget* owner) {
    DataSourceSetup setup;
    DataSourceSetupDialog dialog(owner, setup);
    if (!dialog.load() || dialog.exec() != QDialog::Accepted)
        return false;
    return setup.anyDeleted();
}

} // namespace tilma::host::ui
