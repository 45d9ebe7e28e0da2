/*
 * Saves the demo report to a scratch folder, runs the staged MPRRENDER program on it as a shell
 * command and checks both its exit status and the files it writes. Raster output is opened with
 * QImage and probed for the graphs' colours, while SVG and PDF output is only checked by its first
 * bytes. The second test maps wrong input to exit codes: 2 for the command line, 1 for the report,
 * 3 for the page or output file.
 */
#include "demo_report.h"
#include "test_reports.h"

#include "tilma/outview/page_export.h"

#include <QImage>

#include <gtest/gtest.h>

#include <fstream>
#include <sys/wait.h>

using namespace outview_test;

namespace {

// Standard error is discarded; a renderer that does not exit normally (for example, killed by a
// signal) gives -1, which matches none of the expected codes.
int runRenderer(const std::string& arguments) {
    const std::string command = std::string(TILMA_STAGE_DIR) + "/MPRRENDER " + arguments + " 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads at most n bytes and shrinks the string to what was actually read, so a short or missing
// file gives a shorter or empty string.
std::string head(const std::string& path, std::size_t n) {
    std::ifstream file(path, std::ios::binary);
    std::string text(n, '\0');
    file.read(text.data(), std::streamsize(n));
    text.resize(std::size_t(file.gcount()));
    return text;
}

// True when some pixel of the rectangle has the colour.
bool hasColour(const QImage& image, const QRect& area, const QColor& colour) {
    // Both edges are inclusive, because QRect's bottom() and right() are top + height - 1 and left
    // + width - 1.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

} // namespace

TEST(PageRenderer, DrawsEveryPageOfTheDemoReport) {
    const std::string dir = freshScratchFolder("render");
    const std::string report = dir + "/demo_report.MPR";
    ASSERT_TRUE(demoReport().save(report));

    // Without --size the page is drawn at 800 x 600 pixels.
    ASSERT_EQ(runRenderer(report + " --out " + dir + "/page1.png"), 0);
    ASSERT_EQ(
        runRenderer(report + " --page 2 --size 1200x900 --grid lines --axis box --out " + dir + "/page2.PNG"),
        0);
    ASSERT_EQ(runRenderer(report + " --page 2 --out " + dir + "/page2.svg"), 0);
    ASSERT_EQ(runRenderer(report + " --page 1 --font 0 --out " + dir + "/page1.pdf"), 0);

    const QImage first(QString::fromStdString(dir + "/page1.png"));
    ASSERT_EQ(first.size(), QSize(800, 600));
    // The red temperature line in the upper graph, the blue rain bars in the lower one.
    EXPECT_TRUE(hasColour(first, QRect(100, 40, 650, 250), QColor(0xC0, 0, 0)));
    EXPECT_TRUE(hasColour(first, QRect(100, 350, 650, 200), QColor(0, 0x60, 0xC0)));
    const QImage second(QString::fromStdString(dir + "/page2.PNG"));
    ASSERT_EQ(second.size(), QSize(1200, 900));
    EXPECT_TRUE(hasColour(second, QRect(100, 100, 450, 700), QColor(0, 0, 0x80))); // stacked bars
    EXPECT_TRUE(hasColour(second, QRect(700, 100, 450, 700), QColor(0, 0xA0, 0))); // hanging bars
    EXPECT_NE(head(dir + "/page2.svg", 200).find("<svg"), std::string::npos);
    EXPECT_EQ(head(dir + "/page1.pdf", 5), "%PDF-");
}

TEST(PageRenderer, ReportsWhatItCannotDo) {
    const std::string dir = freshScratchFolder("render-errors");
    const std::string report = dir + "/R.MPR";
    ASSERT_TRUE(demoReport().save(report));
    // A wrong command line: 2, as every program of the suite answers one.
    EXPECT_EQ(runRenderer(""), 2);
    EXPECT_EQ(runRenderer(report), 2);
    EXPECT_EQ(runRenderer(report + " --out x.png --page 0"), 2);
    EXPECT_EQ(runRenderer(report + " --out x.png --size 10x10"), 2);
    // A report that is missing or unreadable exits with 1.
    EXPECT_EQ(runRenderer(dir + "/missing.MPR --out " + dir + "/x.png"), 1);
    // A one-byte file stands for a damaged report.
    std::ofstream(dir + "/damaged.MPR") << "\x01";
    EXPECT_EQ(runRenderer(dir + "/damaged.MPR --out " + dir + "/x.png"), 1);
    // The demo report has only two pages, so page 3 fails with 3, as do an unsupported format and
    // an unwritable folder.
    EXPECT_EQ(runRenderer(report + " --page 3 --out " + dir + "/x.png"), 3);
    EXPECT_EQ(runRenderer(report + " --out " + dir + "/x.gif"), 3);
    EXPECT_EQ(runRenderer(report + " --out " + dir + "/no/such/folder/x.png"), 3);
}
