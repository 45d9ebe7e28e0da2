// Pictures of TABLEBROWSE32 and PAIRVIEW for docs/, over the register the data source names and a
// match file; scripts/tool-screenshots prepares both and runs this on a virtual display.
//
//   tools_screenshots OUTPUT_FOLDER MATCH_FILE

#include "pair_view.h"
#include "register_tables.h"
#include "table_browser.h"

#include "tilma/platform/qt_bridge.h"

#include <QApplication>
#include <QTest>

#include <iostream>

namespace {

bool save(QWidget& window, const QString& path) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    QTest::qWait(200);
    return window.grab().save(path);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: tools_screenshots OUTPUT_FOLDER MATCH_FILE\n";
        return 2;
    }
    QApplication application(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!tilma::tools::connectToRegister())
        return 1;
    bool ok = true;
    {
        tilma::tools::TableBrowser browser("Fields");
        browser.setFilter("Orchard");
        browser.resize(960, 360);
        ok = save(browser, folder + "/first-hour-database.png") && ok;
    }
    tilma::tools::disconnectFromRegister();

    tilma::host::MatchTable table;
    std::string why;
    if (!tilma::tools::readMatchFile(argv[2], table, why)) {
        std::cerr << why << "\n";
        return 1;
    }
    tilma::tools::PairWindow pairs(QString::fromLocal8Bit(argv[2]), table);
    ok = save(pairs, folder + "/pairview.png") && ok;
    return ok ? 0 : 1;
}
