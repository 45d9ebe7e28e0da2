// The menus of the main window.

#include "tilma/host/ui/host_menus.h"

#include "tilma/host/ui/commands.h"

#include "tilma/platform/qt_bridge.h"
#include "tilma/platform/text.h"

namespace tilma::host::ui {

namespace {

// removeModelEntries deletes every action from this position on, so adding or removing a host
// entry at the top of the Run menu in the constructor must change this count.
constexpr int kRunMenuOwnEntries = 5; // Run, Select New Field, Output, Add To Schedule, separator

} // namespace

// Every & is doubled, so a name like "Seed & Soil" shows the ampersand instead of turning the next
// letter into a mnemonic.
QString menuText(const std::string& name) {
    return platform::fromCp1252(name.c_str()).replace('&', QStringLiteral("&&"));
}

// Each item carries its command number in its data and sends it through send_ when triggered. The
// calls at the end leave the Run menu, Select New Field, Output and About Model disabled until a
// model supplies them.
HostMenus::HostMenus(QMenuBar* bar, std::function<void(int)> send) : bar_(bar), send_(std::move(send)) {
    using namespace command;
    QMenu* file = bar_->addMenu(QObject::tr("&File"));
    addItem(file, QObject::tr("&New"), kNewRunFile);
    addItem(file, QObject::tr("&Open..."), kOpenRunFile);
    addItem(file, QObject::tr("&Save"), kSaveRunFile);
    addItem(file, QObject::tr("Save &As..."), kSaveRunFileAs);
    addItem(file, QObject::tr("&Edit..."), kEditRunFile);
    file->addSeparator();
    QMenu* setup = file->addMenu(QObject::tr("Set&up"));
    addItem(setup, QObject::tr("&Models..."), kSetupModels);
    addItem(setup, QObject::tr("Far&ms..."), kSetupFarms);
    addItem(setup, QObject::tr("&Fields..."), kSetupFields);
    addItem(setup, QObject::tr("Met Data &Archives..."), kSetupArchives);
    addItem(setup, QObject::tr("&Data Sources..."), kSetupDataSources);
    addItem(file, QObject::tr("&Database..."), kDatabase);
    addItem(file, QObject::tr("&Schedule..."), kSchedule);
    crop_ = file->addMenu(QObject::tr("&Crop"));
    crop_->setObjectName("cropMenu");
    file->addSeparator();
    // Its check mark is set from outside through setWindowBarChecked.
    addItem(file, QObject::tr("WindowBar"), kWindowBar)->setCheckable(true);
    file->addSeparator();
    addItem(file, QObject::tr("E&xit"), kExit);

    models_ = bar_->addMenu(QObject::tr("&Models"));
    models_->setObjectName("modelsMenu");

    QMenu* weather = bar_->addMenu(QObject::tr("&Weather"));
    addItem(weather, QObject::tr("&Transfer"), kTransfer);
    addItem(weather, QObject::tr("Transfer As..."), kTransferAs);
    addItem(weather, QObject::tr("Merge ASCII Data..."), kMergeText);
    weather->addSeparator();
    addItem(weather, QObject::tr("&View"), kViewData);

    QMenu* view = bar_->addMenu(QObject::tr("&View"));
    view->setObjectName("viewMenu");
    addItem(view, QObject::tr("&Overview"), kOverview);

    run_ = bar_->addMenu(QObject::tr("&Run"));
    run_->setObjectName("runMenu");
    addItem(run_, QObject::tr("&Run"), kRun);
    addItem(run_, QObject::tr("&Select New Field..."), kSelectNewField);
    addItem(run_, QObject::tr("&Output"), kOutput);
    addItem(run_, QObject::tr("&Add To Schedule"), kAddToSchedule);
    run_->addSeparator();

    reports_ = bar_->addMenu(QObject::tr("R&eports"));
    reports_->setObjectName("reportsMenu");
    rebuildReports();

    // A bar entry without a menu: a click sends kScenarios at once.
    QAction* scenarios = bar_->addAction(QObject::tr("&Scenarios"));
    scenarios->setData(kScenarios);
    QObject::connect(scenarios, &QAction::triggered, bar_, [this] { send_(kScenarios); });

    help_ = bar_->addMenu(QObject::tr("&Help"));
    help_->setObjectName("helpMenu");
    addItem(help_, QObject::tr("&TILMA Help"), kHostHelp);
    // This separator marks where setHelpFiles inserts its entries, so the help files appear
    // between TILMA Help and the About items.
    helpFilesEnd_ = help_->addSeparator();
    addItem(help_, QObject::tr("About Model..."), kAboutModel);
    addItem(help_, QObject::tr("&About TILMA..."), kAboutHost);

    resetRunMenu();
    resetModelAbout();
}

QAction* HostMenus::addItem(QMenu* menu, const QString& text, int command) {
    QAction* item = menu->addAction(text);
    item->setData(command);
    // The connection's context is the menu, so it ends when the menu and its items are deleted.
    QObject::connect(item, &QAction::triggered, menu, [this, command] { send_(command); });
    return item;
}

// Searches depth-first through the bar and every submenu and returns the first action whose data
// equals command. Separators and actions without data are skipped. The callers in this file use
// the result directly, so the command must be in the menus.
QAction* HostMenus::action(int command) const {
    // A std::function, so the lambda can call itself for submenus.
    const std::function<QAction*(const QList<QAction*>&)> find =
        [&](const QList<QAction*>& actions) -> QAction* {
        for (QAction* a : actions) {
            if (!a->isSeparator() && a->data().isValid() && a->data().toInt() == command)
                return a;
            if (QMenu* sub = a->menu())
                if (QAction* found = find(sub->actions()))
                    return found;
        }
        return nullptr;
    };
    return find(bar_->actions());
}

// A copy of the entries is kept, so modelsEntry can map a triggered command back to its entry.
void HostMenus::setModelsMenu(const ModelsMenu& menu) {
    models_->clear();
    modelsEntries_ = menu;
    QMenu* popup = nullptr;
    std::string popupName;
    for (const ModelsMenuEntry& entry : modelsEntries_) {
        QMenu* target = models_;
        if (!entry.popup.empty()) {
            // A new pop-up starts at every change of group.
            if (!popup || popupName != entry.popup) {
                popup = models_->addMenu(menuText(entry.popup));
                popupName = entry.popup;
            }
            target = popup;
        } else {
            popup = nullptr;
        }
        addItem(target, menuText(entry.name), entry.command);
    }
}

const ModelsMenuEntry* HostMenus::modelsEntry(int command) const {
    for (const ModelsMenuEntry& entry : modelsEntries_)
        if (entry.command == command)
            return &entry;
    return nullptr;
}

// Removes the model's entries of the Run menu (those after the host's own). A pop-up's entry belongs
// to its menu, which goes with it: deleting the entry alone would leave the menu behind with a
// dangling entry, which greying the main window (during a run) then touches.
namespace {
void removeModelEntries(QMenu* run) {
    const QList<QAction*> entries = run->actions();
    // Works on a snapshot taken before any removal, so the indices stay valid while actions leave
    // the menu.
    for (int i = kRunMenuOwnEntries; i < entries.size(); ++i) {
        run->removeAction(entries[i]);
        // setRunMenu creates pop-ups with run_->addMenu, which parents them to the Run menu, so
        // they are deleted here together with their entries.
        if (QMenu* popup = entries[i]->menu(); popup && popup->parent() == run)
            delete popup;
        else
            delete entries[i];
    }
}
} // namespace

// Output is left as setOutputEnabled last set it.
void HostMenus::setRunMenu(const RunMenu& menu) {
    removeModelEntries(run_);
    run_->menuAction()->setEnabled(true);
    run_->setTitle(platform::fromCp1252(menu.title.c_str()));
    action(command::kSelectNewField)->setEnabled(true);

    // An entry's popup field gives the position in menu.entries of an earlier Popup entry. For
    // [Popup "Graphs", Item "Yield" with popup 0], "Yield" goes into "Graphs". A field that names
    // no earlier pop-up puts the entry on the Run menu itself.
    std::map<int, QMenu*> popups; // by the index of their heading
    for (std::size_t i = 0; i < menu.entries.size(); ++i) {
        const RunMenuEntry& entry = menu.entries[i];
        QMenu* target = run_;
        if (entry.popup >= 0 && popups.count(entry.popup))
            target = popups[entry.popup];
        const QString text = platform::fromCp1252(entry.text.c_str());
        switch (entry.kind) {
        case RunMenuEntry::Kind::Separator:
            target->addSeparator();
            break;
        case RunMenuEntry::Kind::Popup: {
            // A pop-up always goes on the Run menu itself, whatever its own popup field holds.
            QMenu* popup = run_->addMenu(text);
            popup->menuAction()->setEnabled(!entry.greyed);
            popups[static_cast<int>(i)] = popup;
            break;
        }
        case RunMenuEntry::Kind::Item:
            addItem(target, text, entry.command)->setEnabled(!entry.greyed);
            break;
        }
    }
}

// Returns the Run menu to its state after construction: only the host's entries, the default
// title, and the menu, Select New Field and Output disabled.
void HostMenus::resetRunMenu() {
    removeModelEntries(run_);
    run_->setTitle(QObject::tr("&Run"));
    run_->menuAction()->setEnabled(false);
    action(command::kSelectNewField)->setEnabled(false);
    setOutputEnabled(false);
}

void HostMenus::setModelAbout(const std::string& modelName) {
    QAction* about = action(command::kAboutModel);
    about->setText(QObject::tr("About ") + menuText(modelName) + "...");
    about->setEnabled(true);
}

void HostMenus::resetModelAbout() {
    QAction* about = action(command::kAboutModel);
    about->setText(QObject::tr("About Model..."));
    about->setEnabled(false);
}

// The old entries are found by their commands and deleted. One entry per row is then added,
// numbered from kFirstHelpFile, and rows beyond kLastHelpFile are dropped. Column 1 is the shown
// name and column 0 is the file that helpFileFor returns, so each row needs at least two columns.
void HostMenus::setHelpFiles(const std::vector<ListRow>& rows) {
    for (const auto& [command, file] : helpFiles_)
        delete action(command);
    helpFiles_.clear();
    int command = command::kFirstHelpFile;
    for (const ListRow& row : rows) {
        if (command > command::kLastHelpFile)
            break;
        QAction* item = new QAction(menuText(row[1]) + QObject::tr(" Help"), help_);
        item->setData(command);
        QObject::connect(item, &QAction::triggered, help_, [this, command] { send_(command); });
        help_->insertAction(helpFilesEnd_, item);
        helpFiles_[command] = row[0];
        ++command;
    }
}

// Gives an empty string for a command not assigned by the last setHelpFiles.
std::string HostMenus::helpFileFor(int command) const {
    const auto found = helpFiles_.find(command);
    return found == helpFiles_.end() ? std::string() : found->second;
}

void HostMenus::rebuildReports() {
    reports_->clear();
    // Runs at construction and whenever the reports change, and clears everything before adding.
    addItem(reports_, QObject::tr("Report &Media..."), command::kReportMedia);
    addItem(reports_, QObject::tr("&All Reports"), command::kAllReports);
    reports_->addSeparator();
    // A pop-up per farm, in it one per field, in that an entry per model.
    for (const ReportsMenuFarm& farm : listReportsMenu()) {
        QMenu* farmMenu = reports_->addMenu(menuText(farm.text));
        for (const ReportsMenuField& field : farm.fields) {
            QMenu* fieldMenu = farmMenu->addMenu(menuText(field.text));
            for (const ReportsMenuEntry& entry : field.entries)
                addItem(fieldMenu, menuText(entry.text), entry.command);
        }
    }
    // Below the reports, so that the farms' pop-ups keep their places from position 3 on.
    reports_->addSeparator();
    addItem(reports_, QObject::tr("Overview &Page"), command::kOverviewPage);
}

// Commands count up from kFirstCropClass, and classes beyond kLastCropClass are dropped. The menu
// is enabled only when current matches an offered class, without regard to case. With
// {"Wheat","Barley"} and "wheat", Wheat is checked and the menu enabled; with an empty current,
// the menu is disabled.
void HostMenus::setCropClasses(const std::vector<std::string>& classes, const std::string& current) {
    crop_->clear();
    cropClasses_.clear();
    bool offered = false;
    int command = command::kFirstCropClass;
    for (const std::string& crop : classes) {
        if (command > command::kLastCropClass)
            break;
        QAction* item = addItem(crop_, menuText(crop), command++);
        item->setCheckable(true);
        item->setChecked(platform::equalsNoCase(crop, current));
        offered = offered || item->isChecked();
        cropClasses_.push_back(crop);
    }
    crop_->menuAction()->setEnabled(offered);
}

// Reverses the numbering of setCropClasses: kFirstCropClass + 1 gives the second class, and any
// command outside the list gives an empty string.
std::string HostMenus::cropClassFor(int command) const {
    const int index = command - command::kFirstCropClass;
    return index >= 0 && index < static_cast<int>(cropClasses_.size()) ? cropClasses_[index] : std::string();
}

void HostMenus::setOutputEnabled(bool enabled) {
    action(command::kOutput)->setEnabled(enabled);
}

void HostMenus::setWindowBarChecked(bool checked) {
    action(command::kWindowBar)->setChecked(checked);
}

} // namespace tilma::host::ui
