/*
 * Tests KVOList, a list of byte records addressed by 1-based position with a current node that
 * find, copy and append use. The helpers turn strings into byte spans and read a record back by
 * sizing a string with length and filling it with copy. The tests cover appending at the end or
 * after the current node, replace, swap, marks, bounds refusals, clear, and reaching any position
 * of a long list.
 */
#include "tilma/orchard/kvo_list.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

using tilma::orchard::KVOList;

namespace {

std::span<const std::byte> bytesOf(std::string_view text) {
    return std::as_bytes(std::span(text.data(), text.size()));
}

// The string is sized with length first, so copy fills it exactly.
std::string recordAt(KVOList& list, int position) {
    std::string text(list.length(position), '\0');
    list.copy(position, std::as_writable_bytes(std::span(text.data(), text.size())));
    return text;
}

std::string contents(KVOList& list) {
    std::string all;
    for (int i = 1; i <= list.count(); ++i)
        all += recordAt(list, i) + "|";
    return all;
}

} // namespace

TEST(KVOList, AppendsAtTheEndOrAfterTheCurrentNode) {
    KVOList list;
    EXPECT_FALSE(list.modified());
    EXPECT_EQ(list.append(bytesOf("one")), 1);
    EXPECT_EQ(list.append(bytesOf("two")), 2);
    EXPECT_EQ(list.append(bytesOf("three")), 3);
    EXPECT_EQ(contents(list), "one|two|three|");

    // find(1) makes record 1 current; the next append goes in at position 2 and returns that
    // position.
    ASSERT_TRUE(list.find(1)); // current is not the last: the next record goes after it
    EXPECT_EQ(list.append(bytesOf("one and a half")), 2);
    EXPECT_EQ(contents(list), "one|one and a half|two|three|");
    EXPECT_EQ(list.count(), 4);
    // "one and a half" is 14 bytes, the longest record.
    EXPECT_EQ(list.largestRecord(), 14u);
    EXPECT_TRUE(list.modified());
}

TEST(KVOList, ReplacesSwapsMarksAndRefusesPositionsOutsideTheList) {
    KVOList list;
    for (const char* text : {"a", "b", "c", "d", "e"})
        list.append(bytesOf(text));
    EXPECT_TRUE(list.replace(3, bytesOf("cc")));
    EXPECT_TRUE(list.setMark(2, 7));
    EXPECT_TRUE(list.swap(2, 5));
    EXPECT_EQ(contents(list), "a|e|cc|d|b|");
    EXPECT_EQ(list.mark(5), 7);
    // The mark follows its record through the swap: "b" took mark 7 to position 5, and "e" came to
    // position 2 with 0.
    EXPECT_EQ(list.mark(2), 0);

    EXPECT_FALSE(list.find(0));
    EXPECT_FALSE(list.find(6));
    EXPECT_FALSE(list.replace(6, bytesOf("x")));
    EXPECT_FALSE(list.swap(1, 9));
    std::byte out[4];
    EXPECT_EQ(list.copy(9, out), 0u);
    // copy returns the bytes written, capped at the buffer's 1 byte although "cc" has 2.
    EXPECT_EQ(list.copy(3, std::span(out, 1)), 1u); // bounded by the caller's buffer

    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.append(bytesOf("again")), 1);
}

TEST(KVOList, WalksToAnyPositionOfALongListFromEitherEnd) {
    KVOList list;
    for (int i = 1; i <= 1000; ++i)
        list.append(bytesOf(std::to_string(i)));
    for (int position : {1, 1000, 500, 501, 2, 999, 250})
        EXPECT_EQ(recordAt(list, position), std::to_string(position));
    // The last read was position 250, so it remains the current node.
    EXPECT_EQ(list.currentPosition(), 250);
}
