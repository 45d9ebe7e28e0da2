// Reading and showing a match file.

#include "pair_view.h"

#include "tilma/host/match_file.h"
#include "tilma/platform/qt_bridge.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <filesystem>
#include <fstream>

namespace tilma::tools {

// The error_code form of is_regular_file does not throw, and a folder or missing path gets the
// same message.
bool readMatchFile(const std::string& path, host::MatchTable& table, std::string& why) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        why = "The file " + path + " cannot be opened.";
        return false;
    }
    // A match file is one record: what follows it is not read.
    std::ifstream file(path, std::ios::binary);
    // At most kMatchFileSize bytes are read. For a shorter file gcount shrinks the buffer, so
    // parseMatchFile sees the real length and can reject it.
    std::string bytes(host::kMatchFileSize, '\0');
    file.read(bytes.data(), std::streamsize(bytes.size()));
    bytes.resize(std::size_t(file.gcount()));
    if (!host::parseMatchFile(bytes, table)) {
        why = "The file " + path + " is not a match file: it is too short or its pair count is damaged.";
        return false;
    }
    return true;
}

// The table widget is made with table.count rows and two columns before any item is set. It takes
// each item set into it.
PairWindow::PairWindow(const QString& path, const host::MatchTable& table, QWidget* parent)
    : QMainWindow(parent), pairs_(new QTableWidget(table.count, 2)) {
    setWindowTitle(tr("Column pairs - %1").arg(QFileInfo(path).fileName()));
    pairs_->setObjectName("pairs");
    pairs_->setHorizontalHeaderLabels({tr("Data Source Column"), tr("Archive Column")});
    pairs_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pairs_->setSelectionBehavior(QAbstractItemView::SelectRows);
    pairs_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    int leftOut = 0;
    // sourceNames and archiveNames are indexed up to table.count.
    for (int i = 0; i < table.count; ++i) {
        const std::string& source = table.sourceNames[std::size_t(i)];
        // Names are converted from code page 1252 to QString before being shown.
        auto* sourceItem = new QTableWidgetItem(platform::fromCp1252(source.c_str()));
        // An empty source name is replaced by a grey italic note and counted in leftOut, which
        // goes into the summary below.
        if (source.empty()) {
            // Transfers leave a pair without a data-source column out.
            sourceItem->setText(tr("(none: not transferred)"));
            sourceItem->setForeground(Qt::gray);
            QFont italic = sourceItem->font();
            italic.setItalic(true);
            sourceItem->setFont(italic);
            ++leftOut;
        }
        pairs_->setItem(i, 0, sourceItem);
        pairs_->setItem(
            i, 1, new QTableWidgetItem(platform::fromCp1252(table.archiveNames[std::size_t(i)].c_str())));
    }

    // The summary counts every pair and adds the left-out ones only when there are some: 3 pairs
    // with one empty source read "3 pairs, 1 left out of transfers".
    QString summary = table.count == 1 ? tr("1 pair") : tr("%1 pairs").arg(table.count);
    if (leftOut > 0)
        summary += tr(", %1 left out of transfers").arg(leftOut);
    // The heading shows the absolute path, selectable with the mouse so it can be copied.
    auto* heading = new QLabel(QFileInfo(path).absoluteFilePath());
    heading->setObjectName("file");
    heading->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* count = new QLabel(summary);
    count->setObjectName("summary");
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(heading);
    // A stretch factor of 1 gives the table all the extra height, so the two labels keep their
    // natural size.
    layout->addWidget(pairs_, 1);
    layout->addWidget(count);
    setCentralWidget(central);
    resize(520, 420);
}

} // namespace tilma::tools
