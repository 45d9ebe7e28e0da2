// Starts the host over a demo register, chooses the test model for a field and saves pictures of the
// main window and the field dialogs:
//
//   host_screenshots <folder>
//   host_screenshots --first-hour <folder>
//   host_screenshots --overview <folder>
//
// Run it through scripts/host-screenshots, which gives it a scratch Home and settings folder and a
// display. The pictures: host-bar.png, host-picture-pane.png, setup-fields.png, select-field.png,
// setup-archives.png, setup-models.png, add-model.png, match-columns.png, model-configuration-outputs.png,
// model-configuration-rules.png and scheduler.png. With --first-hour it works on the Home of a first start
// (the installed suite with the demo register) instead and saves what a new user sees: the host with the
// demo (first-hour-host.png), the field selection (first-hour-select-field.png), a run of the scab model
// (first-hour-run.png) and its report in the viewer below the host (first-hour-report.png).
#include "host_test_support.h"

#include "tilma/host/host_state.h"
#include "tilma/host/model_config.h"
#include "tilma/host/plugin_setup.h"
#include "tilma/host/ui/commands.h"
#include "tilma/host/ui/host_session.h"
#include "tilma/host/ui/match_columns_dialog.h"
#include "tilma/host/ui/model_config_dialog.h"
#include "tilma/host/ui/overview_window.h"
#include "tilma/host/ui/scheduler_dialog.h"
#include "tilma/host/ui/setup/add_plugin_dialog.h"
#include "tilma/host/ui/setup/field_dialogs.h"
#include "tilma/host/ui/setup/list_setup_dialog.h"

#include "MODSVC32.h"
#include "TILMADB32.h"
#include "TILMAMOD.h"

#include "tilma/platform/message_box.h"
#include "tilma/platform/settings_file.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

using namespace tilma::host;
using namespace tilma::host::ui;
namespace fs = std::filesystem;

namespace {

std::string folder;
bool failed = false;

void saveShot(const QPixmap& shot, const char* name) {
    const std::string path = folder + "/" + name;
    if (!shot.save(QString::fromStdString(path))) {
        std::fprintf(stderr, "%s: not saved\n", path.c_str());
        failed = true;
    }
}

// What the display shows of the window.
void save(QWidget& window, const char* name) {
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "%s: the window was not shown\n", name);
        failed = true;
    }
    QTest::qWait(300);
    saveShot(window.screen()->grabWindow(window.winId()), name);
}

// The point `x` pixels from the left of the entry `text` of a list; a note and the origin when the
// list has no such entry.
QPoint entryPoint(const QListWidget* list, const char* text, int x) {
    const auto found = list->findItems(text, Qt::MatchExactly);
    if (found.isEmpty()) {
        std::fprintf(stderr, "no entry %s\n", text);
        failed = true;
        return {};
    }
    return {x, list->visualItemRect(found.front()).center().y()};
}

// Clicks just after the text of an entry, where the link then starts.
void clickEntry(QListWidget* list, const char* text) {
    const int x = list->fontMetrics().horizontalAdvance(text) + 12;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entryPoint(list, text, x));
}

// Setup Met Data Archives, Setup Models with Scab selected, and Add New Model over a disk folder
// holding two models.
void saveSetupDialogs(QWidget* owner) {
    {
        ArchiveSetup setup;
        ListSetupDialog archives(owner, setup, archivesForm());
        archives.load();
        archives.show();
        save(archives, "setup-archives.png");
    }
    {
        ModelSetup setup;
        ListSetupDialog models(owner, setup, modelsForm());
        models.load();
        const auto found = models.list()->findItems("Scab", Qt::MatchExactly);
        if (!found.isEmpty())
            models.list()->setCurrentItem(found.front());
        models.show();
        save(models, "setup-models.png");

        const std::string disk = test::dir(TRH_DIR_HOME) + "/disk";
        test::copyTestPlugin("PESTX", disk + "/Models32/Pestx.dll");
        test::copyTestPlugin("EXOTIC", disk + "/Models32/Exotic.dll");
        const ListSetupForm form = modelsForm();
        AddPluginDialog add(&models, setup, form.newTitle, form.newLabel, form.newHelpTopic, {});
        add.chooseFolder(QString::fromStdString(disk));
        add.show();
        save(add, "add-model.png");
    }
}

// The column matching of a text file's columns with the station's archive: one pair made, the
// link drawn from the next data-source column towards the archive column it is meant for.
void saveMatchColumns(QWidget* owner) {
    const std::string header = tilma::test::freshScratchFolder("match") + "/header.txt";
    tilma::test::writeBytes(header, "air_temp\r\nhumidity\r\nleaf_wet\r\nrainfall\r\nwind_speed\r\n");
    tilma::test::writeBytes(test::dir(TRH_DIR_SITES) + "/site.tmp",
                            "Air Temp\r\nHumidity\r\nLeaf wet\r\nRainfall\r\n");
    tilma::test::writeBytes(test::dir(TRH_DIR_MODELS) + "/model.tmp",
                            "Air Temp\r\nHumidity\r\nLeaf wet\r\nRainfall\r\nWind Speed\r\n");
    MatchColumnsDialog match({owner, "Orchard Station", header});
    match.load();
    match.show();
    if (!QTest::qWaitForWindowExposed(&match))
        failed = true;
    clickEntry(match.sourceColumns(), "air_temp");
    clickEntry(match.archiveColumns(), "Air Temp");
    clickEntry(match.sourceColumns(), "rainfall");
    // The mouse at the left edge of the archive column, so that the link leaves its name readable.
    QListWidget* archives = match.archiveColumns();
    QTest::mouseMove(archives->viewport(), entryPoint(archives, "Rainfall", 1));
    save(match, "match-columns.png");
}

// Both pages of the scab model's configuration: its outputs as the plug-in places them, and its
// missing-data rules with a long gap of the air temperature filled from the mean data.
void saveModelConfiguration(QWidget* owner) {
    test::installModel(SCABMOD_FILE, "SCABMOD");
    ModelConfig config;
    if (queryModelConfig("SCABMOD", config) != 1) {
        std::fprintf(stderr, "the scab model describes no configuration\n");
        failed = true;
        return;
    }
    config.addRule(0, 2880, MODEL_RULE_USE_MEAN_DATA, "Long gaps from the backup archive");
    config.addRule(1, 90, MODEL_RULE_INTERPOLATE, "Logger restarts");
    for (const auto& [page, name] :
         {std::pair{ModelConfigDialog::kOutputPage, "model-configuration-outputs.png"},
          std::pair{ModelConfigDialog::kMissingDataPage, "model-configuration-rules.png"}}) {
        ModelConfigDialog dialog(owner, page, "SCABMOD", "Scab", config);
        dialog.show();
        save(dialog, name);
    }
}

// The task scheduler with a daily run, a weekly print and an hourly weather transfer.
void saveScheduler(QWidget* owner, const std::string& farm) {
    char north[20] = "";
    char south[20] = "";
    TDB_GetFieldID("North Block", farm.c_str(), north, sizeof north);
    TDB_GetFieldID("South Block", farm.c_str(), south, sizeof south);
    TDB_AddToSchedule("2026/12/14 06:00:00", "1", farm.c_str(), north, "Fruit", "0", "SCABMOD");
    TDB_AddToSchedule("2026/12/14 06:30:00", "2", farm.c_str(), south, "Fruit", "2", "TESTMOD");
    TDB_AddToSchedule("2026/12/13 11:00:00", "0", farm.c_str(), north, "System", "0", "~TASK1");
    TDB_ScheduleRun("1", "2026/12/14 06:00:00", "2026/12/13 06:00:12");
    SchedulerDialog scheduler(owner, [] { return std::time(nullptr); });
    scheduler.setWindowState(Qt::WindowNoState);
    scheduler.resize(1260, 300);
    scheduler.show();
    save(scheduler, "scheduler.png");
}

std::string firstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

// Farms, fields and an archive for the pictures; the test model is offered for fruit.
void demoRegister() {
    const auto r = tilma::db::test::freshRegister("screenshots");
    TDB_ConnectToDatabase();
    test::installPlugins();
    TDB_AddModel("TESTMOD", "Test Model");
    TDB_AttachClassToModel("TESTMOD", "Fruit");
    for (const char* farm : {"Orchard Farm", "Valley Farm"})
        TDB_AddFarm(farm);
    const std::string orchard =
        firstLine(tilma::db::test::query(r.database, "SELECT ID FROM Farms WHERE NAME='Orchard Farm'"));
    const std::string valley =
        firstLine(tilma::db::test::query(r.database, "SELECT ID FROM Farms WHERE NAME='Valley Farm'"));
    TDB_AddArchive("ORCHARD", "Orchard Station");
    TDB_AddArchive("VALLEY", "Valley Station");
    TDB_AttachLoggerToArchive("ORCHARD", "TEXTLOG32");
    fs::create_directories(test::dir(TRH_DIR_SITES));
    test::writeArchive(test::dir(TRH_DIR_SITES) + "/ORCHARD.SMF");
    for (const char* field : {"North Block", "South Block", "Cider Block"}) {
        TDB_AddField(field, orchard.c_str());
        char id[20] = "";
        TDB_GetFieldID(field, orchard.c_str(), id, sizeof id);
        TDB_AttachArchiveToField(id, "ORCHARD");
    }
    TDB_AddField("River Field", valley.c_str());
    tilma::platform::writeProfileString("TILMA.INI", "Defaults", "Crop", "Fruit");
    tilma::platform::writeProfileString("TILMA.INI", "Defaults", "Farm", orchard);
    // The picture pane first, in a window of its own size (no window manager maximises it).
    tilma::platform::writeProfileString("TILMA.INI", "Position", "WindowBar", "0");
    tilma::platform::writeProfileString("TILMA.INI", "Position", "Width", "900");
    tilma::platform::writeProfileString("TILMA.INI", "Position", "Height", "600");
    tilma::platform::deleteProfileSection("TILMA.INI", "MaxPosition");
}

// Runs `act` on the modal dialog named `name` once it is open.
void whenOpen(const char* name, std::function<void(QDialog*)> act) {
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, qApp, [poll, name, act = std::move(act)] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog && dialog->objectName() == name) {
            poll->stop();
            poll->deleteLater();
            act(dialog);
        }
    });
    poll->start(20);
}

// Chooses the field `name` in the field selection once it opens; saves the dialog as `picture` first
// when one is named.
void chooseField(const char* name, const char* picture) {
    whenOpen("selectFieldDialog", [name, picture](QDialog* dialog) {
        auto* select = static_cast<SelectFieldDialog*>(dialog);
        const auto found = select->fields()->findItems(name, Qt::MatchExactly);
        if (found.isEmpty()) {
            std::fprintf(stderr, "the demo register has no field %s\n", name);
            failed = true;
            dialog->reject();
            return;
        }
        select->fields()->setCurrentItem(found.front());
        if (picture)
            save(*dialog, picture);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
}

// The first hour of a new user, on the register and Home of a first start: TILMA started for the fruit
// models asks at once for the field of the first one; North Orchard of the demo farm is taken, then the
// scab model is chosen for it, runs, and its report opens in the viewer below the host's bar.
int firstHour() {
    tilma::platform::writeProfileString("TILMA.INI", "Position", "WindowBar", "0");
    tilma::platform::writeProfileString("TILMA.INI", "Position", "Width", "900");
    tilma::platform::writeProfileString("TILMA.INI", "Position", "Height", "600");
    tilma::platform::ScriptedMessageBoxes boxes; // nothing should be asked; anything that is is noted
    chooseField("North Orchard", nullptr);
    HostSession session;
    if (session.start("Fruit")) {
        std::fprintf(stderr, "the host did not start\n");
        return 1;
    }
    MainWindow* window = session.window();
    QTest::qWait(3000); // the splash window closes, the field is chosen
    chooseField("North Orchard", "first-hour-select-field.png");
    bool scab = false;
    for (QAction* item : window->menus().modelsMenu()->actions())
        if (item->text() == "Scab") {
            scab = true;
            item->trigger(); // choosing a model may build the menus again
            break;
        }
    if (!scab) {
        std::fprintf(stderr, "the Models menu offers no Scab\n");
        return 1;
    }
    QTest::qWait(1000);
    save(*window, "first-hour-host.png");
    window->command(command::kWindowBar);
    QTest::qWait(500);

    // The progress window half-way through the season, over the host.
    // The progress window over the host, as last seen during the run (the run goes on only between
    // two ticks, so each tick takes the picture again).
    QPixmap runShot;
    int ticks = 0;
    QTimer progress;
    QObject::connect(&progress, &QTimer::timeout, [&] {
        ++ticks;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->windowTitle() == "TILMA Process Bar") {
                const QRect area =
                    window->frameGeometry().united(top->frameGeometry()).adjusted(-8, -8, 8, 8);
                runShot = window->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
            }
    });
    progress.start(100);
    window->command(command::kRun);
    progress.stop();
    if (runShot.isNull()) {
        std::fprintf(stderr, "first-hour-run.png: no progress window was seen in %d ticks\n", ticks);
        failed = true;
    } else
        saveShot(runShot, "first-hour-run.png");
    // The host starts the viewer on the report and becomes a bar above it.
    QTest::qWait(6000);
    saveShot(window->screen()->grabWindow(0), "first-hour-report.png");
    for (const std::string& text : boxes.texts())
        std::fprintf(stderr, "message: %s\n", text.c_str());
    window->close();
    session.finish();
    return failed || !boxes.texts().empty() ? 1 : 0;
}

// The overview window over the register of the Home in use, after its models have run
// (scripts/overview-pictures): overview.png.
int overviewShot() {
    if (TDB_ConnectToDatabase() != 1) {
        std::fprintf(stderr, "the register cannot be reached\n");
        return 1;
    }
    OverviewWindow overview;
    const bool read = overview.reload();
    overview.resize(1180, 880); // every demo field in view
    overview.show();
    save(overview, "overview.png");
    TDB_DisconnectFromDatabase();
    return read && !failed ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc == 3 ? argv[1] : "";
    if (argc != 2 && mode != "--first-hour" && mode != "--overview") {
        std::fprintf(stderr, "usage: host_screenshots [--first-hour | --overview] <folder>\n");
        return 2;
    }
    folder = argv[argc - 1];
    QApplication app(argc, argv);
    if (mode == "--first-hour")
        return firstHour();
    if (mode == "--overview")
        return overviewShot();
    tilma::platform::ScriptedMessageBoxes boxes; // nothing should be asked; anything that is is noted
    demoRegister();

    HostSession session;
    if (session.start("")) {
        std::fprintf(stderr, "the host did not start\n");
        return 1;
    }
    MainWindow* window = session.window();
    QTest::qWait(2500); // the splash window closes
    save(*window, "host-picture-pane.png");
    window->command(command::kWindowBar);

    whenOpen("selectFieldDialog", [](QDialog* dialog) {
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    for (QAction* item : window->menus().modelsMenu()->actions())
        if (item->text() == "Test Model")
            item->trigger();
    QTest::qWait(2500);
    save(*window, "host-bar.png");

    {
        FieldSetup setup;
        SetupFieldsDialog fields(window, setup);
        fields.load();
        fields.show();
        save(fields, "setup-fields.png");
    }
    {
        SelectFieldDialog select(window);
        select.load();
        select.fields()->item(2)->setSelected(true);
        select.show();
        save(select, "select-field.png");
    }
    saveSetupDialogs(window);
    saveMatchColumns(window);
    saveModelConfiguration(window);
    saveScheduler(window, tilma::platform::readProfileString("TILMA.INI", "Defaults", "Farm", ""));
    for (const std::string& text : boxes.texts())
        std::fprintf(stderr, "message: %s\n", text.c_str());
    window->close();
    session.finish();
    return failed || !boxes.texts().empty() ? 1 : 0;
}
