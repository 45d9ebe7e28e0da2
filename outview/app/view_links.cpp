// The links list of a view: the selected output's link labels, and running the one chosen.

#include "report_view.h"
#include "viewer_app.h"

#include "MODSVC32.h"
#include "tilma/platform/qt_bridge.h"

#include <QListWidget>

namespace tilma::outview::app {

namespace {

constexpr int kListWidth = 200;
constexpr int kListHeight = 100;

} // namespace

// Any list already open is removed first, so at most one exists at a time. Rows follow the
// selected output's link labels in order, so a row number picks the same entry in linkTarget. With
// no valid selection the list opens empty.
void CViewerView::openLinksList(QPoint at) {
    removeLinksList();
    links_ = new QListWidget(this);
    links_->setGeometry(at.x(), at.y(), kListWidth, kListHeight);
    links_->setFrameShape(QFrame::Box);
    links_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    if (valid(selected_))
        for (const std::string& label : linkLabels(painters_.painter(selected_).output()->links))
            links_->addItem(platform::fromCp1252(QByteArray::fromStdString(label)));
    connect(links_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { runLinkEntry(links_->row(item)); });
    links_->show();
    links_->setFocus();
}

void CViewerView::removeLinksList() {
    if (!links_)
        return;
    links_->hide();
    // deleteLater instead of delete: this runs from inside the list's own itemDoubleClicked
    // handler, and the widget must outlive that signal.
    links_->deleteLater();
    links_ = nullptr;
}

// The target is read before the list is removed. With no valid selection it is empty and still
// goes to linkActionFor.
void CViewerView::runLinkEntry(int entry) {
    const std::string target =
        valid(selected_) ? linkTarget(painters_.painter(selected_).output()->links, entry) : "";
    removeLinksList();
    app_.runLink(linkActionFor(target, CViewerApp::directory(TRH_DIR_HOME)));
}

} // namespace tilma::outview::app
