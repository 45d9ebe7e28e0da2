/*
 * Drives the tool in-process through runSmfTool and checks what it leaves behind: exit codes, the
 * exact text on its two streams, archives read back with Archive::load, and the text of the export
 * and header commands. Each test works in its own fresh scratch folder, and most imports are
 * checked by exporting again. Exit code 0 means done, 1 means input or files were refused, and 2
 * means a usage error; a path that is both input and output also gives 2.
 */
#include "scratch.h"
#include "smftool.h"
#include "tilma/archive/archive_file.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace tilma::archive;

namespace {

// One run of the tool: its exit code and everything it wrote to its output and error streams.
struct ToolRun {
    int code;
    std::string out;
    std::string err;
};

// Runs the tool within this process on string streams rather than the console, so the tests can
// compare its output byte for byte.
ToolRun smftool(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = runSmfTool(args, out, err);
    return {code, out.str(), err.str()};
}

// The folder named by SHARED_DATA_DIR, which holds the full demo weather files kept outside the
// repository.
const std::string kSharedData = SHARED_DATA_DIR;

// Only the hourly file is checked; the daily file is expected to sit beside it.
bool haveSharedData() {
    return std::filesystem::exists(kSharedData + "/seattle-2013-hourly-derived.csv");
}

} // namespace

// The demo files import as they are: the hourly file under the suite's column names, the daily file
// with its own names, its date-only stamps at midnight and its text column as missing values.
TEST(SmfTool, ImportsTheSharedWeatherFiles) {
    // Skipped rather than failed, so the suite still passes where the shared files are absent.
    if (!haveSharedData())
        GTEST_SKIP() << "no shared data beside the repository";
    const std::string folder = freshScratchFolder("shared");
    const std::string hourly = folder + "/HOURLY.SMF";
    // Each --column maps a text column to an archive column as source=target; columns not mapped
    // keep their own names.
    ToolRun run = smftool({"import", kSharedData + "/seattle-2013-hourly-derived.csv", hourly, "--column",
                           "air_temp=Air Temp", "--column", "humidity=Humidity", "--column",
                           "leaf_wet=Leaf wet", "--column", "rainfall=Rainfall"});
    ASSERT_EQ(run.code, 0) << run.err;
    run = smftool({"header", hourly});
    ASSERT_EQ(run.code, 0);
    // The trailing "\n" makes the count match exactly, not as the prefix of a larger number. 8760
    // is 365 × 24 hourly records for 2013, which is not a leap year.
    EXPECT_NE(run.out.find("Records:       8760\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("First record:  2013/01/01 00:00:00\n"), std::string::npos);
    EXPECT_NE(run.out.find("Last record:   2013/12/31 23:00:00\n"), std::string::npos);
    EXPECT_NE(run.out.find("Column 3:      Leaf wet\n"), std::string::npos);
    Archive archive;
    ASSERT_EQ(Archive::load(hourly, archive), kArchiveOk);
    // value(record, column): the second hourly record, read in the first two mapped columns.
    EXPECT_EQ(archive.value(1, 0), 0.05);
    EXPECT_EQ(archive.value(1, 1), 78.2);

    const std::string daily = folder + "/DAILY.SMF";
    run = smftool({"import", kSharedData + "/seattle-weather-daily-2012-2015.csv", daily});
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_EQ(Archive::load(daily, archive), kArchiveOk);
    EXPECT_EQ(archive.columnNames(),
              (std::vector<std::string>{"precipitation", "temp_max", "temp_min", "wind", "weather"}));
    // 2012 is a leap year, so four years of daily records give 366 + 3 × 365 = 1461.
    EXPECT_EQ(archive.recordCount(), 1461u);
    // A date-only stamp is stored as midnight of that day.
    EXPECT_EQ(stampText(archive.stamp(0)), "20120101000000");
    EXPECT_EQ(archive.value(0, 1), 12.8);
    // The fifth column, weather, holds text, so every value in it is stored as missing.
    EXPECT_EQ(archive.value(0, 4), kMissingValue);
}

// The copies of the demo weather inside the repository import the same way, so this runs wherever
// the repository does (the test above needs the full files beside it).
TEST(SmfTool, ImportsTheDemoWeatherOfTheRepository) {
    const std::string demo = std::string(TILMA_SOURCE_DIR) + "/data/demo";
    const std::string folder = freshScratchFolder("demo");
    const std::string hourly = folder + "/SEASON.SMF";
    ToolRun run = smftool({"import", demo + "/seattle-2013-hourly-season.csv", hourly, "--column",
                           "air_temp=Air Temp", "--column", "humidity=Humidity", "--column",
                           "leaf_wet=Leaf wet", "--column", "rainfall=Rainfall"});
    ASSERT_EQ(run.code, 0) << run.err;
    run = smftool({"header", hourly});
    ASSERT_EQ(run.code, 0);
    // March 1 to September 30, 2013 is 31+30+31+30+31+31+30 = 214 days, and 214 × 24 = 5136 hourly
    // records.
    EXPECT_NE(run.out.find("Records:       5136\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("First record:  2013/03/01 00:00:00\n"), std::string::npos);
    EXPECT_NE(run.out.find("Last record:   2013/09/30 23:00:00\n"), std::string::npos);
    Archive archive;
    ASSERT_EQ(Archive::load(hourly, archive), kArchiveOk);
    EXPECT_EQ(archive.value(1, 0), 6.88);
    EXPECT_EQ(archive.value(1, 2), 100.0);

    const std::string daily = folder + "/DAILY.SMF";
    ASSERT_EQ(smftool({"import", demo + "/seattle-weather-daily-2012-2015.csv", daily}).code, 0);
    ASSERT_EQ(Archive::load(daily, archive), kArchiveOk);
    EXPECT_EQ(archive.recordCount(), 1461u);
    EXPECT_EQ(archive.value(0, 4), kMissingValue);
}

TEST(SmfTool, ExportAndImportRoundTripExactly) {
    const std::string folder = freshScratchFolder("roundtrip");
    // The first header field ("when;x") only names the stamp column and is not stored. The quoted
    // name keeps its comma. Stamps mix '-' and '/' and arrive out of order, with a blank line, a
    // short line and a repeated 00:10 stamp.
    writeBytes(folder + "/in.csv", "when;x,\"Air, Temp\",Rainfall\r\n"
                                   "2004-03-01 00:10,1.5,0.1\r\n"
                                   "2004-03-01 00:00,-0.000123456789,\r\n"
                                   "2004/03/01 00:20:30,n/a\r\n"
                                   "\r\n"
                                   "2004-03-01 00:10,2.5,0.3\r\n");
    const ToolRun imported = smftool({"import", folder + "/in.csv", folder + "/A.SMF"});
    ASSERT_EQ(imported.code, 0);
    EXPECT_NE(imported.err.find("1 line repeats the stamp of an earlier line"), std::string::npos)
        << imported.err;
    Archive archive;
    ASSERT_EQ(Archive::load(folder + "/A.SMF", archive), kArchiveOk);
    // The three distinct stamps are 00:00, 00:10 and 00:20:30; the last line repeats 00:10 and is
    // left out.
    ASSERT_EQ(archive.recordCount(), 3u);
    EXPECT_EQ(archive.columnNames()[0], "Air, Temp");
    EXPECT_EQ(archive.value(0, 1), kMissingValue); // empty field
    EXPECT_EQ(archive.value(1, 0), 1.5);           // the first line of a stamp is taken
    EXPECT_EQ(archive.value(2, 0), kMissingValue); // not a number
    EXPECT_EQ(archive.value(2, 1), kMissingValue); // missing at the end of the line

    const ToolRun exported = smftool({"export", folder + "/A.SMF"});
    ASSERT_EQ(exported.code, 0);
    // Export always heads the stamp column "stamp", quotes a name that holds a comma, writes
    // stamps as YYYY/MM/DD HH:MM:SS and missing values as -9999, and keeps every digit of
    // -0.000123456789.
    EXPECT_EQ(exported.out, "stamp,\"Air, Temp\",Rainfall\n"
                            "2004/03/01 00:00:00,-0.000123456789,-9999\n"
                            "2004/03/01 00:10:00,1.5,0.1\n"
                            "2004/03/01 00:20:30,-9999,-9999\n");
    ASSERT_EQ(smftool({"export", folder + "/A.SMF", folder + "/out.csv"}).code, 0);
    ASSERT_EQ(smftool({"import", folder + "/out.csv", folder + "/B.SMF"}).code, 0);
    // Re-importing the exported text gives the same bytes, so export keeps everything the archive
    // holds.
    EXPECT_EQ(fileBytes(folder + "/B.SMF"), fileBytes(folder + "/A.SMF"));
}

// Columns merge into the archive's column of the same name whatever its case; a column the archive
// lacks is added with a warning, since models would not read it under a logger's own name.
TEST(SmfTool, MergeAddsRecordsAndColumns) {
    const std::string folder = freshScratchFolder("merge");
    writeBytes(folder + "/a.csv", "stamp,Air Temp\n2004-03-01 00:00,1\n2004-03-01 01:00,2\n");
    // Tab-separated, with "air temp" in lower case so that it has to merge into "Air Temp".
    writeBytes(folder + "/b.csv",
               "stamp\tRainfall\tair temp\n2004-03-01 01:00\t0.4\t3\n2004-03-01 02:00\t0\t4\n");
    ASSERT_EQ(smftool({"import", folder + "/a.csv", folder + "/M.SMF"}).code, 0);
    const ToolRun merged = smftool({"import", folder + "/b.csv", folder + "/M.SMF", "--merge"});
    ASSERT_EQ(merged.code, 0);
    // The whole error stream is compared, so this test pins the exact warning text.
    EXPECT_EQ(merged.err, "SMFTOOL: warning: " + folder +
                              "/M.SMF had no column 'Rainfall': it was added as a new column (--column "
                              "\"Rainfall=NAME\" puts it into the column NAME)\n");
    // At 01:00 both files hold a value, and the merged file's 3 replaces the archive's 2.
    // Rainfall, absent before 01:00, is missing at 00:00.
    EXPECT_EQ(smftool({"export", folder + "/M.SMF"}).out, "stamp,Air Temp,Rainfall\n"
                                                          "2004/03/01 00:00:00,1,-9999\n"
                                                          "2004/03/01 01:00:00,3,0.4\n"
                                                          "2004/03/01 02:00:00,4,0\n");
}

// Text with CR, LF or CR LF line ends, in any order of its records, makes the same archive; merging
// older records into an archive puts them in their places.
TEST(SmfTool, LineEndsAndRecordOrderDoNotChangeTheArchive) {
    const std::string folder = freshScratchFolder("order");
    const std::string lines[] = {"stamp,Air Temp", "2004-03-01 00:00,1", "2004-03-01 01:00,2",
                                 "2004-03-01 02:00,3"};
    const std::string expected = "stamp,Air Temp\n"
                                 "2004/03/01 00:00:00,1\n"
                                 "2004/03/01 01:00:00,2\n"
                                 "2004/03/01 02:00:00,3\n";
    // Three line ends times two orders gives six imports into one W.SMF. Each import runs without
    // --merge and replaces the archive, so every export must match the same text.
    for (const char* end : {"\n", "\r\n", "\r"}) {
        for (const bool newestFirst : {false, true}) {
            std::string text = lines[0] + end;
            for (int i = 1; i <= 3; ++i)
                text += lines[newestFirst ? 4 - i : i] + end;
            writeBytes(folder + "/w.csv", text);
            ASSERT_EQ(smftool({"import", folder + "/w.csv", folder + "/W.SMF"}).code, 0);
            EXPECT_EQ(smftool({"export", folder + "/W.SMF"}).out, expected) << text;
        }
    }
    // CR-only lines merged into the last W.SMF: 23:00 on 2004-02-29 (a leap day) goes before the
    // others, and 9 replaces the value at 01:00.
    writeBytes(folder + "/old.csv", "stamp,Air Temp\r2004-02-29 23:00,0\r2004-03-01 01:00,9\r");
    ASSERT_EQ(smftool({"import", folder + "/old.csv", folder + "/W.SMF", "--merge"}).code, 0);
    EXPECT_EQ(smftool({"export", folder + "/W.SMF"}).out, "stamp,Air Temp\n"
                                                          "2004/02/29 23:00:00,0\n"
                                                          "2004/03/01 00:00:00,1\n"
                                                          "2004/03/01 01:00:00,9\n"
                                                          "2004/03/01 02:00:00,3\n");
}

// Reading and writing one file would destroy it before it is read: refused, the file kept.
TEST(SmfTool, TheSameFileIsNeverBothInputAndOutput) {
    const std::string folder = freshScratchFolder("same");
    writeBytes(folder + "/w.csv", "stamp,Air Temp\n2004-03-01 00:00,1\n");
    ASSERT_EQ(smftool({"import", folder + "/w.csv", folder + "/A.SMF"}).code, 0);
    std::filesystem::create_symlink(folder + "/A.SMF", folder + "/link.SMF");
    const std::string archive = fileBytes(folder + "/A.SMF");
    // Each pair names one file through a different path (the same text, a symlink reached through
    // "..", or "./"), so the tool has to compare the files and not the path strings.
    const std::vector<std::string> cases[] = {
        {"export", folder + "/A.SMF", folder + "/A.SMF"},
        {"export", folder + "/A.SMF", folder + "/../same/link.SMF"},
        {"import", folder + "/w.csv", folder + "/w.csv"},
        {"import", folder + "/w.csv", folder + "/./w.csv", "--merge"},
    };
    for (const auto& args : cases) {
        const ToolRun run = smftool(args);
        // args[2] is the input path, printed so a failing case can be told apart.
        EXPECT_EQ(run.code, 2) << args[2];
        EXPECT_NE(run.err.find("is both the input and the output"), std::string::npos) << run.err;
    }
    // Both files are unchanged after all four refusals.
    EXPECT_EQ(fileBytes(folder + "/A.SMF"), archive);
    EXPECT_EQ(fileBytes(folder + "/w.csv"), "stamp,Air Temp\n2004-03-01 00:00,1\n");
}

TEST(SmfTool, BadInputFailsWithAMessageAndWritesNothing) {
    const std::string folder = freshScratchFolder("bad");
    const std::string archive = folder + "/KEEP.SMF";
    writeBytes(folder + "/ok.csv", "stamp,Air Temp\n2004-03-01 00:00,1\n");
    ASSERT_EQ(smftool({"import", folder + "/ok.csv", archive}).code, 0);
    const std::string before = fileBytes(archive);

    // One refused import: the input text, any extra options, and a piece the error message must
    // contain.
    struct Case {
        std::string text;
        std::vector<std::string> options;
        std::string message;
    };
    // Input bytes in messages: control bytes escaped, long fields cut.
    const Case cases[] = {
        {"stamp,Air Temp\n2004-03-01 00:00,1\n2004-02-30 00:00,2\n", {}, "line 3: '2004-02-30 00:00'"},
        {"stamp,Air Temp\n31/02/2004,1\n", {}, "line 2"},
        {"stamp,Air Temp\n2004-03-01 00:00,1,2\n", {}, "line 2 has more fields"},
        {"stamp,Air Temp\n", {"--column", "Rain"}, "no column 'Rain'"},
        {"", {}, "empty"},
        {"2004-03-01 00:00,1\n2004-03-01 01:00,2\n", {}, "the header line holds the date '2004-03-01 00:00'"},
        {std::string("stamp,Air Temp\n\x1b[2J\0x,1\n", 23), {}, "line 2: '\\x1B[2J\\x00x' is not a date"},
        {"stamp,Air Temp\n" + std::string(5'000'000, '9') + ",1\n",
         {},
         "line 2: '" + std::string(60, '9') + "...' is"},
        {std::string("\xFF\xFEs\0t\0a\0m\0p\0\n\0", 14), {}, "UTF-16 text is not supported"},
        {std::string("s\0t\0a\0m\0p\0\n\0", 12), {}, "UTF-16 text is not supported"},
        {"stamp,Air Temp,air temp\n2004-03-01 00:00,1,2\n", {}, "two columns would be named 'air temp'"},
        {"stamp,T\n2004-03-01 00:00,1\n",
         {"--column", "T=Air Temp", "--column", "T=AIR TEMP"},
         "two columns"},
        {"stamp,Air\x1b[31mTemp\n2004-03-01 00:00,1\n", {}, "'Air\\x1B[31mTemp' holds a control character"},
        {"stamp," + std::string(9'000'000, 'T') + "\n", {}, "a line is longer than 8 MB"},
    };
    for (const Case& c : cases) {
        writeBytes(folder + "/bad.csv", c.text);
        std::vector<std::string> args = {"import", folder + "/bad.csv", archive};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const ToolRun run = smftool(args);
        // Every one of these cases fails with code 1, not the usage code 2.
        EXPECT_EQ(run.code, 1) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // Messages stay short even for the inputs of 5 MB and 9 MB.
        EXPECT_LT(run.err.size(), 400u);
        // The archive from the first import is left untouched by each failed import.
        EXPECT_EQ(fileBytes(archive), before);
    }

    // A file without an end and without line ends (or larger than the memory) is refused, not read to
    // the end of the memory.
    ToolRun endless = smftool({"import", "/dev/zero", archive});
    // /dev/zero never ends and has no line ends, so the 8 MB line limit is what stops the read.
    EXPECT_EQ(endless.code, 1);
    EXPECT_EQ(endless.err,
              "SMFTOOL: cannot read /dev/zero: a line is longer than 8 MB: the file is no text of "
              "lines\n");
    EXPECT_EQ(fileBytes(archive), before);

    // A file whose first two bytes are 02 00 is refused by the header command as not version 3.
    writeBytes(folder + "/V2.SMF", std::string("\x02\x00", 2) + std::string(60, '\0'));
    ToolRun run = smftool({"header", folder + "/V2.SMF"});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("not a version-3 weather archive"), std::string::npos);
    // A merge into that file fails too, instead of writing over it.
    EXPECT_EQ(smftool({"import", folder + "/ok.csv", folder + "/V2.SMF", "--merge"}).code, 1);
    // No arguments and an unknown option are usage errors (2); a missing archive to export is a
    // file error (1).
    EXPECT_EQ(smftool({}).code, 2);
    EXPECT_EQ(smftool({"import", "a.csv", "b.SMF", "--bogus"}).code, 2);
    EXPECT_EQ(smftool({"export", folder + "/missing.SMF"}).code, 1);
}

// A stamp given twice (24:00 is the next day's 00:00) keeps its first line, as the data sources'
// transfer does, and the tool says how many lines it left out.
TEST(SmfTool, ARepeatedStampKeepsItsFirstLineAndIsSaid) {
    const std::string folder = freshScratchFolder("repeated");
    writeBytes(folder + "/r.csv",
               "stamp,Air Temp\n2004-03-01 00:00,1\n2004-03-01 00:00,2\n2004-02-29 24:00,3\n"
               "2004-03-01 01:00,4\n");
    const ToolRun run = smftool({"import", folder + "/r.csv", folder + "/R.SMF"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "SMFTOOL: warning: " + folder +
                           "/r.csv: 2 lines repeat the stamp of an earlier line (24:00 is the next day's "
                           "00:00): the first was taken\n");
    EXPECT_EQ(smftool({"export", folder + "/R.SMF"}).out, "stamp,Air Temp\n"
                                                          "2004/03/01 00:00:00,1\n"
                                                          "2004/03/01 01:00:00,4\n");

    // Names as stored are printed with their control bytes escaped.
    Archive strange({"Air\x1b[2JTemp"});
    // The archive itself stores the name with its ESC byte; only the header output escapes it.
    ASSERT_TRUE(strange.save(folder + "/S.SMF"));
    EXPECT_NE(smftool({"header", folder + "/S.SMF"}).out.find("Column 1:      Air\\x1B[2JTemp\n"),
              std::string::npos);
}

// --help names every stamp form and separator import reads, and each form it names reads as the same
// record; it tells how the archive then serves a field.
TEST(SmfTool, TheHelpListsTheFormsImportReads) {
    const ToolRun help = smftool({"--help"});
    EXPECT_EQ(help.code, 0);
    const std::string folder = freshScratchFolder("help-forms");
    const struct {
        // The stamp as written in the test line.
        const char* stamp;
        // The field separator used for both lines of the test file.
        const char* separator;
        const char* named; // how --help writes the form
    } forms[] = {
        {"2013-04-01 13:00", ",", "2013-04-01"},    {"2013/04/01 13:00:00", ";", "2013/04/01"},
        {"2013.04.01T13:00Z", "\t", "2013.04.01"},  {"01/04/2013 1:00 PM", ",", "1:00 PM"},
        {"1.4.2013 13:00:00.250", ";", "1.4.2013"}, {"01-04-13 13:00", ",", "01-04-13"},
    };
    // Each form must be named in --help and must import as 2013-04-01 13:00:00. The export shows
    // that ".250" and "Z" are dropped, "1:00 PM" is read as 13:00, and "01/04/2013" is read day
    // first.
    for (const auto& form : forms) {
        EXPECT_NE(help.out.find(form.named), std::string::npos) << form.named;
        writeBytes(folder + "/in.csv", std::string("stamp") + form.separator + "Air Temp\n" + form.stamp +
                                           form.separator + "12\n");
        ASSERT_EQ(smftool({"import", folder + "/in.csv", folder + "/A.SMF"}).code, 0) << form.stamp;
        EXPECT_EQ(smftool({"export", folder + "/A.SMF"}).out, "stamp,Air Temp\n2013/04/01 13:00:00,12\n")
            << form.stamp;
    }
    // Besides the stamp forms, --help has to name the separators, the decimal comma, 24:00, and
    // the menu paths it refers the user to.
    for (const char* told : {"comma, semicolon or tab", "decimal comma", "24:00", "SITES/",
                             "File > Setup > Met Data Archives", "File > Setup > Fields"})
        EXPECT_NE(help.out.find(told), std::string::npos) << told;
}
