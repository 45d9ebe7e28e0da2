#include "host_test_support.h"
#include "tilma/host/host_state.h"
#include "tilma/host/model_run.h"

#include "MODSVC32_host.h"
#include "TILMADB32.h"

#include "tilma/platform/message_box.h"
#include "tilma/platform/settings_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
    const char* old[] = {"OLD.ODM", "old.ods", "X.ODD", "A.ODL", "B.odt", "C.ODA", "D.TMP"};
    for (const char* name : old)
        std::ofstream(sites() + "/" + name) << "previous run";
    std::ofstream(sites() + "/notes.TXT") << "kept";

    ASSERT_EQ(RunModelForField("TESTMOD", field), 2);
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
        EXPECT_EQ(RunModelForField("TESTMOD", field), 0);
        EXPECT_FALSE(fs::exists(sites() + "/TESTMOD.TXT"));
        EXPECT_EQ(hostState().lastRunProblem, std::string("field ") + field + " is not in the register");
    }
    EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(ModelRunTest, APluginThatCannotBeLoadedIsReported) {
    hostState().selection.modelStem = "GONE";
    hostState().selection.modelName = "Gone Model";
    EXPECT_EQ(RunModel(1, nullptr), 0);
    EXPECT_EQ(boxes_.texts(),
              std::vector<std::string>{"Can not open the 'Gone Model' model.\nTried the file '" +
                                       test::dir(TRH_DIR_MODELS) + "/GONE.dll'."});
    EXPECT_EQ(boxes_.shown()[0].type, MB_ICONHAND);
    EXPECT_EQ(busy_, 0);
}

TEST_F(ModelRunTest, AFieldWithoutArchiveStopsModelsThatNeedOne) {
    const std::string field = addField(false);
    boxes_.answerNext(IDYES);
    EXPECT_EQ(RunModelForField("TESTMOD", field), 0);
    boxes_.answerNext(IDNO);
    EXPECT_EQ(RunModelForField("TESTMOD", field), 0);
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
    ASSERT_EQ(RunModelForField("TESTMOD", field), 2);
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
    EXPECT_EQ(RunModelForField("TESTMOD", field), 0);
    EXPECT_EQ(boxes_.texts(), (std::vector<std::string>{
                                  "Can't open '" + sites() + "/12.SMF'\nFile Error (No Data?)",
                                  "Can't open the met data archive.  Perhaps the Model Configuration is the "
                                  "problem."}));
    EXPECT_FALSE(fs::exists(sites() + "/TESTMOD.TXT"));
    EXPECT_EQ(busy_, 0);
}

TEST_F(ModelRunTest, SelectingAModelAdoptsItsMenuOnlyWhenItRegisters) {
    addField(true);
    hostState().modelFlags = 5;
    setenv("TESTMOD_REGISTER_RESULT", "0", 1);
    EXPECT_FALSE(SelectModel("TESTMOD", "Test Model"));
    EXPECT_EQ(hostState().modelFlags, 5); // the old model's menu and flags stay
    EXPECT_EQ(hostState().selection.modelStem, "TESTMOD");
    EXPECT_EQ(hostState().selection.modelName, "Test Model");

    unsetenv("TESTMOD_REGISTER_RESULT");
    setenv("TESTMOD_FLAGS", "1", 1);
    const auto menu = SelectModel("TESTMOD", "Test Model");
    ASSERT_TRUE(menu);
    EXPECT_EQ(hostState().modelFlags, 1);
    EXPECT_EQ(menu->title, "Test Model");
    ASSERT_EQ(menu->entries.size(), 6u + 3u);
    EXPECT_EQ(menu->entries[2].kind, RunMenuEntry::Kind::Popup);
    EXPECT_EQ(menu->entries[3].popup, 2);
    EXPECT_EQ(outputsAvailable_, 0);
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
    ASSERT_EQ(RunModelForField("TESTMOD", field), 2);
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
    ASSERT_EQ(RunModelForField("TESTMOD", field), 2);
    EXPECT_EQ(reportsShown_, 1);
    EXPECT_EQ(readProfileInt("TILMA.INI", "TILMA", "Compiler", -1), 0);
    EXPECT_EQ(compilerArguments("CHARTBOOK32").size(), 2u);
    EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(ModelRunTest, FieldRunsLetTheArchivesDataSourceCollectFirst) {
    const std::string field = addField(true);
    ASSERT_EQ(TDB_AddLogger("AUTOLOG", "Automatic Logger"), 1);
    ASSERT_EQ(TDB_AttachLoggerToArchive("12", "AUTOLOG"), 1);
    ASSERT_EQ(RunModelForField("TESTMOD", field), 2);
    EXPECT_EQ(test::fileLines(test::dir(TRH_DIR_LOGGERS) + "/AUTORUN.TXT"),
              std::vector<std::string>{"collected"});
    EXPECT_FALSE(hostState().collectingData);

    // A collection already running is not entered again.
    hostState().collectingData = true;
    EXPECT_EQ(RunAutoCollection("AUTOLOG"), 0);
    EXPECT_EQ(test::fileLines(test::dir(TRH_DIR_LOGGERS) + "/AUTORUN.TXT").size(), 1u);
    fs::remove(test::dir(TRH_DIR_LOGGERS) + "/AUTORUN.TXT");
}
