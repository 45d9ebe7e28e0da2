// TILMA32 --batch, run as a separate program over a real register, archive and report compiler.
#include "host_test_support.h"

#include "tilma/host/run_list.h"

#include "MODSVC32.h"
#include "TILMADB32.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <map>
#include <regex>
#include <sys/file.h>
#include <unistd.h>

using namespace tilma::host;
namespace fs = std::filesystem;

namespace {

struct Batch {
    int exitCode;
    std::string lines;
    std::string errors;
};

class BatchList : public test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        fs::copy_file(CHARTBOOK32_PROGRAM, test::dir(TRH_DIR_OUTPUTS) + "/CHARTBOOK32",
                      fs::copy_options::overwrite_existing);
        fs::remove_all(reports());
    }

    // Three fields of three farms over the one archive.
    std::vector<std::string> threeFields() {
        std::vector<std::string> fields = {addField(true), addFarmAndField("Other Farm", "South Block"),
                                           addFarmAndField("Third Farm", "East Block")};
        for (const std::string& field : {fields[1], fields[2]})
            EXPECT_EQ(TDB_AttachArchiveToField(field.c_str(), "12"), 1);
        return fields;
    }

    std::string listFile(const std::vector<RunListEntry>& entries) {
        const std::string path = scratch() + "/list.MRP";
        std::string problem;
        EXPECT_TRUE(writeRunListFile(path, entries, problem)) << problem;
        return path;
    }

    Batch batch(const std::string& arguments) {
        const std::string lines = scratch() + "/lines.txt";
        const auto outcome = test::runProgram(test::shellWord(TILMA32_PROGRAM) + " --batch " + arguments +
                                              " >" + test::shellWord(lines));
        return {outcome.exitCode, test::fileBytes(lines), outcome.errors};
    }

    // The reports by file name, their creation stamps (the run's time) taken out.
    // The reports, without the runs kept beside them for the overview (<number>.RUN).
    std::map<std::string, std::string> reportFiles() {
        std::map<std::string, std::string> files;
        const std::regex stamp(R"(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d)");
        std::error_code none;
        for (const auto& item : fs::recursive_directory_iterator(reports(), none))
            if (item.is_regular_file() && item.path().parent_path().extension() != ".RUN")
                files[fs::relative(item.path(), reports()).string()] =
                    std::regex_replace(test::fileBytes(item.path().string()), stamp, "<stamp>");
        return files;
    }

    static std::string scratch() { return std::getenv("TILMA_TEST_SCRATCH"); }
    static std::string reports() { return test::dir(TRH_DIR_REPORTS); }
};

std::string numbered(const std::string& number) {
    return std::string(8 - number.size(), '0') + number + ".MPR";
}

} // namespace

// Side by side first, so that two processes take the register's report numbers at the same time; then
// one by one, which must give the same reports.
TEST_F(BatchList, ThreeFieldsMakeThreeReportsSideBySideAsOneByOne) {
    const std::vector<std::string> fields = threeFields();
    const std::string list =
        listFile({{fields[0], "TESTMOD"}, {fields[1], "TESTMOD"}, {fields[2], "TESTMOD"}});
    const std::string expectedLines = "field " + fields[0] + ", TESTMOD: ok\nfield " + fields[1] +
                                      ", TESTMOD: ok\nfield " + fields[2] + ", TESTMOD: ok\n";

    const Batch sideBySide = batch(test::shellWord(list) + " --jobs 2");
    EXPECT_EQ(sideBySide.exitCode, 0) << sideBySide.errors;
    EXPECT_EQ(sideBySide.lines, expectedLines);
    const std::string numbers = sql("SELECT ReportID FROM Reports ORDER BY ReportID");
    std::vector<std::string> expectedFiles;
    for (std::size_t start = 0, end; (end = numbers.find('\n', start)) != std::string::npos; start = end + 1)
        expectedFiles.push_back(numbered(numbers.substr(start, end - start)));
    ASSERT_EQ(expectedFiles.size(), 3u) << numbers;
    const auto reportsSideBySide = reportFiles();
    std::vector<std::string> names;
    for (const auto& [name, bytes] : reportsSideBySide)
        names.push_back(name);
    EXPECT_EQ(names, expectedFiles);
    for (const std::string& report : expectedFiles)
        EXPECT_TRUE(fs::is_directory(reports() + "/" + fs::path(report).stem().string() + ".RUN")) << report;
    // The Sites folder holds what the last entry's run left there, and no working folder.
    EXPECT_TRUE(fs::exists(sites() + "/" + fields[2] + ".ODM"));
    EXPECT_FALSE(fs::exists(sites() + "/" + fields[1] + ".ODM"));
    for (const auto& item : fs::directory_iterator(sites()))
        EXPECT_FALSE(item.path().filename().string().starts_with(".batch")) << item.path();
    const std::string sitesSideBySide = test::fileBytes(sites() + "/TestA.ODD");

    fs::remove_all(reports());
    const Batch oneByOne = batch(test::shellWord(list) + " --jobs 1");
    EXPECT_EQ(oneByOne.exitCode, 0) << oneByOne.errors;
    EXPECT_EQ(oneByOne.lines, expectedLines);
    EXPECT_EQ(reportFiles(), reportsSideBySide);
    EXPECT_EQ(test::fileBytes(sites() + "/TestA.ODD"), sitesSideBySide);
}

// Working folders that killed batches left behind (their reports hidden in them) are cleared by the
// next batch, whatever their names; one that a batch still holds stays, and so does one whose job's
// report compiler still holds the job's run lock. The batch's own folder is new, never an old one.
TEST_F(BatchList, WorkingFoldersOfGoneBatchesAreClearedAndNoneIsReused) {
    const std::vector<std::string> fields = threeFields();
    const std::string list = listFile({{fields[0], "TESTMOD"}, {fields[1], "TESTMOD"}});
    const std::string left = sites() + "/.batch-" + std::to_string(::getpid());
    for (const std::string& folder : {left, sites() + "/.batch-Ab12Cd"}) {
        fs::create_directories(folder + "/1/REPORTS");
        fs::create_directories(folder + "/1/CONFIG");
        test::writeBytes(folder + "/1/REPORTS/00000009.MPR", "a report nobody saw");
        test::writeBytes(folder + "/1/CONFIG/TILMA.INI", "[TILMA]\nCompiler=1\n");
    }
    const auto holdLock = [](const std::string& folder) {
        fs::create_directories(folder);
        const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        EXPECT_EQ(::flock(descriptor, LOCK_EX | LOCK_NB), 0) << folder;
        return descriptor;
    };
    const int running = holdLock(sites() + "/.batch-Running");
    const int compiling = holdLock(sites() + "/.batch-Compile/1/SITES");

    const Batch run = batch(test::shellWord(list) + " --jobs 2");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.lines, "field " + fields[0] + ", TESTMOD: ok\nfield " + fields[1] + ", TESTMOD: ok\n");
    EXPECT_FALSE(fs::exists(left));
    EXPECT_FALSE(fs::exists(sites() + "/.batch-Ab12Cd"));
    EXPECT_TRUE(fs::exists(sites() + "/.batch-Running"));
    EXPECT_TRUE(fs::exists(sites() + "/.batch-Compile/1/SITES"));
    ::close(running);
    ::close(compiling);
    fs::remove_all(sites() + "/.batch-Running");
    fs::remove_all(sites() + "/.batch-Compile");
}

// A model key with control bytes (a file anyone may have written) is shown escaped, as messages show
// input, and a model that does not exist leaves no working folder in Sites.
TEST_F(BatchList, AModelKeyOfNoModelIsShownEscapedAndMakesNoFolder) {
    const std::vector<std::string> fields = threeFields();
    const std::string strange = "BAD\x1b[2J\x07";
    const std::string list = listFile({{fields[0], strange}, {fields[1], "NOSUCHMOD"}});
    for (const char* jobs : {"1", "2"}) {
        SCOPED_TRACE(jobs);
        const Batch run = batch(test::shellWord(list) + " --jobs " + jobs);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.lines.rfind("field " + fields[0] + ", BAD\\x1B[2J\\x07: failed: the model plug-in ", 0),
                  0u)
            << run.lines;
        EXPECT_EQ((run.lines + run.errors).find_first_of("\x1b\x07"), std::string::npos)
            << run.lines << run.errors;
        EXPECT_FALSE(fs::exists(sites() + "/" + strange));
        EXPECT_FALSE(fs::exists(sites() + "/NOSUCHMOD"));
    }
}

TEST_F(BatchList, AnEntryThatFailsIsSaidAndTheOthersRun) {
    const std::vector<std::string> fields = threeFields();
    const std::string list = listFile(
        {{fields[0], "TESTMOD"}, {"999", "TESTMOD"}, {fields[1], "NOSUCHMOD"}, {fields[2], "TESTMOD"}});
    for (const char* jobs : {"1", "3"}) {
        SCOPED_TRACE(jobs);
        fs::remove_all(reports());
        const Batch run = batch(test::shellWord(list) + " --jobs " + jobs);
        EXPECT_EQ(run.exitCode, 1) << run.errors;
        EXPECT_TRUE(std::regex_match(
            run.lines,
            std::regex("field " + fields[0] +
                       ", TESTMOD: ok\n"
                       "field 999, TESTMOD: failed: field 999 is not in the register\n"
                       "field " +
                       fields[1] +
                       ", NOSUCHMOD: failed: the model plug-in .*NOSUCHMOD.DLL cannot be loaded: .*\n"
                       "field " +
                       fields[2] + ", TESTMOD: ok\n")))
            << run.lines;
        EXPECT_EQ(reportFiles().size(), 2u);
    }
}

// Side by side, a model plug-in that crashes in one entry takes that entry down only: the other
// entries, before and after it in the same worker's turn, run and make their reports. What the
// plug-in prints on the output is no answer of its worker; it reaches the batch's error output.
TEST_F(BatchList, AnEntryThatCrashesItsWorkerFailsAloneSideBySide) {
    const std::vector<std::string> fields = threeFields();
    const std::string list = listFile({{fields[0], "TESTMOD"},
                                       {fields[1], "TESTMOD"},
                                       {fields[2], "TESTMOD"},
                                       {fields[0], "TESTMOD"},
                                       {fields[2], "TESTMOD"}});
    ::setenv("TESTMOD_CRASH_STEM", fields[1].c_str(), 1);
    ::setenv("TESTMOD_PRINT", "1 1 what a worker's answer looks like", 1);
    const Batch run = batch(test::shellWord(list) + " --jobs 2");
    ::unsetenv("TESTMOD_CRASH_STEM");
    ::unsetenv("TESTMOD_PRINT");
    EXPECT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_EQ(run.lines, "field " + fields[0] + ", TESTMOD: ok\nfield " + fields[1] +
                             ", TESTMOD: failed: its run ended abnormally (it crashed, or could not start)\n"
                             "field " +
                             fields[2] + ", TESTMOD: ok\nfield " + fields[0] + ", TESTMOD: ok\nfield " +
                             fields[2] + ", TESTMOD: ok\n");
    EXPECT_EQ(reportFiles().size(), 2u); // the two fields that ran, each written again by its second entry
    // What the runs printed is said on the batch's error output, as one job would say it.
    EXPECT_NE(run.errors.find("what a worker's answer looks like\n"), std::string::npos) << run.errors;
    EXPECT_TRUE(fs::exists(sites() + "/" + fields[2] + ".ODM"));
}

TEST_F(BatchList, ArgumentsAndFilesThatCannotServeRunNothing) {
    const std::string list = listFile({});
    const Batch empty = batch(test::shellWord(list));
    EXPECT_EQ(empty.exitCode, 0) << empty.errors;
    EXPECT_EQ(empty.lines, "");

    const std::string damaged = scratch() + "/damaged.MRP";
    fs::copy_file(listFile({{"1", "TESTMOD"}, {"2", "TESTMOD"}}), damaged,
                  fs::copy_options::overwrite_existing);
    fs::resize_file(damaged, 4 + 265 + 100);
    const struct {
        std::string arguments;
        std::string error;
    } cases[] = {
        {test::shellWord(damaged), "TILMA32: the multiple-run file " + damaged +
                                       " cannot be read: the file is damaged: its count says 2 entries, its "
                                       "length 1 and part of one\n"},
        {"/no/such.MRP",
         "TILMA32: the multiple-run file /no/such.MRP cannot be read: the file cannot be opened\n"},
        {"", "usage: TILMA32"},
        {list + " --jobs 0", "usage: TILMA32"},
        {list + " --jobs two", "usage: TILMA32"},
        {list + " --jobs", "usage: TILMA32"},
        {list + " --fast", "usage: TILMA32"},
        {list + " " + list, "usage: TILMA32"},
    };
    for (const auto& c : cases) {
        const Batch run = batch(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments;
        EXPECT_EQ(run.lines, "") << c.arguments;
        EXPECT_NE(run.errors.find(c.error), std::string::npos) << c.arguments << ": " << run.errors;
    }
    EXPECT_NE(batch("").errors.find("TILMA32 --batch FILE.MRP [--jobs N]"), std::string::npos);
}
