#include "tilma/archive/archive_file.h"
#include "tilma/archive/csv.h"

#include <gtest/gtest.h>

using namespace tilma::archive;

namespace {

struct Variant {
    const char* what;
    const char* text;
    char separator;
    bool decimalComma;
    std::size_t records;
    const char* firstStamp;  // of the first record in time order
    double firstValue;       // its first value column
    const char* firstColumn; // the archive's first column
};

// Header and date forms as stations, spreadsheets and data portals write them.
const Variant kVariants[] = {
    {"ISO with T and Z", "TIMESTAMP,Air Temp\n2013-04-01T13:00:00Z,12.5\n", ',', false, 1, "20130401130000",
     12.5, "Air Temp"},
    {"semicolons, decimal commas, D.M.Y",
     "Datum;Temp;RH\n01.04.2013 13:00;12,5;80\n02.04.2013 13:00;-0,5;81\n", ';', true, 2, "20130401130000",
     12.5, "Temp"},
    {"tabs, date and time columns, AM/PM", "Date\tTime\tTemp\n13/04/2013\t1:05 PM\t3.5\n", '\t', false, 1,
     "20130413130500", 3.5, "Temp"},
    {"month first when a date shows it", "Date,Temp\n04/01/2013 00:00,1\n04/13/2013 00:00,2\n", ',', false, 2,
     "20130401000000", 1, "Temp"},
    {"day first by default", "Date,Temp\n04/01/2013 00:00,1\n", ',', false, 1, "20130104000000", 1, "Temp"},
    {"24:00 is the next midnight", "date;time;T\n2013-04-01;24:00;5,0\n", ';', true, 1, "20130402000000", 5,
     "T"},
    {"lone CR line ends", "stamp,T\r2013-04-01 00:00,1\r2013-04-01 01:00,2\r", ',', false, 2,
     "20130401000000", 1, "T"},
    {"stamp after a record number", "RECORD,TIMESTAMP,T\n7,\"2013-04-01 00:00:00.0\",4\n", ',', false, 1,
     "20130401000000", 7, "RECORD"},
    {"byte-order mark and two-digit year",
     "\xEF\xBB\xBF"
     "date,T\n01/04/13,1\n",
     ',', false, 1, "20130401000000", 1, "T"},
    {"seconds and a comma in a quoted name", "when,\"Air, Temp\"\n2004/03/01 00:20:30,1\n", ',', false, 1,
     "20040301002030", 1, "Air, Temp"},
};

} // namespace

TEST(CsvReader, ReadsTheCommonHeaderAndDateForms) {
    for (const Variant& v : kVariants) {
        SCOPED_TRACE(v.what);
        Archive archive;
        CsvSummary summary;
        std::string error;
        ASSERT_TRUE(readCsv(v.text, {}, CsvOptions(), archive, summary, error)) << error;
        EXPECT_EQ(summary.layout.separator, v.separator);
        EXPECT_EQ(summary.layout.decimalComma, v.decimalComma);
        ASSERT_EQ(archive.recordCount(), v.records);
        EXPECT_EQ(stampText(archive.stamp(0)), v.firstStamp);
        EXPECT_EQ(archive.value(0, 0), v.firstValue);
        EXPECT_EQ(archive.columnNames().front(), v.firstColumn);
    }
}

TEST(CsvReader, LayoutNamesTheValueFieldsBesideTheStamp) {
    CsvLayout layout;
    std::string error;
    ASSERT_TRUE(
        readCsvLayout("Date\tTime\tTemp\tRH\n13/04/2013\t13:00\t3.5\t80\n", CsvOptions(), layout, error));
    EXPECT_EQ(layout.dateField, 0u);
    EXPECT_EQ(layout.timeField, 1u);
    EXPECT_EQ(layout.valueFields, (std::vector<std::size_t>{2, 3}));

    // Lines around the header line, as in files whose first line names the format and whose units
    // follow the names.
    CsvOptions options;
    options.linesBeforeHeader = 1;
    options.linesAfterHeader = 2;
    ASSERT_TRUE(
        readCsvLayout("FORMAT,x\nTIMESTAMP,T\nTS,C\n,Smp\n2013-04-01 00:00,1\n", options, layout, error));
    EXPECT_EQ(layout.header, (std::vector<std::string>{"TIMESTAMP", "T"}));
    EXPECT_EQ(layout.valueFields, (std::vector<std::size_t>{1}));
}

// A transfer keeps the first line of a repeated stamp (a clock put back an hour writes one twice),
// leaves out lines with a value its column cannot hold, and says how many of each.
TEST(CsvReader, SkipsRepeatedStampsAndImplausibleLinesWithCounts) {
    const char* text = "stamp,t,rh\n"
                       "2013-04-01 01:00,5,80\n"
                       "2013-04-01 02:00,6,101\n"  // humidity above 100 %
                       "2013-04-01 01:00,7,70\n"   // repeated
                       "2013-04-01 03:00,,\n"      // missing values are no fault
                       "2013-04-01 04:00,75,50\n"; // air hotter than anywhere on earth
    CsvOptions options;
    options.rejectImplausibleLines = true;
    int lastPercent = -1;
    options.progress = [&](int percent) {
        lastPercent = percent;
    };
    Archive archive;
    CsvSummary summary;
    std::string error;
    ASSERT_TRUE(readCsv(text, {{"t", "Air Temp"}, {"rh", "Humidity"}}, options, archive, summary, error));
    EXPECT_EQ(summary.lines, 5u);
    EXPECT_EQ(summary.repeated, 1u);
    EXPECT_EQ(summary.rejected, 2u);
    ASSERT_EQ(archive.recordCount(), 2u);
    EXPECT_EQ(archive.value(0, 0), 5);
    EXPECT_EQ(archive.value(1, 1), kMissingValue);
    EXPECT_EQ(lastPercent, 100);

    // Without the option every value is kept; a repeated stamp still keeps its first line.
    ASSERT_TRUE(
        readCsv(text, {{"t", "Air Temp"}, {"rh", "Humidity"}}, CsvOptions(), archive, summary, error));
    EXPECT_EQ(archive.recordCount(), 4u);
    EXPECT_EQ(archive.value(0, 0), 5);
    EXPECT_EQ(summary.repeated, 1u);
    EXPECT_EQ(summary.rejected, 0u);
}

TEST(CsvReader, BadStampsNameTheirLine) {
    const char* texts[] = {"Date,T\n31/02/2013,1\n", "Date,T\n2013-04-01 25:00,1\n",
                           "Date,T\n2013-04-01 00:00,1\nyesterday,2\n"};
    for (const char* text : texts) {
        Archive archive;
        std::string error;
        EXPECT_FALSE(readCsv(text, {}, archive, error)) << text;
        EXPECT_NE(error.find("line "), std::string::npos) << error;
    }
}

// Text that runs newest first is read as a whole before its records are put in order; of lines with
// one stamp, "first" still means as the text has them.
TEST(CsvReader, NewestFirstTextKeepsTheTextsOrderOfRepeatedStamps) {
    const char* text = "stamp,T\n"
                       "2013-04-01 03:00,3\n"
                       "2013-04-01 02:00,2\n"
                       "2013-04-01 03:00,9\n" // repeated
                       "2013-04-01 01:00,1\n";
    Archive archive;
    CsvSummary summary;
    std::string error;
    ASSERT_TRUE(readCsv(text, {}, CsvOptions(), archive, summary, error)) << error;
    EXPECT_EQ(summary.repeated, 1u);
    ASSERT_EQ(archive.recordCount(), 3u);
    for (std::size_t r = 0; r < 2; ++r) {
        EXPECT_EQ(stampText(archive.stamp(r)), "201304010" + std::to_string(r + 1) + "0000");
        EXPECT_EQ(archive.value(r, 0), double(r + 1));
    }
    EXPECT_EQ(archive.value(2, 0), 3);
}

// A header line with a field that reads as a stamp, in whichever column, is a record: the names are
// missing.
TEST(CsvReader, AHeaderLineWithAStampIsRefused) {
    const char* texts[] = {"2013-04-01 00:00,1\n2013-04-01 01:00,2\n", "7;01.04.2013 00:00;4\n",
                           "FORMAT\n\"3\",\"2013-04-01 00:00:00\",5\n"};
    CsvOptions afterFormatLine;
    afterFormatLine.linesBeforeHeader = 1;
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        CsvLayout layout;
        std::string error;
        EXPECT_FALSE(readCsvLayout(text, text[0] == 'F' ? afterFormatLine : CsvOptions(), layout, error));
        EXPECT_NE(error.find("the header line holds the date '"), std::string::npos) << error;
    }
}
