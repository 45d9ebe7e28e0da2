/*
 * Helpers and a fixture shared by the host's tests. They install the test plug-ins into the Home's
 * Models and Loggers folders, write a day of weather archive, run shell commands and write a stub
 * report compiler. HostTest::SetUp builds on RegisterTest in a fixed order: it moves to the
 * scratch folder, prepares the register, installs the plug-ins, resets the host state and the
 * TESTMOD environment knobs, remakes Sites and Outputs, and adds the test model. TearDown unhooks
 * the model callbacks and clears the host state before the register is torn down.
 */
#include "host_test_support.h"

#include "tilma/host/host_state.h"
#include "tilma/host/model_callbacks.h"

#include "MODSVC32_host.h"
#include "TILMADB32.h"
#include "TILMAMOD.h"
#include "tilma/archive/archive_file.h"
#include "tilma/models/model_plugin.h"
#include "tilma/platform/settings_file.h"
#include "tilma/platform/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <tuple>

namespace fs = std::filesystem;

namespace tilma::host::test {

std::string dir(int code) {
    char buffer[200];
    return TRH_GetTILMADir(code, buffer, sizeof buffer);
}

void installModel(const std::string& file, const std::string& stem) {
    fs::create_directories(dir(TRH_DIR_MODELS));
    tilma::test::installFile(file, models::modelPluginPath(stem));
}

void installPlugins() {
    // The static lambda runs once per process, so later calls copy nothing, even if a test has
    // since replaced or removed one of these files.
    static const bool installed = [] {
        installModel(TEST_MODEL_FILE, "TESTMOD");
        for (const char* plugin : {"NOCOUNT", "NEGCOUNT", "COLSONLY", "BADRULES"})
            installModel(std::string(HOST_TEST_PLUGINS) + "/" + plugin + ".DLL", plugin);
        fs::create_directories(dir(TRH_DIR_LOGGERS));
        for (const char* source : {"AUTOLOG", "FILELOG", "STATLOG"})
            tilma::test::installFile(std::string(HOST_TEST_PLUGINS) + "/" + source + ".DLL",
                                     dir(TRH_DIR_LOGGERS) + "/" + source + ".DLL");
        return true;
    }();
    (void)installed;
}

void copyTestPlugin(const char* plugin, const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    tilma::test::installFile(std::string(HOST_TEST_PLUGINS) + "/" + plugin + ".DLL", path);
}

void removeInstalled(std::initializer_list<std::string_view> stems) {
    std::vector<fs::path> installed;
    // All matching paths are collected first and removed afterwards, so no directory iterator
    // walks a folder while its entries are being deleted.
    for (const int folder : {TRH_DIR_MODELS, TRH_DIR_LOGGERS})
        for (const auto& file : fs::directory_iterator(dir(folder)))
            for (const std::string_view stem : stems)
                if (platform::equalsNoCase(file.path().stem().string(), stem))
                    installed.push_back(file.path());
    for (const fs::path& path : installed)
        fs::remove_all(path);
}

void expectOutputs(const platform::DynamicLibrary& plugin, std::span<const ExpectedOutput> outputs,
                   std::source_location caller) {
    // The trace carries the caller's file and line, so a failed expectation points at the test
    // that asked for the check.
    const ::testing::ScopedTrace trace(caller.file_name(), int(caller.line()), "the outputs checked here");
    EXPECT_EQ(plugin.function<ModelNumberOfOutputsFn>("NumberOfOutputs")(), int(outputs.size()));
    const auto describe = plugin.function<ModelOutputsFn>("Outputs");
    for (int i = 0; i < int(outputs.size()); ++i) {
        const ExpectedOutput& expected = outputs[size_t(i)];
        char name[80] = "";
        // The -1 values expose any field the export leaves unwritten. `on` starts at 0, so an
        // output the export does not switch on fails against the expected 1.
        int kind = -1, group = -1, left = -1, top = -1, width = -1, height = -1, on = 0;
        // The Outputs export is expected to return the index it has just described.
        EXPECT_EQ(describe(i, name, &kind, &group, &left, &top, &width, &height, &on), i);
        EXPECT_STREQ(name, expected.name);
        EXPECT_EQ(std::tie(kind, group, left, top, width, height, on),
                  std::make_tuple(expected.kind, expected.group, 0, expected.top, 100, expected.height, 1))
            << expected.name;
    }
}

void writeArchive(const std::string& path) {
    archive::Archive weather({"Air Temp", "Humidity", "Leaf wet", "Rainfall"});
    const int columns[] = {0, 1, 2, 3};
    // Record i falls at hour i/2, minute (i%2)*30. For example, i=5 gives 02:30 with an air
    // temperature of 15. Leaf wetness alternates between 0 and 100, and the records run from 00:00
    // to 23:30.
    for (int i = 0; i < 48; ++i) {
        const archive::CivilTime t{2004, 3, 1, i / 2, (i % 2) * 30, 0};
        const double values[] = {10.0 + i, 80.0, i % 2 ? 100.0 : 0.0, 0.2};
        weather.putRecord(archive::makeStamp(t), columns, values);
    }
    if (!weather.save(path))
        throw std::runtime_error("cannot write " + path);
}

ProgramOutcome runProgram(const std::string& commandLine) {
    const std::string errors = std::string(std::getenv("TILMA_TEST_SCRATCH")) + "/program-errors.txt";
    // The command's error output goes to program-errors.txt in the scratch folder, which is read
    // back afterwards.
    const int status = std::system((commandLine + " 2>" + shellWord(errors)).c_str());
    ProgramOutcome outcome;
    // When the program ended by a signal rather than an exit, exitCode keeps its -1.
    if (WIFEXITED(status))
        outcome.exitCode = WEXITSTATUS(status);
    outcome.errors = fileBytes(errors);
    return outcome;
}

void installAcknowledgingCompiler(const std::string& outputsFolder, const std::string& name,
                                  const std::string& before) {
    fs::create_directories(outputsFolder);
    const std::string path = outputsFolder + "/" + name;
    // The script runs `before` first, then turns Compiler=1 into Compiler=0 in the TILMA.INI found
    // under $TILMA_CONFIG.
    std::ofstream(path, std::ios::trunc)
        << "#!/bin/sh\n"
        << before << "sed -i 's/^Compiler=1/Compiler=0/' \"$TILMA_CONFIG/TILMA.INI\"\n";
    // owner_all sets the execute bit so that the script can be run as a program.
    fs::permissions(path, fs::perms::owner_all);
}

std::string shellWord(const std::string& path) {
    return "'" + path + "'";
}

void HostTest::SetUp() {
    // Runs leave the Sites folder current, and it is about to be made afresh.
    fs::current_path(std::getenv("TILMA_TEST_SCRATCH"));
    RegisterTest::SetUp();
    installPlugins();
    hostState() = HostState();
    TRH_SetSilentMode(0);
    // Clearing these knobs keeps a TESTMOD setting left by an earlier test from reaching this
    // test's runs.
    for (const char* knob :
         {"TESTMOD_FLAGS", "TESTMOD_REGISTER_RESULT", "TESTMOD_STEPS", "TESTMOD_RUN_RESULT"})
        unsetenv(knob);
    fs::remove_all(sites());
    fs::create_directories(sites());
    fs::remove_all(dir(TRH_DIR_OUTPUTS));
    // Runs wait for their report compiler and fail without one; tests of the report bring their own.
    installAcknowledgingCompiler(dir(TRH_DIR_OUTPUTS));
    platform::writeProfileString("TILMA.INI", "Defaults", "ReportCompiler", std::nullopt);
    // ASSERT_EQ inside SetUp ends the test at once if the register does not take TESTMOD.
    ASSERT_EQ(TDB_AddModel("TESTMOD", "Test Model"), 1);
}

void HostTest::TearDown() {
    // The model callbacks are unhooked before the register goes away.
    registerModelCallbacks("");
    hostState() = HostState();
    RegisterTest::TearDown();
}

std::vector<std::string> HostTest::outputFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(sites()))
        if (entry.is_regular_file() && entry.path().extension() != ".SMF")
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::time_t utcSeconds(int year, int month, int day, int hour, int minute) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    // timegm reads the fields as UTC whatever TZ says, with seconds at 0. For example,
    // utcSeconds(2004, 3, 1, 0, 0) gives 1078099200.
    return timegm(&t);
}

UtcTimeZone::UtcTimeZone() {
    // saved_ stays empty when TZ was unset, so the destructor unsets TZ instead of setting it to
    // an empty value.
    if (const char* zone = std::getenv("TZ"))
        saved_ = zone;
    setenv("TZ", "UTC", 1);
    // tzset makes the C library's local-time functions read the new TZ value.
    tzset();
}

UtcTimeZone::~UtcTimeZone() {
    if (saved_)
        setenv("TZ", saved_->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

std::string HostTest::addField(bool archive) {
    const std::string field = addFarmAndField("Orchard Farm", "North Block");
    if (archive) {
        // The file name 12.SMF matches the archive ID "12" that is added next.
        writeArchive(sites() + "/12.SMF");
        EXPECT_EQ(TDB_AddArchive("12", "North Archive"), 1);
        EXPECT_EQ(TDB_AttachArchiveToField(field.c_str(), "12"), 1);
    }
    return field;
}

} // namespace tilma::host::test
