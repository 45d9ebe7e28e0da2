// The output writers are checked against the bytes of the files they leave, decoded here by offset
// and little-endian order, never through the library's own reader.
#include "MODSVC32_host.h"

#include "tilma/platform/message_box.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace tilma::platform;
using tilma::test::doubleAt;
using tilma::test::fileBytes;
using tilma::test::int16At;
using tilma::test::int32At;
using tilma::test::writeBytes;

namespace {

// The 200-byte buffer lives only in this function, so the returned text is copied into the string
// before it returns.
std::string usersFolder() {
    char buffer[200];
    return TRH_GetTILMADir(TRH_DIR_USERS, buffer, sizeof buffer);
}

// Makes a fresh active user folder, where the writers put their files, and returns it.
std::string freshOutputFolder(const std::string& user) {
    // The folder is emptied first so that files from an earlier run cannot satisfy a later
    // existence check.
    const std::string folder = usersFolder() + "/" + user;
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The user is registered after the folder exists; the last test shows that an unknown user
    // sends the files to the current folder instead.
    TRH_RegisterActiveUser(user.c_str());
    return folder;
}

// Reads a NUL-terminated text at the offset; std::string keeps a NUL after its last byte, so a
// field that runs to the end of the file still stops there.
std::string textAt(const std::string& bytes, std::size_t offset) {
    return bytes.c_str() + offset;
}

// File offsets of the header fields (block offset + 4 for the version).
constexpr std::size_t kSite = 4, kOutputName = 54, kGraphTitle = 154, kBottomTitle = 254, kRightTitle = 354,
                      kLeftTitle = 454, kLinks = 554, kNumPoints = 1068, kXLabels = 1072, kYLabels = 1076,
                      kXStyle = 1088, kXMax = 1092, kXMin = 1100, kXMajor = 1108, kXMinor = 1116,
                      kStartDate = 1124, kInterval = 1128, kYStyle = 1132, kYMax = 1140, kYMin = 1148,
                      kYMajor = 1156, kYMinor = 1164, kFlags = 1172, kNumSets = 1176, kAttach = 1180,
                      kFirstSet = 1188;

// Gives every test its own user folder, named after the suite and the test (for example
// "OutputFiles.TextsAreCutToTheirAreas"), so that no test sees another's files.
class OutputFiles : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = freshOutputFolder(std::string(info->test_suite_name()) + "." + info->name());
    }
    // Names are passed with the extension the test expects the writer to add.
    std::string path(const std::string& name) const { return folder_ + "/" + name; }

    std::string folder_;
};

} // namespace

// Opening alone leaves no set in the file, although the getters report one set and one point.
TEST_F(OutputFiles, DataSetWrittenRightAfterOpeningIsTheBareHeader) {
    ODS_SetNumSets(4); // left over from an earlier data set: ODS_Open resets it
    ODS_Open("K1");
    ASSERT_EQ(ODS_WriteFile("OUT"), 1);
    const std::string bytes = fileBytes(path("OUT.ODS"));
    // 1188 bytes is exactly the header up to kFirstSet, so no set record follows it.
    ASSERT_EQ(bytes.size(), 1188u);
    // The leading int32 is the version, 3, ahead of the blocks that the offsets count from.
    EXPECT_EQ(int32At(bytes, 0), 3);
    EXPECT_EQ(textAt(bytes, kSite), "K1");
    EXPECT_EQ(int32At(bytes, kNumSets), 0);
    EXPECT_EQ(int32At(bytes, kInterval), 1440);
    EXPECT_EQ(ODS_GetNumSets(), 1); // while the file records 0
    EXPECT_EQ(ODS_GetNumPoints(), 1);
}

// Each header field is set once to a distinct value and read back by offset, so a swapped or
// shifted field fails at a named offset.
TEST_F(OutputFiles, EveryHeaderFieldLandsAtItsOffset) {
    ODS_Open("Field 12");
    // Text setters return the length they stored: 9 for "Leaf Scab".
    EXPECT_EQ(ODS_SetOutputName("Leaf Scab"), 9);
    ODS_SetGraphTitle("ORVA Leaf Scab");
    ODS_SetBottomTitle("Date");
    ODS_SetRightTitle("Right");
    // The two literals end the hex escape before 'C'; written as one literal, "\xB0C" would be
    // read as a single escape.
    ODS_SetLeftTitle("\xB0"
                     "C");
    ODS_SetLinks("a.htm\tb.htm");
    EXPECT_EQ(ODS_SetNumPoints(720), 720);
    ODS_SetXLabelCount(7);
    ODS_SetYLabelCount(5);
    ODS_SetXAxisStyle(256);
    // The X maximum setter returns the value cut to an int (12.75 gives 12), while the file keeps
    // the full double.
    EXPECT_EQ(ODS_SetXAxisMax(12.75), 12);
    ODS_SetXAxisMin(-0.55);
    ODS_SetXAxisMajor(2);
    ODS_SetXAxisMinor(0.5);
    EXPECT_EQ(ODS_SetYear(2005), 2005);
    ODS_SetStartDateInterval(60);
    ODS_SetYAxisStyle(204);
    // The Y maximum setter returns 1 for 100.5, not the value cut to an int; the file still holds
    // 100.5.
    EXPECT_EQ(ODS_SetYAxisMax(100.5), 1);
    EXPECT_EQ(ODS_SetYAxisMin(-3e12), 0); // no int holds it
    ODS_SetYAxisMajor(10);
    ODS_SetYAxisMinor(-2.5);
    // With annotations on, the flags word in the file is 2.
    ODS_SetGraphicAnnotations(1);
    // Three sets give 36 bytes after the header, 12 bytes a set.
    ODS_SetNumSets(3);
    EXPECT_EQ(ODS_SetAttachXAxis(6), 6);
    EXPECT_EQ(ODS_SetColumnColour(1, 0x02008080), 0x02008080);
    EXPECT_EQ(ODS_SetColumnPattern(2, 75), 75);
    ASSERT_EQ(ODS_WriteFile("ScabA"), 1);

    const std::string b = fileBytes(path("ScabA.ODS"));
    ASSERT_EQ(b.size(), 1188u + 36u);
    EXPECT_EQ(textAt(b, kSite), "Field 12");
    EXPECT_EQ(textAt(b, kOutputName), "Leaf Scab");
    EXPECT_EQ(textAt(b, kGraphTitle), "ORVA Leaf Scab");
    EXPECT_EQ(textAt(b, kBottomTitle), "Date");
    EXPECT_EQ(textAt(b, kRightTitle), "Right");
    EXPECT_EQ(textAt(b, kLeftTitle), "\xB0"
                                     "C");
    EXPECT_EQ(textAt(b, kLinks), "a.htm\tb.htm");
    // Each expected int is paired with its offset so that a failure message names the field.
    const struct {
        std::size_t offset;
        int value;
    } ints[] = {{kNumPoints, 720}, {kXLabels, 7}, {kYLabels, 5}, {kXStyle, 256}, {kInterval, 60},
                {kYStyle, 204},    {kFlags, 2},   {kNumSets, 3}, {kAttach, 6},   {kStartDate, 13150080}};
    for (const auto& field : ints)
        EXPECT_EQ(int32At(b, field.offset), field.value) << "offset " << field.offset;
    // Doubles are compared exactly because the written 8 bytes are decoded back unchanged.
    const struct {
        std::size_t offset;
        double value;
    } doubles[] = {{kXMax, 12.75}, {kXMin, -0.55}, {kXMajor, 2},  {kXMinor, 0.5},
                   {kYMax, 100.5}, {kYMin, -3e12}, {kYMajor, 10}, {kYMinor, -2.5}};
    for (const auto& field : doubles)
        EXPECT_EQ(doubleAt(b, field.offset), field.value) << "offset " << field.offset;
    // Sets: colour, pattern word, flags; red and green kept their defaults.
    EXPECT_EQ(int32At(b, kFirstSet), 0x020000FF);
    // Set 1, 12 bytes in, carries the colour given to it above.
    EXPECT_EQ(int32At(b, kFirstSet + 12), 0x02008080);
    EXPECT_EQ(int32At(b, kFirstSet + 24), 0x02008000);
    // The pattern word of set 2 sits 4 bytes into its record.
    EXPECT_EQ(int32At(b, kFirstSet + 28), 75);
    // The flags word of set 2 is 0, since neither thick lines nor a border was set.
    EXPECT_EQ(int32At(b, kFirstSet + 32), 0);
}

// A second ODS_Open resets the title, the colours and the set flags checked here, but keeps the
// axis maximum, the start date and the label count.
TEST_F(OutputFiles, OpeningResetsSomeFieldsAndKeepsTheRest) {
    ODS_Open("A");
    ODS_SetGraphTitle("A much longer title than the next");
    ODS_SetXAxisMax(50);
    ODS_SetStartDate(777);
    ODS_SetXLabelCount(9);
    ODS_SetColumnColour(6, 1);
    ODS_SetColumnColour(7, 0x02123456);
    ODS_SetColumnThickLines(0, 1);

    ODS_Open("B");
    ODS_SetGraphTitle("Short");
    // Eight sets make records 6 and 7 part of the file so that they can be checked.
    ODS_SetNumSets(8);
    ASSERT_EQ(ODS_WriteFile("NEXT"), 1);
    const std::string b = fileBytes(path("NEXT.ODS"));
    EXPECT_EQ(doubleAt(b, kXMax), 50);
    EXPECT_EQ(int32At(b, kStartDate), 777);
    EXPECT_EQ(int32At(b, kXLabels), 9);
    EXPECT_EQ(int32At(b, kFirstSet + 6 * 12), 0x02FFFFFF); // set 6 back to white
    EXPECT_EQ(int32At(b, kFirstSet + 7 * 12), 0x02123456); // set 7 kept
    EXPECT_EQ(int32At(b, kFirstSet + 8), 0);               // thick lines of set 0 reset
    // The bytes behind a shorter text are written as they lie in memory.
    EXPECT_EQ(textAt(b, kGraphTitle), "Short");
    // Offset 6 skips "Short" and its NUL and lands on what follows "A much" in the earlier title.
    EXPECT_EQ(textAt(b, kGraphTitle + 6), " longer title than the next");
}

// Each text area keeps one byte for its NUL: the 50-byte site keeps 49, the 100-byte title 99 and
// the 514-byte links 513.
TEST_F(OutputFiles, TextsAreCutToTheirAreas) {
    ODS_Open(std::string(80, 's').c_str());
    EXPECT_EQ(ODS_SetGraphTitle(std::string(150, 't').c_str()), 99);
    EXPECT_EQ(ODS_SetLinks(std::string(600, 'l').c_str()), 513);
    // 514 bytes hold the longest text, 513 link characters and the NUL.
    char buffer[514];
    // The getter returns the length it copied.
    EXPECT_EQ(ODS_GetSiteName(buffer), 49);
    EXPECT_EQ(std::string(buffer), std::string(49, 's'));
    EXPECT_EQ(ODS_GetLinks(buffer), 513);
    ASSERT_EQ(ODS_WriteFile("CUT"), 1);
    const std::string b = fileBytes(path("CUT.ODS"));
    EXPECT_EQ(textAt(b, kSite), std::string(49, 's'));
    EXPECT_EQ(textAt(b, kGraphTitle), std::string(99, 't'));
    EXPECT_EQ(textAt(b, kLinks), std::string(513, 'l'));
}

// Thick lines and the bar border share the flags word of a set: thick lines is worth 1, a border
// 2, together 3.
TEST_F(OutputFiles, SetFlagsAndTheirResults) {
    ODS_Open("K");
    EXPECT_EQ(ODS_SetColumnThickLines(2, 1), 1);
    // A border of 5 is returned as 2, the bit it sets, not as the argument.
    EXPECT_EQ(ODS_SetColumnBarBorder(2, 5), 2);
    EXPECT_EQ(ODS_GetColumnFlags(2), 3);
    EXPECT_EQ(ODS_SetColumnThickLines(2, 0), 0);
    EXPECT_EQ(ODS_GetColumnFlags(2), 2);
    // Bar spacing and pattern share one word: a spacing of -1 reads back as pattern -1.
    EXPECT_EQ(ODS_SetColumnBarSpacing(2, -1), -1);
    EXPECT_EQ(ODS_GetColumnPattern(2), -1);
    EXPECT_EQ(ODS_SetTableColumnWidth(2, 28), 28);
    EXPECT_EQ(ODS_GetTableColumnWidth(2), 28);
    // These calls left the default colour of set 2 untouched.
    EXPECT_EQ(ODS_GetColumnColour(2), 0x02008000);
}

// The five checked setters refuse set numbers outside 0-19 with a message under their own name, even
// in silent mode; the unchecked ones refuse them without a word instead of writing past the table.
TEST_F(OutputFiles, SetNumbersOutsideTheTableAreRefused) {
    // Captures the message boxes instead of showing them, recording caption, text, type and owner
    // of each.
    ScriptedMessageBoxes boxes;
    // Silent mode is on, yet the five refusals below still produce boxes.
    TRH_SetSilentMode(1);
    ODS_Open("K");
    // 19 is the last set number accepted.
    EXPECT_EQ(ODS_SetColumnColour(19, 0x02000001), 0x02000001);
    EXPECT_EQ(ODS_SetColumnColour(20, 5), 0);
    EXPECT_EQ(ODS_SetColumnPattern(-1, 5), 0);
    EXPECT_EQ(ODS_SetColumnBarSpacing(20, 5), 0);
    EXPECT_EQ(ODS_SetColumnThickLines(21, 1), 0);
    EXPECT_EQ(ODS_SetColumnBarBorder(100, 1), 0);
    TRH_SetSilentMode(0);
    // One box for each refused call, in call order.
    ASSERT_EQ(boxes.shown().size(), 5u);
    const char* captions[] = {"ODS_SetColumnColour", "ODS_SetColumnPattern", "ODS_SetColumnBarSpacing",
                              "ODS_SetColumnThickLines", "ODS_SetColumnBarBorder"};
    const char* texts[] = {"Bad Column Reference 20", "Bad Column Reference -1", "Bad Column Reference 20",
                           "Bad Column Reference 21", "Bad Column Reference 100"};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(boxes.shown()[i].caption, captions[i]);
        EXPECT_EQ(boxes.shown()[i].text, texts[i]);
        EXPECT_EQ(boxes.shown()[i].type, MB_ICONHAND);
        EXPECT_EQ(boxes.shown()[i].owner, nullptr);
    }
    // These unchecked calls return 0 and add no box.
    EXPECT_EQ(ODS_SetTableColumnWidth(20, 10), 0);
    EXPECT_EQ(ODS_GetColumnColour(20), 0);
    EXPECT_EQ(ODS_GetColumnFlags(-3), 0);
    EXPECT_EQ(boxes.shown().size(), 5u);
    // The refused calls left the colour of set 19 as it was.
    EXPECT_EQ(ODS_GetColumnColour(19), 0x02000001);
}

// Writing with the flag on keeps an existing .ODA file; with the flag off, the write deletes it.
TEST_F(OutputFiles, AnnotationFlagDecidesWhetherTheAnnotationFileStays) {
    ODS_Open("K");
    writeBytes(path("G.ODA"), "stale");
    ODS_SetGraphicAnnotations(1);
    ASSERT_EQ(ODS_WriteFile("G"), 1);
    EXPECT_TRUE(fs::exists(path("G.ODA")));
    ODS_SetGraphicAnnotations(0);
    ASSERT_EQ(ODS_WriteFile("G"), 1);
    EXPECT_FALSE(fs::exists(path("G.ODA")));

    // A fresh annotation file that got no record is never created.
    writeBytes(path("H.oda"), "stale, in another case");
    ODS_SetGraphicAnnotations(1);
    // The reset writes no record, so despite the flag neither spelling of the file exists after
    // the write.
    GSA_Reset("H");
    ASSERT_EQ(ODS_WriteFile("H"), 1);
    EXPECT_FALSE(fs::exists(path("H.oda")));
    EXPECT_FALSE(fs::exists(path("H.ODA")));
    EXPECT_TRUE(fs::exists(path("H.ODS")));
}

// 0 clears the whole flags word, not only the annotation bit; other bits come only from a file.
TEST_F(OutputFiles, SwitchingAnnotationsOffClearsEveryFlag) {
    ODS_Open("K");
    ASSERT_EQ(ODS_WriteFile("F"), 1);
    std::string b = fileBytes(path("F.ODS"));
    // A flags byte of 5 sets the bits worth 1 and 4, neither of them the annotation bit worth 2.
    b[kFlags] = 0x05;
    writeBytes(path("F.ODS"), b);
    ASSERT_EQ(ODS_ReadFile(path("F").c_str()), 1);
    // The annotation getter reads only the bit worth 2, so 5 gives 0.
    EXPECT_EQ(ODS_GetGraphicAnnotations(), 0);
    ODS_SetGraphicAnnotations(1);
    ASSERT_EQ(ODS_WriteFile("F"), 1);
    // Switching on adds 2 to the 5 read from the file, giving 7.
    EXPECT_EQ(int32At(fileBytes(path("F.ODS")), kFlags), 7);
    ODS_SetGraphicAnnotations(0);
    ASSERT_EQ(ODS_WriteFile("F"), 1);
    EXPECT_EQ(int32At(fileBytes(path("F.ODS")), kFlags), 0);
}

TEST_F(OutputFiles, ReadingTakesBackWhatWasWrittenAndRefusesDamage) {
    ODS_Open("Read me");
    ODS_SetGraphTitle("Round trip");
    ODS_SetNumSets(2);
    ODS_SetColumnColour(1, 0x02ABCDEF);
    ASSERT_EQ(ODS_WriteFile("R"), 1);
    const std::string good = fileBytes(path("R.ODS"));
    ODS_Open("Other");
    ODS_SetColumnColour(1, 0);
    // The reader takes the name without its extension, here with a full path.
    ASSERT_EQ(ODS_ReadFile(path("R").c_str()), 1);
    char text[100];
    ODS_GetGraphTitle(text);
    EXPECT_STREQ(text, "Round trip");
    EXPECT_EQ(ODS_GetColumnColour(1), 0x02ABCDEF);

    EXPECT_EQ(ODS_ReadFile(path("MISSING").c_str()), 0);
    // Dropping the last byte leaves the last set record short.
    writeBytes(path("SHORT.ODS"), good.substr(0, good.size() - 1)); // last set record short
    EXPECT_EQ(ODS_ReadFile(path("SHORT").c_str()), 0);
    std::string many = good;
    // One more than the 20-entry table; 19 more records give the file the length of 21 sets, so
    // only the count is wrong.
    many[kNumSets] = 21; // more sets than the table holds
    many += std::string(19 * 12, '\0');
    writeBytes(path("MANY.ODS"), many);
    EXPECT_EQ(ODS_ReadFile(path("MANY").c_str()), 0);
    EXPECT_EQ(ODS_WriteFile("MANY2"), 0); // the description read so far names 21 sets
    EXPECT_FALSE(fs::exists(path("MANY2.ODS")));

    // A text area without a NUL (a damaged file) is read no further than its end.
    std::string unterminated = good;
    // Fills all 50 bytes of the site area, leaving it without a NUL.
    std::memset(unterminated.data() + kSite, 'x', 50);
    writeBytes(path("NONUL.ODS"), unterminated);
    ASSERT_EQ(ODS_ReadFile(path("NONUL").c_str()), 1);
    // 50 bytes suffice because at most 49 characters and a NUL come back.
    char site[50];
    EXPECT_EQ(ODS_GetSiteName(site), 49);
}

// An output record is 36 bytes: a 20-byte name area, then four int32 at 20, 24, 28 and 32.
TEST_F(OutputFiles, OutputRecordsAppendInCallOrder) {
    writeBytes(path("7.odm"), "old run");
    // Reset deletes the earlier file and reports 1.
    EXPECT_EQ(ODM_Reset("7"), 1);
    EXPECT_FALSE(fs::exists(path("7.odm")));
    EXPECT_EQ(ODM_Reset("7"), 1); // nothing there: still 1
    EXPECT_EQ(ODM_WriteRecord("7", "ScabA", 0, 0, 100, 100), 1);
    // 19 characters fill the name area together with their NUL.
    EXPECT_EQ(ODM_WriteRecord("7", "1234567890123456789", 1, -2, 3, 4), 1);
    EXPECT_EQ(ODM_WriteRecord("7", "SCABTAB", 0, 0, 0, 0), 1);
    EXPECT_EQ(ODM_WriteRecord("7", "12345678901234567890", 0, 0, 100, 100), 0); // no room for the NUL
    // Written under "7", the file carries the upper-case extension .ODM.
    const std::string b = fileBytes(path("7.ODM"));
    // Three accepted records of 36 bytes; the refused fourth added nothing.
    ASSERT_EQ(b.size(), 108u);
    EXPECT_EQ(textAt(b, 0), "ScabA");
    EXPECT_EQ(int32At(b, 28), 100);
    EXPECT_EQ(b.substr(36, 20), std::string("1234567890123456789") + '\0');
    EXPECT_EQ(int32At(b, 36 + 20), 1);
    EXPECT_EQ(int32At(b, 36 + 24), -2);
    EXPECT_EQ(int32At(b, 36 + 32), 4);
    EXPECT_EQ(textAt(b, 72), "SCABTAB");
}

// Each annotation record starts with an int16 type and an int16 length that counts the whole
// record, these 4 bytes included.
TEST_F(OutputFiles, AnnotationRecordsHaveTheirLayouts) {
    GSA_Reset("PLOUGH");
    // The 8 text characters are stored without a NUL, their count in the int16 at 28.
    EXPECT_EQ(GSA_Text("PLOUGH", -1e-80, -2e-80, " Conidia", 6, 0x020000FF, 2), 1);
    // 0x10002 lands as 2 in its 16-bit field, the low half.
    EXPECT_EQ(GSA_Line("PLOUGH", 1, 2, 3, 4, 0x10002, 0, 0x02FF0000), 1);
    EXPECT_EQ(GSA_HArrow("PLOUGH", -0.5, 0.5, 0.25, 2, 3, 0, 0, 0, 0, 0x020000FF, 0), 1);
    EXPECT_EQ(GSA_VArrow("PLOUGH", 1.5, 2.5, 3.5, 4, 5, 6, 7, 8, 9, 10, 11), 1);
    EXPECT_EQ(GSA_Key("PLOUGH", 7, 8, 1, 0x02345678, 5, 1, "Key"), 1);
    const std::string b = fileBytes(path("PLOUGH.ODA"));
    ASSERT_EQ(b.size(), 38u + 44u + 48u + 48u + 35u);

    // Text: type 3, length 30 + 8.
    EXPECT_EQ(int16At(b, 0), 3);
    EXPECT_EQ(int16At(b, 2), 38);
    EXPECT_EQ(doubleAt(b, 4), -1e-80);
    EXPECT_EQ(doubleAt(b, 12), -2e-80);
    EXPECT_EQ(int16At(b, 20), 6);
    EXPECT_EQ(int32At(b, 22), 0x020000FF);
    EXPECT_EQ(int16At(b, 26), 2);
    EXPECT_EQ(int16At(b, 28), 8);
    EXPECT_EQ(b.substr(30, 8), " Conidia");

    // Line: 16-bit fields take the low half of the argument.
    std::size_t at = 38;
    EXPECT_EQ(int16At(b, at), 1);
    EXPECT_EQ(int16At(b, at + 2), 44);
    // The line's four doubles lie at 4, 12, 20 and 28.
    EXPECT_EQ(doubleAt(b, at + 28), 4);
    EXPECT_EQ(int16At(b, at + 36), 2);
    EXPECT_EQ(int16At(b, at + 38), 0);
    EXPECT_EQ(int32At(b, at + 40), 0x02FF0000);

    // Horizontal and vertical arrows share the fields after their three positions.
    for (int type : {2, 4}) {
        at = type == 2 ? 82 : 130;
        EXPECT_EQ(int16At(b, at), type);
        EXPECT_EQ(int16At(b, at + 2), 48);
    }
    EXPECT_EQ(doubleAt(b, 82 + 4), -0.5);
    EXPECT_EQ(doubleAt(b, 82 + 20), 0.25);
    EXPECT_EQ(int16At(b, 82 + 28), 2);
    EXPECT_EQ(int16At(b, 82 + 30), 3);
    EXPECT_EQ(int32At(b, 82 + 42), 0x020000FF);
    at = 130;
    EXPECT_EQ(doubleAt(b, at + 20), 3.5);
    // After the three doubles come four int16 at 28 to 34, an int32 at 36, an int16 at 40, an
    // int32 at 42 and an int16 at 46, ending at 48.
    const int arrowSmall[] = {4, 5, 6, 7};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(int16At(b, at + 28 + 2 * static_cast<std::size_t>(i)), arrowSmall[i]);
    EXPECT_EQ(int32At(b, at + 36), 8);
    EXPECT_EQ(int16At(b, at + 40), 9);
    EXPECT_EQ(int32At(b, at + 42), 10);
    EXPECT_EQ(int16At(b, at + 46), 11);

    // Key: type 5, length 32 + 3.
    at = 178;
    EXPECT_EQ(int16At(b, at), 5);
    EXPECT_EQ(int16At(b, at + 2), 35);
    EXPECT_EQ(doubleAt(b, at + 12), 8);
    EXPECT_EQ(int16At(b, at + 20), 1);
    EXPECT_EQ(int32At(b, at + 22), 0x02345678);
    EXPECT_EQ(int16At(b, at + 26), 5);
    EXPECT_EQ(int16At(b, at + 28), 1);
    EXPECT_EQ(int16At(b, at + 30), 3);
    // The key text runs to the end of the file without a NUL, so substr is used rather than
    // textAt.
    EXPECT_EQ(b.substr(at + 32), "Key");

    // GSA_OpenFile hands back a descriptor at the end of the file.
    const int fd = GSA_OpenFile("PLOUGH");
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), static_cast<off_t>(b.size()));
    ::close(fd);
}

// Without an active user folder the files go to the current folder, which is the Sites folder of a
// model run.
TEST_F(OutputFiles, WithoutAUserFolderFilesGoToTheCurrentFolder) {
    // An unknown user leaves no user folder, so the writers fall back to the current folder; the
    // test moves into its own folder and back so that path() still finds the files.
    TRH_RegisterActiveUser("no-such-user");
    const fs::path previous = fs::current_path();
    fs::current_path(folder_);
    ODS_Open("K");
    EXPECT_EQ(ODS_WriteFile("HERE"), 1);
    EXPECT_EQ(ODM_WriteRecord("HERE", "HERE", 0, 0, 100, 100), 1);
    fs::current_path(previous);
    EXPECT_TRUE(fs::exists(path("HERE.ODS")));
    EXPECT_TRUE(fs::exists(path("HERE.ODM")));
}
