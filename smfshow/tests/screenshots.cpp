// Pictures of the viewer for docs/: the table and the chart of an archive, drawn in real windows.
//
//   smfshow_screenshots ARCHIVE.SMF OUTPUT-FOLDER

#include "strip_chart.h"
#include "viewer_window.h"

#include "tilma/platform/qt_bridge.h"

#include <QApplication>
#include <QPixmap>
#include <QTableView>
#include <QTest>

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: smfshow_screenshots ARCHIVE.SMF OUTPUT-FOLDER\n";
        return 2;
    }
    QApplication application(argc, argv);
    tilma::platform::installQtMessageBoxHandler();
    tilma::smfshow::ViewerWindow window;
    window.resize(1280, 800);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window) || !window.openArchive(QString::fromLocal8Bit(argv[1])))
        return 1;
    const QString folder = QString::fromLocal8Bit(argv[2]);
    // A row open for editing, white among the locked grey rows.
    window.table()->selectRow(9);
    window.editSelectedRow();
    QTest::qWait(300);
    if (!window.grab().save(folder + "/smfshow-table.png"))
        return 1;
    window.showChart();
    QTest::qWait(300);
    if (!window.grab().save(folder + "/smfshow-chart.png"))
        return 1;
    return 0;
}
