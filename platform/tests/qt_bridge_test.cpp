/*
 * Tests the Qt bridge: converting Windows-1252 bytes to and from QString, and the Qt message box
 * handler that turns messageBox flags into a modal QMessageBox.
 */
#include "tilma/platform/message_box.h"
#include "tilma/platform/qt_bridge.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tilma::platform;

TEST(QtBridge, ConvertsTextsThroughTheSharedTable) {
    // 0x92 is the right single quote and 0xA3 the pound sign; going back, the euro sign is 0x80.
    EXPECT_EQ(fromCp1252("O\x92Neill \xA3"), QString::fromUtf8("O\u2019Neill \u00A3"));
    EXPECT_EQ(toCp1252(QString::fromUtf8("\u00D7\u20AC")), QByteArray("\xD7\x80"));
    // A null pointer gives an empty string.
    EXPECT_TRUE(fromCp1252(static_cast<const char*>(nullptr)).isEmpty());
}

// The Qt handler shows a real QMessageBox with the caption, text, icon and buttons of the flags, and
// returns the Windows id of the button the user pressed.
TEST(QtBridge, ShowsAQMessageBoxAndReturnsTheButtonPressed) {
    int argc = 1;
    char name[] = "platform_qt_tests";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    installQtMessageBoxHandler();

    QString seenTitle, seenText;
    QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
    int buttonCount = 0;
    // The box is modal and blocks messageBox, so a zero timer inspects it and presses Yes from
    // within its event loop.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seenTitle = box->windowTitle();
        seenText = box->text();
        seenIcon = box->icon();
        buttonCount = int(box->buttons().size());
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
        box->button(QMessageBox::Yes)->click();
    });
    const int answer =
        messageBox(nullptr, "Delete \x93North\x94?", "TILMA", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    EXPECT_EQ(answer, IDYES);
    EXPECT_EQ(seenTitle, "TILMA");
    EXPECT_EQ(seenText, QString::fromUtf8("Delete \u201CNorth\u201D?"));
    EXPECT_EQ(seenIcon, QMessageBox::Question);
    EXPECT_EQ(buttonCount, 2);
    // Resetting to an empty handler leaves no handler tied to this test's QApplication.
    setMessageBoxHandler({});
}
