#include "host_test_support.h"
#include "tilma/host/host_state.h"
#include "tilma/host/model_callbacks.h"
#include "tilma/host/model_run.h"

#include "MODSVC32_host.h"
#include "TILMADB32.h"
#include "TILMAMOD.h"

#include "tilma/archive/archive_file.h"
#include "tilma/host/output_check.h"
#include "tilma/platform/message_box.h"
#include "tilma/platform/settings_file.h"

#include "scripted_views.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <thread>

using namespace tilma::host;
using namespace tilma::platform;
namespace fs = std::filesystem;

namespace {

class ModelRunTest : public test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        HostHooks& hooks = hostState().hooks;
        hooks.showWaitCursor = [this](bool on) {
            busy_ += on ? 1 : -1;
        };
        hooks.dispatchEvents = [this] {
            ++dispatched_;
        };
        hooks.openHelp = [this](const std::string& file, int topic) {
            help_.push_back(file + "#" + std::to_string(topic));
        };
        hooks.showRunReport = [this] {
            ++reportsShown_;
        };
        hooks.outputsAvailable = [this] {
            ++outputsAvailable_;
        };
        writeProfileString("TILMA.INI", "Defaults", "ReportCompiler", std::nullopt);
    }

    std::vector<std::string> runNotes() const { return test::fileLines(sites() + "/TESTMOD.TXT"); }

    // A report compiler stand-in in the Outputs folder: notes its arguments in <name>.ARGS there and,
    // with `succeed`, ends the hand-shake with [TILMA] Compiler=0.
    void installCompiler(const std::string& name, bool succeed) {
        const std::string outputs = test::dir(TRH_DIR_OUTPUTS);
        fs::create_directories(outputs);
        std::ofstream script(outputs + "/" + name);
        script << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$PWD/" << name << ".ARGS.tmp\"\n"
               << (succeed ? "sed -i 's/^Compiler=1/Compiler=0/' \"$TILMA_CONFIG/TILMA.INI\"\n" : "")
               << "mv \"$PWD/" << name << ".ARGS.tmp\" \"$PWD/" << name << ".ARGS\"\n";
        script.close();
        fs::permissions(outputs + "/" + name, fs::perms::owner_all);
    }

    static std::vector<std::string> compilerArguments(const std::string& name) {
        const std::string file = test::dir(TRH_DIR_OUTPUTS) + "/" + name + ".ARGS";
        for (int i = 0; i < 500 && !fs::exists(file); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return test::fileLines(file);
    }

    int busy_ = 0;
    int dispatched_ = 0;
    int reportsShown_ = 0;
    int outputsAvailable_ = 0;
    std::vector<std::string> help_;
};

} // namespace

TEST_F(ModelRunTest, FieldRunOverItsArchiveWritesTheOutputFilesAfterRemovingTheOldOnes) {
    const std::string field = addField(true);
    fs::remove_all(test::dir(TRH_DIR_OUTPUTS));
    const char* old[] = {"OLD.ODM", "old.ods", "X.ODD", "A.ODL", "B.odt", "C.ODA", "D.TMP"};
    for (const char* name : old)
        std::ofstream(sites() + "/" + name) << "previous run";
    std::ofstream(sites() + "/notes.TXT") << "kept";

    ASSERT_EQ(runModelForField("TESTMOD", field), 2);
    for (const char* name : old)
        EXPECT_FALSE(fs::exists(sites() + "/" + name)) << name;
    EXPECT_TRUE(fs::exists(sites() + "/notes.TXT"));
    for (const char* name : {"TestA.ODS", "TestA.ODD", "TestA.ODA", "TESTTAB.ODS", "TESTTAB.ODD"})
        EXPECT_TRUE(fs::exists(sites() + "/" + name)) << name;
    EXPECT_EQ(test::fileBytes(sites() + "/" + field + ".ODM").size(), 72u);

    const auto notes = runNotes();
    ASSERT_GE(notes.size(), 6u);
    EXPECT_EQ(notes[0], "stem\t" + field);
    EXPECT_EQ(notes[1], "first\t2004/03/01 00:00:00");
    // Gaps filled by the model's rules; the rain read is the 12 minutes' share of a 30-minute record.
    EXPECT_EQ(notes[5], "2004/03/01 00:12:00\t10.4\t80\t40\t0.08");

    const CurrentSelection& s = hostState().selection;
    EXPECT_EQ(s.fieldKey, field);
    EXPECT_FALSE(s.farmKey.empty());
    EXPECT_EQ(s.farmName, "Orchard Farm");
    EXPECT_EQ(s.fieldName, "North Blo"); // names of a field run are read with a limit of 10
    EXPECT_EQ(s.modelName, "Test Mode");
    EXPECT_EQ(s.archiveKey, "12");
    EXPECT_EQ(s.archiveName, "North Archive");
    EXPECT_TRUE(fs::is_directory(sites() + "/TESTMOD"));
    EXPECT_EQ(test::dir(TRH_DIR_ACTIVE_MODEL), sites() + "/TESTMOD");
    char model[40];
    EXPECT_STREQ(TDB_GetCurrentModel(model), "TESTMOD.DLL");
    EXPECT_EQ(busy_, 0);
    EXPECT_EQ(outputsAvailable_, 1);
    EXPECT_TRUE(hostState().lastRunProblem.empty());
    // No report compiler is installed: its start is reported and nothing is waited for.
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.texts()[0].rfind("File '" + test::dir(TRH_DIR_OUTPUTS) + "/CHARTBOOK32.EXE ", 0), 0u);
    EXPECT_EQ(dispatched_, 0);
    EXPECT_EQ(reportsShown_, 0);
}

TEST_F(ModelRunTest, AFieldThatIsNotInTheRegisterRunsNothing) {
    addField(true);
    for (const char* field : {"999", "1 OR 1=1"}) {
        EXPECT_EQ(runModelForField("TESTMOD", field), 0);
        EXPECT_FALSE(fs::exists(sites() + "/TESTMOD.TXT"));
        EXPECT_EQ(hostState().lastRunProblem, std::string("field ") + field + " is not in the register");
    }
    EXPECT_TRUE(boxes_.shown().empty());
}

// A run that stops because the register went away under it (its database server stopped, its file
// overwritten) says so rather than the model's bare result; a model that stops with the register
// sound says its result.
TEST_F(ModelRunTest, ARegisterLostDuringTheRunIsWhyItStopped) {
    const std::string field = addField(true);
    setenv("TESTMOD_RUN_RESULT", "0", 1);
    EXPECT_EQ(runModelForField("TESTMOD", field), 0);
    EXPECT_EQ(hostState().lastRunProblem, "the model stopped without outputs (result 0)");

    // The register goes away as the model opens its progress window.
    static std::function<void()> loseRegister;
    const std::string kept = onPostgreSQL() ? std::string() : test::fileBytes(register_.database);
    loseRegister = [this] {
        if (onPostgreSQL()) {
            sql("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database() "
                "AND pid <> pg_backend_pid()");
        } else {
            std::fstream file(register_.database, std::ios::in | std::ios::out | std::ios::binary);
            file.write(std::string(100, '\0').data(), 100);
        }
    };
    TRH_RegisterGauge([](const char*) { return loseRegister(), 1; }, nullptr, nullptr, nullptr);
    EXPECT_EQ(runModelForField("TESTMOD", field), 0);
    TRH_RegisterGauge(nullptr, nullptr, nullptr, nullptr);
    unsetenv("TESTMOD_RUN_RESULT");
    EXPECT_EQ(hostState().lastRunProblem.rfind("the register database cannot be read: ", 0), 0u)
        << hostState().lastRunProblem;
    if (!onPostgreSQL())
        test::writeBytes(register_.database, kept);
}

TEST_F(ModelRunTest, APluginThatCannotBeLoadedIsReported) {
    hostState().selection.modelStem = "GONE";
    hostState().selection.modelName = "Gone Model";
    EXPECT_EQ(runModel(1, nullptr), 0);
    EXPECT_EQ(boxes_.texts(),
              std::vector<std::string>{"Can not open the 'Gone Model' model.\nTried the file '" +
                                       test::dir(TRH_DIR_MODELS) + "/GONE.DLL'."});
    EXPECT_EQ(boxes_.shown()[0].type, MB_ICONHAND);
    EXPECT_EQ(busy_, 0);
    // A model the register does not list is named by the name it was asked for.
    hostState().selection.modelName.clear();
    EXPECT_EQ(runModel(1, nullptr), 0);
    EXPECT_EQ(boxes_.texts().back(),
              "Can not open the 'GONE' model.\nTried the file '" + test::dir(TRH_DIR_MODELS) + "/GONE.DLL'.");
}

TEST_F(ModelRunTest, AFieldWithoutArchiveStopsModelsThatNeedOne) {
    const std::string field = addField(false);
    boxes_.answerNext(IDYES);
    EXPECT_EQ(runModelForField("TESTMOD", field), 0);
    boxes_.answerNext(IDNO);
    EXPECT_EQ(runModelForField("TESTMOD", field), 0);
    const std::string question =
        "An archive must be attached to field 'North Blo' before the 'Test Mode' model "
        "can be used.  Do you want more help?";
    EXPECT_EQ(boxes_.texts(), (std::vector<std::string>{question, question}));
    EXPECT_EQ(boxes_.shown()[0].type, MB_YESNO | MB_ICONEXCLAMATION);
    EXPECT_EQ(help_, std::vector<std::string>{"TILMA4.CHM#13"});
    EXPECT_FALSE(fs::exists(sites() + "/TESTMOD.TXT"));
    EXPECT_EQ(busy_, 0);
}

TEST_F(ModelRunTest, AModelThatNeedsNoArchiveReadsXC) {
    setenv("TESTMOD_FLAGS", "1", 1);
    const std::string field = addField(false);
    ASSERT_EQ(runModelForField("TESTMOD", field), 2);
    EXPECT_EQ(hostState().modelFlags, 1);
    const auto notes = runNotes();
    ASSERT_GE(notes.size(), 4u);
    EXPECT_EQ(notes[1], "first\tXC");
    EXPECT_EQ(notes[2], "last\tXC");
    EXPECT_EQ(notes[3], "l\tXC");
}

TEST_F(ModelRunTest, AnArchiveThatCannotBeOpenedStopsTheRun) {
    const std::string field = addField(true);
    fs::remove(sites() + "/12.SMF");
    EXPECT_EQ(runModelForField("TESTMOD", field), 0);
    EXPECT_EQ(boxes_.texts(), (std::vector<std::string>{
                                  "Can't open '" + sites() + "/12.SMF'\nFile Error (No Data?)",
                                  "Can't open the met data archive.  Perhaps the Model Configuration is the "
                                  "problem."}));
    EXPECT_FALSE(fs::exists(sites() + "/TESTMOD.TXT"));
    EXPECT_EQ(busy_, 0);
}

// A run over an archive that gives the model nothing to read is no season without infections: it
// fails naming the columns, and nothing is compiled. The test model reads its four columns every 12
// minutes through 2004/03/01.
TEST_F(ModelRunTest, ARunWithoutRecordedWeatherFailsNamingTheColumns) {
    const std::string field = addField(true);
    const std::string archive = sites() + "/12.SMF";
    const std::string span = " from 2004/03/01 00:00:00 to 2004/03/01 23:48:00.";
    const struct {
        const char* what;
        std::vector<std::string> columns;
        double value; // every record's value in every column
        std::vector<std::string> lines;
    } cases[] = {
        // "humidity" is read as "Humidity": the reader takes names that differ only in case.
        {"an import without column mappings",
         {"air_temp", "humidity", "leaf_wet", "Rainfall"},
         1,
         {"The weather archive '" + archive + "' has no column 'Air Temp' (it has 'air_temp').",
          "The weather archive '" + archive + "' has no column 'Leaf wet' (it has 'leaf_wet').",
          "The archive holds no recorded value of 'Air Temp' or 'Leaf wet'" + span}},
        {"every value missing",
         {"Air Temp", "Humidity", "Leaf wet", "Rainfall"},
         -9999,
         {"The season has no weather data: the archive holds no recorded value of 'Air Temp', 'Humidity', "
          "'Leaf wet' or 'Rainfall'" +
          span}},
        {"a merge that added a column differing in case",
         {"Air Temp", "air temp"},
         -9999,
         {"The weather archive '" + archive + "' has no column 'Humidity'.",
          "The weather archive '" + archive + "' has no column 'Leaf wet'.",
          "The weather archive '" + archive + "' has no column 'Rainfall'.",
          "The season has no weather data: the archive holds no recorded value of 'Air Temp', 'Humidity', "
          "'Leaf wet' or 'Rainfall'" +
              span}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tilma::archive::Archive weather(c.columns);
        std::vector<int> indices(c.columns.size());
        std::iota(indices.begin(), indices.end(), 0);
        const std::vector<double> values(c.columns.size(), c.value);
        for (int i = 0; i < 48; ++i)
            weather.putRecord(tilma::archive::makeStamp({2004, 3, 1, i / 2, (i % 2) * 30, 0}), indices,
                              values);
        // "air temp" holds the readings the merge meant for "Air Temp".
        if (c.columns.size() == 2)
            for (int i = 0; i < 48; ++i)
                weather.putRecord(tilma::archive::makeStamp({2004, 3, 1, i / 2, (i % 2) * 30, 0}),
                                  std::vector<int>{1}, std::vector<double>{12.5});
        ASSERT_TRUE(weather.save(archive));
        boxes_.clear();

        EXPECT_EQ(runModelForField("TESTMOD", field), 0);
        std::string text;
        for (const std::string& line : c.lines)
            text += (text.empty() ? "" : "\n") + line;
        ASSERT_EQ(boxes_.texts(), std::vector<std::string>{text}) << "and no compiler was started";
        EXPECT_EQ(boxes_.shown()[0].type, MB_ICONHAND);
        std::string oneLine = text;
        std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
        EXPECT_EQ(hostState().lastRunProblem, oneLine);
        EXPECT_EQ(outputsAvailable_, 0);
    }
}

// A season longer than a report holds is said in a box (the error output of a batch run); a data file
// cut in a line, as a full disk leaves it, is no set of outputs.
TEST_F(ModelRunTest, OutputsAreCheckedBeforeTheyAreCompiled) {
    const std::string field = addField(true);
    installCompiler("CHARTBOOK32", true);
    setenv("TESTMOD_STEPS", "70000", 1);
    ASSERT_EQ(runModelForField("TESTMOD", field), 2);
    EXPECT_EQ(boxes_.texts(),
              std::vector<std::string>{"The report shows only the first 65535 of the 70000 "
                                       "points of 'TestA': the rest of the season is left out."});
    EXPECT_EQ(boxes_.shown()[0].type, MB_ICONEXCLAMATION);
    EXPECT_EQ(reportsShown_, 1);

    const std::string records = sites() + "/" + field + ".ODM";
    EXPECT_EQ(checkRunOutputs(records).problem, "");
    std::filesystem::resize_file(sites() + "/TestA.ODD", 100);
    EXPECT_EQ(checkRunOutputs(records).problem,
              "the data file " + sites() + "/TestA.ODD ends in the middle of a line");
    std::filesystem::remove(sites() + "/TESTTAB.ODS");
    std::filesystem::resize_file(records, 36);
    EXPECT_EQ(checkRunOutputs(sites() + "/TestA.ODS").problem,
              "the data file " + sites() + "/TestA.ODD ends in the middle of a line");
    std::filesystem::resize_file(records, 40);
    EXPECT_EQ(checkRunOutputs(records).problem,
              "the output record file " + records + " is missing or not a whole number of records");
}

// Register values become file names only when they are plain names: a data source, an archive or a
// model named with a folder in it is refused, where it was loaded or read from outside its folder.
TEST_F(ModelRunTest, RegisterNamesThatAreNoPlainFileNamesAreRefused) {
    const std::string field = addField(true);
    const std::string home = test::dir(TRH_DIR_HOME);
    fs::copy_file(HOST_TEST_PLUGINS "/AUTOLOG.DLL", home + "/AUTOLOG.DLL",
                  fs::copy_options::overwrite_existing);
    EXPECT_EQ(runAutoCollection("../AUTOLOG"), 0);
    EXPECT_FALSE(fs::exists(test::dir(TRH_DIR_LOGGERS) + "/AUTORUN.TXT"));
    EXPECT_EQ(
        boxes_.texts(),
        std::vector<std::string>{
            "The data source name '../AUTOLOG' of the register is not a plain file name: it is not loaded."});

    ASSERT_EQ(TDB_AddArchive("../12", "Elsewhere"), 1);
    ASSERT_EQ(TDB_AttachArchiveToField(field.c_str(), "../12"), 1);
    fs::copy_file(sites() + "/12.SMF", home + "/12.SMF", fs::copy_options::overwrite_existing);
    EXPECT_EQ(runModelForField("TESTMOD", field), 0);
    EXPECT_EQ(hostState().lastRunProblem, "the weather archive key '../12' is not a plain file name");
    EXPECT_EQ(runModelForField("../MODELS/TESTMOD", field), 0);
    EXPECT_EQ(hostState().lastRunProblem, "the model name '../MODELS/TESTMOD' is not a plain file name");
    fs::remove(home + "/AUTOLOG.DLL");
    fs::remove(home + "/12.SMF");
}

TEST_F(ModelRunTest, SelectingAModelAdoptsItsMenuOnlyWhenItRegisters) {
    addField(true);
    hostState().modelFlags = 5;
    setenv("TESTMOD_REGISTER_RESULT", "0", 1);
    EXPECT_FALSE(selectModel("TESTMOD", "Test Model"));
    EXPECT_EQ(hostState().modelFlags, 5); // the old model's menu and flags stay
    EXPECT_EQ(hostState().selection.modelStem, "TESTMOD");
    EXPECT_EQ(hostState().selection.modelName, "Test Model");

    unsetenv("TESTMOD_REGISTER_RESULT");
    setenv("TESTMOD_FLAGS", "1", 1);
    const auto menu = selectModel("TESTMOD", "Test Model");
    ASSERT_TRUE(menu);
    EXPECT_EQ(hostState().modelFlags, 1);
    EXPECT_EQ(menu->title, "Test Model");
    ASSERT_EQ(menu->entries.size(), 6u + 3u);
    EXPECT_EQ(menu->entries[2].kind, RunMenuEntry::Kind::Popup);
    EXPECT_EQ(menu->entries[3].popup, 2);
    EXPECT_EQ(outputsAvailable_, 0);
}

// The database library reaches the selected model only through the routines the host hands it, bound
// to the model's plug-in in the catalogue: CheckStatus decides which empty answers matter, and a form
// question calls the export its key names.
TEST_F(ModelRunTest, TheSelectedModelIsCalledBackThroughTheHost) {
    CurrentSelection& selection = hostState().selection;
    selection.fieldKey = addField(true);
    selection.farmKey = sql("SELECT FARM_ID FROM Fields").substr(0, 1);
    ASSERT_EQ(TDB_Register(2, "A", "A", "", "", 1, 10, 0, 0), 1);
    ASSERT_EQ(TDB_Register(2, "B", "B", "", "", 1, 10, 0, 0), 1);
    ASSERT_EQ(TDB_SetInfo(2, "B", "Gala"), 1);
    char answers[1001];
    // Without a model an empty answer asks for the dialog, which the user cancels here.
    tilma::db::test::ScriptedViews views;
    views.expect(tilma::db::test::cancelledDialog());
    views.expect(tilma::db::test::cancelledDialog());
    EXPECT_EQ(TDB_GetInfo(0x2000, nullptr, 2, 2, "A\tB", answers, nullptr, nullptr), 0);
    ASSERT_TRUE(selectModel("TESTMOD", "Test Model"));
    EXPECT_EQ(TDB_GetInfo(0x2000, nullptr, 2, 2, "A\tB", answers, nullptr, nullptr), 1)
        << "the test model says that its first question needs no answer";

    const ModelCallbacks& model = modelCallbacks();
    char message[256] = "";
    EXPECT_EQ(model.checkRange(0, "bad", message), 0);
    EXPECT_STREQ(message, "Refused by the test model");
    EXPECT_EQ(model.addEvent(MODEL_EVENT_PHENOLOGY, "2005/04/20 00:00:00\tCox"), 1);
    char error[256] = "";
    EXPECT_EQ(model.form("TestForm", nullptr, "7", error, sizeof error), 1);
    EXPECT_EQ(runNotes(), std::vector<std::string>{"form\t7"});
    EXPECT_EQ(model.form("NoSuchForm", nullptr, "7", error, sizeof error), 0);
    EXPECT_NE(std::string(error).find("NoSuchForm"), std::string::npos) << error;

    registerModelCallbacks("");
    EXPECT_EQ(TDB_GetInfo(0x2000, nullptr, 2, 2, "A\tB", answers, nullptr, nullptr), 0);
    EXPECT_EQ(model.checkRange(0, "bad", message), 1) << "no model: the answers pass";
}

TEST_F(ModelRunTest, MenuCommandsRunTheirModesWithTheArchiveOpen) {
    addField(true);
    hostState().selection.archiveKey = "12";
    hostState().selection.modelStem = "TESTMOD";
    EXPECT_EQ(runMenuCommand(300), 1);
    EXPECT_EQ(runMenuCommand(305), 1);
    EXPECT_EQ(runMenuCommand(320), 0); // the 21st entry does nothing
    EXPECT_EQ(runNotes(), (std::vector<std::string>{"mode\t2", "mode\t7"}));
}

// A result of 2 in silent mode starts the report compiler on the run's output records and the model
// configuration file, and neither waits for it nor shows the report.
TEST_F(ModelRunTest, SilentRunsStartTheCompilerWithoutWaiting) {
    const std::string field = addField(true);
    installCompiler("RECORDER", false);
    writeProfileString("TILMA.INI", "Defaults", "ReportCompiler", "RECORDER.EXE");
    TRH_SetSilentMode(1);
    ASSERT_EQ(runModelForField("TESTMOD", field), 2);
    TRH_SetSilentMode(0);
    EXPECT_EQ(dispatched_, 0);
    EXPECT_EQ(reportsShown_, 0);
    EXPECT_EQ(outputsAvailable_, 1);
    EXPECT_EQ(compilerArguments("RECORDER"),
              (std::vector<std::string>{sites() + "/" + field + ".ODM",
                                        test::dir(TRH_DIR_MODELS) + "/TESTMOD.DAT"}));
    EXPECT_EQ(readProfileInt("TILMA.INI", "TILMA", "Compiler", -1), 1);
    EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(ModelRunTest, TheReportIsShownWhenTheCompilerSucceeds) {
    const std::string field = addField(true);
    installCompiler("CHARTBOOK32", true);
    ASSERT_EQ(runModelForField("TESTMOD", field), 2);
    EXPECT_EQ(reportsShown_, 1);
    EXPECT_EQ(readProfileInt("TILMA.INI", "TILMA", "Compiler", -1), 0);
    EXPECT_EQ(compilerArguments("CHARTBOOK32").size(), 2u);
    EXPECT_TRUE(boxes_.shown().empty());
}

// The run waits for its compiler to end and then reads its word; a compiler that leaves the work to
// another program, which writes the word later, is waited for by the hand-shake.
TEST_F(ModelRunTest, TheReportFollowsTheCompilersWordOnceItEnds) {
    const std::string field = addField(true);
    const struct {
        const char* what;
        const char* body;
        int shown;
    } cases[] = {
        {"failed", "sed -i 's/^Compiler=1/Compiler=5/' \"$TILMA_CONFIG/TILMA.INI\"\n", 0},
        {"handed on", "(sleep 0.3; sed -i 's/^Compiler=1/Compiler=0/' \"$TILMA_CONFIG/TILMA.INI\") &\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string script = test::dir(TRH_DIR_OUTPUTS) + "/LATER";
        std::ofstream(script, std::ios::trunc) << "#!/bin/sh\n" << c.body;
        fs::permissions(script, fs::perms::owner_all);
        writeProfileString("TILMA.INI", "Defaults", "ReportCompiler", "LATER");
        reportsShown_ = 0;
        ASSERT_EQ(runModelForField("TESTMOD", field), 2);
        EXPECT_EQ(reportsShown_, c.shown);
    }
}

// The data source collects whatever the length of its name, up to the register's 30 characters.
TEST_F(ModelRunTest, FieldRunsLetTheArchivesDataSourceCollectFirst) {
    const std::string field = addField(true);
    const std::string longName = "AUTOMATIC_WEATHER_STATION_030";
    test::copyTestPlugin("AUTOLOG", test::dir(TRH_DIR_LOGGERS) + "/" + longName + ".DLL");
    for (const std::string& name : {std::string("AUTOLOG"), longName}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(TDB_AddLogger(name.c_str(), "Automatic Logger"), 1);
        ASSERT_EQ(TDB_AttachLoggerToArchive("12", name.c_str()), 1);
        ASSERT_EQ(runModelForField("TESTMOD", field), 2);
        EXPECT_EQ(test::fileLines(test::dir(TRH_DIR_LOGGERS) + "/AUTORUN.TXT"),
                  std::vector<std::string>{"collected"});
        EXPECT_FALSE(hostState().collectingData);
        fs::remove(test::dir(TRH_DIR_LOGGERS) + "/AUTORUN.TXT");
    }
    fs::remove(test::dir(TRH_DIR_LOGGERS) + "/" + longName + ".DLL");

    // A collection already running is not entered again.
    ASSERT_EQ(TDB_AttachLoggerToArchive("12", "AUTOLOG"), 1);
    ASSERT_EQ(runModelForField("TESTMOD", field), 2);
    hostState().collectingData = true;
    EXPECT_EQ(runAutoCollection("AUTOLOG"), 0);
    EXPECT_EQ(test::fileLines(test::dir(TRH_DIR_LOGGERS) + "/AUTORUN.TXT").size(), 1u);
    fs::remove(test::dir(TRH_DIR_LOGGERS) + "/AUTORUN.TXT");
}

// A field's run reads on into the archive's forecast unless its answer to "Use weather forecast" is no;
// the host registers the question on the way.
TEST_F(ModelRunTest, FieldRunsReadTheForecastUnlessTheFieldSaysNo) {
    const std::string field = addField(true);
    tilma::archive::Archive forecast({"Air Temp", "Humidity", "Rainfall"});
    const int columns[] = {0, 1, 2};
    for (int h = 0; h < 3; ++h) {
        const double values[] = {20.0 + h, 95, 0};
        forecast.putRecord(tilma::archive::makeStamp({2004, 3, 2, h, 0, 0}), columns, values);
    }
    ASSERT_TRUE(forecast.save(sites() + "/12~FC.SMF"));

    ASSERT_EQ(runModelForField("TESTMOD", field), 2);
    EXPECT_EQ(runNotes()[3], "l\t2004/03/02 02:00:00");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM [Fields Columns] WHERE [Column] = 'UseForecast'"), "1\n");
    EXPECT_FALSE(fs::exists(sites() + "/12~RUN.TMP"));

    ASSERT_EQ(TDB_SetInfo(2, "UseForecast", "0"), 1);
    ASSERT_EQ(runModelForField("TESTMOD", field), 2);
    EXPECT_EQ(runNotes()[3], "l\t2004/03/01 23:30:00");
}
