/*
 * Tests the Windows-style message box layer: which button the type flags make the default, the
 * stderr fallback that answers with that default when no handler is installed, and
 * ScriptedMessageBoxes, which records each box and answers from a queue for as long as it lives.
 */
#include "tilma/platform/message_box.h"

#include <gtest/gtest.h>

using namespace tilma::platform;

TEST(MessageBox, DefaultButtonsFollowTheTypeFlags) {
    struct Case {
        unsigned type;
        int expected;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_OK | MB_ICONHAND, IDOK},
        {MB_YESNO, IDYES},
        {MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION, IDNO},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_RETRYCANCEL, IDRETRY},
        {MB_OK | MB_DEFBUTTON2, IDOK}, // no second button: the first
    };
    for (const auto& c : cases)
        EXPECT_EQ(defaultButton(c.type), c.expected) << c.type;
}

TEST(MessageBox, WithoutAHandlerTheDefaultButtonAnswers) {
    testing::internal::CaptureStderr();
    // With no handler the box is written to stderr as "caption: text", and the default button is
    // returned, here the second, No.
    EXPECT_EQ(messageBox(nullptr, "Overwrite?", "TILMA", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "TILMA: Overwrite?\n");
    // Control bytes of input quoted in a message reach no terminal; line ends and tabs stay.
    testing::internal::CaptureStderr();
    // ESC and BEL become \x1B and \x07, so the ESC [2J sequence is printed as text and not acted
    // on.
    messageBox(nullptr, "Tried the file 'BAD\x1b[2J\x07.DLL'.\n\tTwo lines", "TILMA", MB_OK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "TILMA: Tried the file 'BAD\\x1B[2J\\x07.DLL'.\n\tTwo lines\n");
}

TEST(MessageBox, ScriptedBoxesAreRecordedAndAnswered) {
    {
        ScriptedMessageBoxes boxes;
        boxes.answerNext(IDNO);
        EXPECT_EQ(messageBox(nullptr, "first", "TILMA", MB_YESNO), IDNO);
        EXPECT_EQ(messageBox(nullptr, "second", "TILMA", MB_YESNO), IDYES); // queue empty: default
        ASSERT_EQ(boxes.shown().size(), 2u);
        EXPECT_EQ(boxes.shown()[0].caption, "TILMA");
        EXPECT_EQ(boxes.shown()[1].type, MB_YESNO);
        EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"first", "second"}));
    }
    testing::internal::CaptureStderr();
    messageBox(nullptr, "after", "T", MB_OK); // the previous (stderr) handler is back
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "T: after\n");
}
