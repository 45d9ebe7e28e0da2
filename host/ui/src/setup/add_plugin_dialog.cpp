// The dialog that installs data sources and models from a disk folder.

#include "tilma/host/ui/setup/add_plugin_dialog.h"

#include "setup_widgets.h"
#include "tilma/host/host_services.h"
#include "tilma/host/ui/host_help.h"

#include "tilma/platform/help_key.h"
#include "tilma/platform/qt_bridge.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>

namespace tilma::host::ui {

// The setup is held by reference and must outlive the dialog. The installed callback may be empty;
// it runs after each successful install. The widgets are parented to the dialog, so Qt deletes
// them with it.
AddPluginDialog::AddPluginDialog(QWidget* owner, PluginSetup& setup, const QString& title,
                                 const QString& listLabel, int helpTopic, std::function<void()> installed)
    : QDialog(owner), setup_(setup), installed_(std::move(installed)), folder_(new QLineEdit(this)),
      available_(new QListWidget(this)), note_(new QLabel(this)) {
    setObjectName("addPluginDialog");
    setWindowTitle(title);
    folder_->setObjectName("folder");
    folder_->setMinimumWidth(280);
    available_->setObjectName("available");
    note_->setObjectName("note");
    note_->setWordWrap(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(tr("Folder:"), this), 0, 0);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folder_, 1);
    auto* browse = new QPushButton(tr("&Browse..."), this);
    browse->setObjectName("browse");
    // Browse must not become the default button when it takes focus, or Enter in the folder line
    // would also open the folder chooser.
    browse->setAutoDefault(false);
    folderRow->addWidget(browse);
    layout->addLayout(folderRow, 1, 0);
    layout->addWidget(new QLabel(listLabel, this), 2, 0);
    layout->addWidget(available_, 3, 0);
    layout->addWidget(note_, 4, 0);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Help, this);
    QPushButton* installButton = buttons->addButton(tr("&Install"), QDialogButtonBox::ActionRole);
    installButton->setObjectName("install");
    // Done is no accepting button of the box, which would make it the default: Enter in the folder
    // line lists that folder and must not close the dialog as well.
    QPushButton* done = buttons->addButton(tr("&Done"), QDialogButtonBox::ActionRole);
    done->setObjectName("done");
    // Help, Install and Done all lose auto-default. None of them can then become the default
    // button on focus, so Enter in the folder line only ends its editing.
    for (QAbstractButton* button : buttons->buttons())
        if (auto* push = qobject_cast<QPushButton*>(button))
            push->setAutoDefault(false);
    layout->addWidget(buttons, 5, 0);

    connect(browse, &QPushButton::clicked, this, &AddPluginDialog::browse);
    // editingFinished fires both on Enter and when the line loses focus. Comparing with
    // shownFolder_ stops a second listing when focus leaves a line whose text was already listed.
    connect(folder_, &QLineEdit::editingFinished, this, [this] {
        // Leaving the line also ends its editing: list again only what was changed.
        if (folder_->text() != shownFolder_)
            chooseFolder(folder_->text());
    });
    connect(installButton, &QPushButton::clicked, this, &AddPluginDialog::install);
    connect(available_, &QListWidget::itemDoubleClicked, this, &AddPluginDialog::install);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::helpRequested, this,
            [this, helpTopic] { openHelp(this, kHelpFile, helpTopic); });
    // The help key opens the same topic as the Help button of the box.
    platform::bindHelpKey(this, [this, helpTopic] { openHelp(this, kHelpFile, helpTopic); });
}

// The chooser starts at the typed folder. An empty result, as from Cancel, leaves the line, the
// list and plugins_ as they were.
void AddPluginDialog::browse() {
    const QString folder =
        QFileDialog::getExistingDirectory(this, tr("Choose the folder of the disk"), folder_->text());
    if (!folder.isEmpty())
        chooseFolder(folder);
}

// shownFolder_ is set before the lookup, so the text counts as listed even when nothing is found.
// The path goes through QFile::encodeName to reach the file system's encoding. When the setup
// finds nothing, only the note changes, and the earlier list and plugins_ stay.
void AddPluginDialog::chooseFolder(const QString& folder) {
    folder_->setText(folder);
    shownFolder_ = folder;
    auto found = setup_.available(QFile::encodeName(folder).toStdString());
    if (!found) {
        note_->setText(tr("No %1 folder in %2").arg(setup_.diskFolder(), folder));
        return;
    }
    note_->clear();
    // plugins_ keeps the folder it was read from together with its entries. Install therefore uses
    // the folder that was listed, not whatever is typed in the line later.
    plugins_ = std::move(*found);
    available_->clear();
    for (const AvailablePlugin& plugin : plugins_.plugins)
        available_->addItem(platform::fromCp1252(plugin.name.c_str()));
    // The first plugin is selected so that Install works at once; -1 means no selection when the
    // folder holds none.
    available_->setCurrentRow(available_->count() > 0 ? 0 : -1);
}

// List rows match plugins_.plugins one to one, because chooseFolder adds them in the same order.
// The bounds check also covers -1 (no row). installed_ runs only when the install succeeds and a
// callback was given.
void AddPluginDialog::install() {
    const int row = available_->currentRow();
    if (row < 0 || row >= static_cast<int>(plugins_.plugins.size()))
        return;
    if (setup_.install(plugins_.folder, plugins_.plugins[static_cast<std::size_t>(row)]) && installed_)
        installed_();
}

} // namespace tilma::host::ui
