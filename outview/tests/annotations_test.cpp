#include "test_reports.h"

#include <gtest/gtest.h>

using namespace outview_test;

TEST(Annotations, RecordsKeepTheirLayoutAndReadBack) {
    std::vector<std::uint8_t> block;
    appendAnnotation(block, textNote(1.5, kAtAxisMaximum, " Conidia", 14, 0x02FF0000, 2));
    EXPECT_EQ(block.size(), 38u);
    EXPECT_EQ(block[2], 38); // the length field counts the whole record
    appendAnnotation(block, lineNote(1, 2, 3, 4, 2, 0, 0x02FF0000));
    appendAnnotation(block, arrowNote(kAnnotationHorizontalArrow, -5, 20, 7, 2, 3, 0x020000FF));
    appendAnnotation(block, arrowNote(kAnnotationVerticalArrow, 1, 9, 4, 3, 1, 0));
    appendAnnotation(block, keyNote(kAtAxisMinimum, 0, "Key", 0x0200FF00, 1, 2, 5));
    EXPECT_EQ(block.size(), 38u + 44 + 48 + 48 + 35);

    const auto records = parseAnnotations(block);
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].text, " Conidia");
    EXPECT_EQ(records[0].y1, kAtAxisMaximum);
    EXPECT_EQ(records[0].alignment, 14);
    EXPECT_EQ(records[0].textColour, 0x02FF0000u);
    EXPECT_EQ(records[1].y2, 4);
    EXPECT_EQ(records[1].penStyle, 2);
    EXPECT_EQ(records[2].x2, 20);
    EXPECT_EQ(records[2].brushColour, 0x020000FFu);
    EXPECT_EQ(records[3].x1, 4); // stored as y1, y2, x
    EXPECT_EQ(records[3].y2, 9);
    EXPECT_EQ(records[3].heads, 1);
    EXPECT_EQ(records[4].brushHatch, 5);
    EXPECT_EQ(records[4].text, "Key");
}

TEST(Annotations, TheWalkEndsAtAMalformedRecordAndSkipsWhatItCannotRead) {
    std::vector<std::uint8_t> line;
    appendAnnotation(line, lineNote(1, 0, 0, 0, 0, 0, 0));
    const auto withTail = [&](std::vector<std::uint8_t> tail) {
        std::vector<std::uint8_t> block = line;
        block.insert(block.end(), tail.begin(), tail.end());
        block.insert(block.end(), line.begin(), line.end());
        return parseAnnotations(block).size();
    };
    EXPECT_EQ(withTail({}), 2u);
    EXPECT_EQ(withTail({9, 0, 6, 0, 1, 2}), 2u);       // unknown type: skipped
    EXPECT_EQ(withTail({1, 0, 8, 0, 1, 2, 3, 4}), 2u); // a line record too short for a line: skipped
    EXPECT_EQ(withTail({1, 0, 0, 0}), 1u);             // length 0 would never advance
    EXPECT_EQ(withTail({1, 0, 3, 0}), 1u);             // length below the header
    EXPECT_EQ(withTail({1, 0, 0xFF, 0x7F}), 1u);       // length past the block
    std::vector<std::uint8_t> shortTail = line;
    shortTail.insert(shortTail.end(), {1, 0, 44}); // three bytes left: no whole header
    EXPECT_EQ(parseAnnotations(shortTail).size(), 1u);

    // A text whose stated length runs past its record keeps what the record holds.
    std::vector<std::uint8_t> text;
    appendAnnotation(text, textNote(0, 0, "abcdef"));
    text[28] = 100;
    const auto records = parseAnnotations(text);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text, "abcdef");
}
