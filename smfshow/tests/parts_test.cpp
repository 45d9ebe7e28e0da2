// The viewer's parts on their own: the text export, the dialogs, printing and the command line.

#include "new_dialogs.h"
#include "text_export.h"
#include "viewer_fixture.h"
#include "viewer_program.h"
#include "viewer_window.h"

#include "tilma/archive/record_file.h"
#include "tilma/platform/message_box.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPrinter>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <sys/wait.h>

using namespace tilma::smfshow;
using namespace tilma::smfshow::test;

// Exports a two-record archive with ',' as the decimal mark and checks the exact bytes. Blanks in
// names become '_', dates read day/month/year, and each value gets a sign place and a trailing
// blank. The last row has no newline.
TEST(TextExport, WritesDatesDayFirstAndNamesWithoutSpaces) {
    const std::string folder = freshScratchFolder("export");
    const std::string path =
        makeArchive(folder + "/TEXT.SMF", {"Air Temp", "Leaf wet"},
                    {stampOf(2003, 4, 1, 12, 30), stampOf(2003, 4, 2, 0, 5)},
                    [](int i, int c) { return i == 0 ? (c == 0 ? 11.5 : -9999.0) : 0.1 + c; });
    tilma::archive::ArchiveHeader header;
    ASSERT_EQ(tilma::archive::readRecordHeader(path, header), tilma::archive::kArchiveOk);
    std::string error;
    ASSERT_TRUE(exportText(path, header, folder + "/TEXT.TXT", ',', error)) << error;
    EXPECT_EQ(fileBytes(folder + "/TEXT.TXT"), "Date\tTime\tAir_Temp\tLeaf_wet\n"
                                               "01/04/2003\t12:30:00\t 11,5 \t-9999 \n"
                                               "02/04/2003\t00:05:00\t 0,1 \t 1,1 ");

    // The grid shows the same record with its long date text.
    ViewerWindow window;
    ASSERT_TRUE(window.openArchive(QString::fromStdString(path)));
    EXPECT_EQ(window.model().data(window.model().index(0, 0), Qt::DisplayRole).toString(),
              "2003/04/01 12:30:00");
    ASSERT_TRUE(window.saveAsAscii(QString::fromStdString(folder + "/WINDOW.TXT")));
    // The window's Save As ASCII uses '.', so the same record reads 11.5 here. Line [1] is the
    // first data row after the header.
    EXPECT_EQ(tilma::test::fileLines(folder + "/WINDOW.TXT")[1], "01/04/2003\t12:30:00\t 11.5 \t-9999 ");

    // A target in a folder that does not exist fails, with "cannot create" in the error.
    EXPECT_FALSE(exportText(path, header, folder + "/no-such-folder/TEXT.TXT", '.', error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

TEST(TextExport, ValuesInGeneralFormWithTheSignsPlace) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {{0, " 0 "},        {12.25, " 12.25 "},   {-3.5, "-3.5 "},
                 {1e20, " 1e+20 "}, {0.1 + 0.2, " 0.3 "}, {123456789.123456, " 123456789.123456 "}};
    for (const Case& c : cases)
        EXPECT_EQ(exportedValue(c.value, '.'), c.text) << c.value;
}

TEST(NewDateDialog, StartsAtTheCurrentMinuteAndBuildsTheStamp) {
    // Seconds are dropped: 09:15:42 gives the time cell "091500". The date cell reads
    // month-day-year, while the stamp reads year-month-day-hour-minute-second.
    NewDateDialog dialog(nullptr, QDateTime(QDate(2003, 4, 1), QTime(9, 15, 42)));
    EXPECT_EQ(dialog.dateCell()->text(), "04012003");
    EXPECT_EQ(dialog.timeCell()->text(), "091500");
    EXPECT_EQ(dialog.stamp().value_or("none"), "20030401091500");

    // An impossible date makes stamp() empty, and the four-digit time "2359" still yields seconds
    // "00".
    dialog.dateCell()->setText("02302003"); // 30 February
    EXPECT_FALSE(dialog.stamp());
    dialog.dateCell()->setText("12312003");
    dialog.timeCell()->setText("2359");
    EXPECT_EQ(dialog.stamp().value_or("none"), "20031231235900");
}

TEST(NewColumnsDialog, TickingRainfallAndHumidityNamesThoseTwo) {
    NewColumnsDialog dialog;
    EXPECT_EQ(dialog.box(1)->text(), "Rainfall");
    EXPECT_EQ(dialog.box(2)->text(), "Humidity");
    // Box 2 is clicked before box 1, yet Rainfall comes first: names follow box order, not click
    // order.
    QTest::mouseClick(dialog.box(2), Qt::LeftButton);
    QTest::mouseClick(dialog.box(1), Qt::LeftButton);
    EXPECT_EQ(dialog.chosenNames(), (QStringList{"Rainfall", "Humidity"}));
    // The other boxes give the names the models read.
    for (int box : {0, 3, 4})
        dialog.box(box)->setChecked(true);
    EXPECT_EQ(dialog.chosenNames(),
              (QStringList{"Air Temp", "Rainfall", "Humidity", "Leaf wet", "Soil Temp"}));
}

TEST(Printing, EveryRowGoesToThePdfFile) {
    const std::string folder = freshScratchFolder("print");
    std::vector<tilma::archive::Stamp> stamps;
    for (int i = 0; i < 300; ++i)
        stamps.push_back(stampOf(2003, 4, 1 + i / 24, i % 24, 0));
    const std::string path =
        makeArchive(folder + "/PRINT.SMF", {"Air Temp"}, stamps, [](int i, int) { return i * 0.5; });
    ViewerWindow window;
    ASSERT_TRUE(window.openArchive(QString::fromStdString(path)));
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(folder + "/PRINT.pdf"));
    ASSERT_TRUE(window.printTo(printer));
    EXPECT_EQ(printer.docName(), "Tilma");
    const std::string pdf = fileBytes(folder + "/PRINT.pdf");
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    // 300 rows take several pages.
    EXPECT_NE(pdf.find("/Count "), std::string::npos);
    // A /Count entry exists, and the page count is not 1.
    EXPECT_EQ(pdf.find("/Count 1\n"), std::string::npos);
}

TEST(CommandLine, HelpOptionsAndTheFileName) {
    struct Case {
        std::vector<std::string> arguments;
        bool help;
        std::string unknown;
        std::string file;
    } cases[] = {
        {{}, false, "", ""},
        {{"--help"}, true, "", ""},
        {{"-h", "A.SMF"}, true, "", "A.SMF"},
        {{"--colour", "A.SMF"}, false, "--colour", "A.SMF"},
        {{"North", "Farm.SMF"}, false, "", "North Farm.SMF"},
        {{"--", "-odd.SMF"}, false, "", "-odd.SMF"},
    };
    for (const Case& c : cases) {
        const ViewerCommandLine line = parseCommandLine(c.arguments);
        EXPECT_EQ(line.help, c.help) << c.file;
        EXPECT_EQ(line.unknownOption, c.unknown) << c.file;
        EXPECT_EQ(line.file, c.file);
    }
}

TEST(Program, AnArchiveThatCannotBeShownIsSaidAndEndsWithCodeOne) {
    const std::string folder = freshScratchFolder("program");
    tilma::platform::ScriptedMessageBoxes boxes;
    // Queued before runViewer, this timer fires inside its event loop after 200 ms and closes the
    // window, which ends exec.
    QTimer::singleShot(200, [] { QApplication::closeAllWindows(); });
    ViewerCommandLine line;
    line.file = folder + "/MISSING.SMF";
    EXPECT_EQ(runViewer(line), kExitFileNotShown);
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_NE(boxes.texts()[0].find("does not exist"), std::string::npos) << boxes.texts()[0];

    // A file made by tenHours opens, so this run ends with kExitOk.
    line.file = tenHours(folder);
    QTimer::singleShot(200, [] { QApplication::closeAllWindows(); });
    EXPECT_EQ(runViewer(line), kExitOk);
}

TEST(Program, HelpAndUnknownOptions) {
    const std::string folder = freshScratchFolder("program-options");
    const auto run = [&](const std::string& arguments) {
        // Runs the built program as a separate process through the shell, with stdout and stderr
        // sent to files. A process that does not exit normally gives -1.
        const int status = std::system(
            (std::string(SMFSHOW_PROGRAM) + " " + arguments + " >" + folder + "/out 2>" + folder + "/err")
                .c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(run("--help"), 0);
    EXPECT_EQ(fileBytes(folder + "/out"), usageText());
    // An unknown option ends with code 2, with the usage text on stderr and nothing on stdout.
    EXPECT_EQ(run("--colour=red A.SMF"), 2);
    EXPECT_EQ(fileBytes(folder + "/out"), "");
    EXPECT_NE(fileBytes(folder + "/err").find(usageText()), std::string::npos);
}
