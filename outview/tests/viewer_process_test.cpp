// OUTVIEW32 as a program: printing and picture runs that end by themselves, and a second viewer
// handing its file to the first.

#include "demo_report.h"
#include "test_reports.h"

#include "instance_channel.h"
#include "main_frame.h"
#include "report_view.h"
#include "viewer_app.h"

#include "MODSVC32.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QProcess>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

using namespace outview_test;
using namespace tilma::outview::app;

namespace {

// Runs OUTVIEW32 and lets this process's own event loop run meanwhile (a viewer in this process may
// have to answer it). The exit code, or -1 when it did not end in time.
int runViewer(const QStringList& arguments, int timeoutMs = 30000) {
    QProcess viewer;
    viewer.setProgram(QString(TILMA_STAGE_DIR) + "/OUTVIEW32");
    viewer.setArguments(arguments);
    // No printer: printing writes a PDF file. A viewer name of its own keeps the user's viewer out.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("CUPS_SERVER", "/nonexistent/cups.sock");
    viewer.setProcessEnvironment(environment);
    viewer.start();
    if (!viewer.waitForStarted())
        return -1;
    QElapsedTimer clock;
    clock.start();
    while (viewer.state() != QProcess::NotRunning && clock.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        viewer.waitForFinished(20);
    }
    if (viewer.state() != QProcess::NotRunning) {
        viewer.kill();
        viewer.waitForFinished();
        return -1;
    }
    return viewer.exitStatus() == QProcess::NormalExit ? viewer.exitCode() : -1;
}

class ViewerProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("TILMA_VIEWER_INSTANCE",
                QByteArray("tilma-viewer-test-") + QByteArray::number(qint64(getpid())));
        ASSERT_TRUE(viewerDemoReport().save(report_));
    }

    std::string folder_ = freshScratchFolder("viewer-process");
    std::string report_ = folder_ + "/00000042.MPR";
};

} // namespace

TEST_F(ViewerProcessTest, APrintSuffixPrintsThatPageAndEnds) {
    // Page 2 holds the table: upright. Page 1 holds graphs: on its side.
    ASSERT_EQ(runViewer({QString::fromStdString(report_ + " P2")}), 0);
    const std::string table = fileBytes(folder_ + "/00000042-page2.pdf");
    ASSERT_FALSE(table.empty());
    EXPECT_NE(table.find("/MediaBox [0 0 595"), std::string::npos);
    ASSERT_EQ(runViewer({QString::fromStdString(report_ + " P1")}), 0);
    const std::string graphs = fileBytes(folder_ + "/00000042-page1.pdf");
    ASSERT_FALSE(graphs.empty());
    EXPECT_NE(graphs.find("/MediaBox [0 0 842"), std::string::npos);
    // The suffix only counts inside the file argument.
    EXPECT_EQ(runViewer({QString::fromStdString(folder_ + "/missing.MPR P2")}), 2);
}

// A page the report does not have, or a first output that is damaged, ends a print run with
// MPRRENDER's codes (3 and 2) instead of a blank page and 0.
TEST_F(ViewerProcessTest, APrintRunOfAPageThatCannotBePrintedFails) {
    EXPECT_EQ(runViewer({QString::fromStdString(report_ + " P9")}), 3);
    EXPECT_FALSE(std::filesystem::exists(folder_ + "/00000042-page9.pdf"));
    Bytes damaged;
    damaged.header(2).place(0, 0, 100, 100, 0, 301).graph(0, 1, 1, {1});
    tilma::test::writeBytes(folder_ + "/BAD.MPR", std::string(damaged.data.begin(), damaged.data.end()));
    EXPECT_EQ(runViewer({QString::fromStdString(folder_ + "/BAD.MPR P1")}), 2);
}

TEST_F(ViewerProcessTest, APictureSuffixWritesPagesWithoutTablesAndEnds) {
    char sites[1024];
    TRH_GetTILMADir(TRH_DIR_SITES, sites, sizeof sites);
    std::filesystem::remove_all(sites);
    ASSERT_EQ(runViewer({QString::fromStdString(report_ + " B")}), 0);
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(sites))
        written.push_back(entry.path().filename().string());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"PAGE0.SVG", "PAGE2.SVG"}));
    const std::string svg = fileBytes(std::string(sites) + "/PAGE0.SVG");
    EXPECT_NE(svg.find("width=\"800\""), std::string::npos);
    EXPECT_NE(svg.find("height=\"600\""), std::string::npos);
}

TEST_F(ViewerProcessTest, ASecondViewerHandsItsFileToTheFirst) {
    CViewerApp first;
    InstanceServer server;
    ASSERT_TRUE(server.listen());
    QObject::connect(&server, &InstanceServer::openRequested, &first, &CViewerApp::openHandedOver);
    first.start({});
    ASSERT_NE(first.openFile(report_), nullptr);

    const std::string second = folder_ + "/00000043.MPR";
    ASSERT_TRUE(viewerDemoReport().save(second));
    // Relative to the second viewer's own folder: the first one gets the whole path.
    const QString relative = QDir(QDir::currentPath()).relativeFilePath(QString::fromStdString(second));
    EXPECT_EQ(runViewer({"-x0", "-y0", "-w400", "-h300", relative}), 0);
    QCoreApplication::processEvents();
    ASSERT_NE(first.mainFrame()->findView(second), nullptr);
    EXPECT_EQ(first.mainFrame()->views().size(), 2);

    // The first file, recreated meanwhile, is read again when handed over once more.
    CViewerView* view = first.mainFrame()->findView(report_);
    QSignalSpy rereads(&view->report(), &OpenReport::reread);
    CViewerDoc changed = viewerDemoReport();
    changed.setHeaderText(1, "Other Farm");
    ASSERT_TRUE(changed.save(report_));
    EXPECT_EQ(runViewer({QString::fromStdString(report_)}), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(rereads.count(), 1);
    EXPECT_EQ(first.mainFrame()->views().size(), 2);
}

TEST_F(ViewerProcessTest, AHandedOverPrintRequestPrintsAndTheViewerStaysOpen) {
    CViewerApp first;
    InstanceServer server;
    ASSERT_TRUE(server.listen());
    QObject::connect(&server, &InstanceServer::openRequested, &first, &CViewerApp::openHandedOver);
    QSignalSpy exits(&first, &CViewerApp::exitRequested);
    first.start({});
    std::filesystem::remove(folder_ + "/00000042-page3.pdf");
    qputenv("CUPS_SERVER", "/nonexistent/cups.sock");
    EXPECT_EQ(runViewer({QString::fromStdString(report_ + " P3")}), 0);
    QCoreApplication::processEvents();
    qunsetenv("CUPS_SERVER");
    EXPECT_FALSE(fileBytes(folder_ + "/00000042-page3.pdf").empty());
    EXPECT_EQ(first.runMode(), kRunInteractive);
    EXPECT_EQ(exits.count(), 0);
}

// Each Home has a viewer of its own, in the user's runtime folder: a run of one Home never switches
// the viewer of another. Two spellings of one Home share it; without a runtime folder the name holds
// the user.
TEST(ViewerInstance, EachHomeHasItsOwnViewer) {
    const std::string scratch = freshScratchFolder("viewer-instance");
    for (const char* folder : {"/homeA", "/homeB", "/run"})
        std::filesystem::create_directories(scratch + folder);
    std::filesystem::create_directory_symlink(scratch + "/homeA", scratch + "/alsoA");
    const QString run = QString::fromStdString(scratch + "/run");
    const QString a = instanceServerName(QString::fromStdString(scratch + "/homeA"), run);
    const QString b = instanceServerName(QString::fromStdString(scratch + "/homeB"), run);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.startsWith(run + "/tilma-viewer-")) << a.toStdString();
    EXPECT_EQ(instanceServerName(QString::fromStdString(scratch + "/alsoA/"), run), a);
    const QString elsewhere = instanceServerName(QString::fromStdString(scratch + "/homeA"), "");
    EXPECT_FALSE(elsewhere.contains('/')) << elsewhere.toStdString();
    EXPECT_TRUE(elsewhere.contains("-" + QString::number(getuid()) + "-")) << elsewhere.toStdString();
    EXPECT_NE(elsewhere, instanceServerName(QString::fromStdString(scratch + "/homeB"), ""));

    // Two viewers of two Homes listen side by side (in a runtime folder of a usual, short path: a
    // socket's path holds at most 107 bytes).
    char shortRun[] = "/tmp/tilma-run-XXXXXX";
    ASSERT_NE(mkdtemp(shortRun), nullptr);
    QLocalServer first, second;
    EXPECT_TRUE(first.listen(instanceServerName(QString::fromStdString(scratch + "/homeA"), shortRun)));
    EXPECT_TRUE(second.listen(instanceServerName(QString::fromStdString(scratch + "/homeB"), shortRun)));
    first.close();
    second.close();
    std::filesystem::remove_all(shortRun);
}
