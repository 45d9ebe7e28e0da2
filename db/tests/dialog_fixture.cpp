#include "dialog_fixture.h"

#include "MODSVC32.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace tilma::db::test {

void ensureApplication() {
    static QApplication* application = [] {
        static int argc = 1;
        static char name[] = "db_dialog_tests";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    (void)application;
}

void typeInto(QAbstractItemView* view, const QModelIndex& index, const QString& text, Qt::Key endKey) {
    view->setCurrentIndex(index);
    view->edit(index);
    QWidget* editor = view->indexWidget(index);
    ASSERT_NE(editor, nullptr) << "no editor for the cell";
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->clear();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, endKey);
    QCoreApplication::processEvents(); // Return commits from the event loop
}

void pickDate(QAbstractItemView* view, const QModelIndex& index, const QDate& date) {
    // A double click as the window system delivers it: a click, then the double click.
    const QPoint centre = view->visualRect(index).center();
    view->clearSelection();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
    // Calendars closed before are deleted only when control returns to the event loop.
    QCalendarWidget* calendar = nullptr;
    for (auto* shown : view->findChildren<QCalendarWidget*>("answerCalendar"))
        if (shown->isVisible())
            calendar = shown;
    ASSERT_NE(calendar, nullptr) << "no calendar";
    calendar->setSelectedDate(date);
    QTest::keyClick(calendar->findChild<QTableView*>(), Qt::Key_Return);
}

void clickCell(QAbstractItemView* view, const QModelIndex& index) {
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

void DialogTest::SetUp() {
    RegisterTest::SetUp();
    ensureApplication();
    const std::string home = std::getenv("TILMA_HOME");
    fs::create_directories(home + "/MODELS");
    fs::copy_file(DIALOG_TEST_MODEL, home + "/MODELS/DLGMOD.DLL", fs::copy_options::overwrite_existing);
    log_ = register_.folder + "/model.log";
    setenv("DLGTEST_LOG", log_.c_str(), 1);
    for (const char* name : {"DLGTEST_STATES", "DLGTEST_REWRITE", "DLGTEST_REFUSE"})
        unsetenv(name);
    field_ = addFarmAndField("Home", "North", "DLGMOD");
}

void DialogTest::TearDown() {
    unsetenv("DLGTEST_LOG");
    RegisterTest::TearDown();
}

std::vector<std::string> DialogTest::modelCalls() const {
    std::vector<std::string> calls;
    std::ifstream in(log_);
    for (std::string line; std::getline(in, line);)
        calls.push_back(line);
    return calls;
}

std::string DialogTest::firstCall(const std::string& prefix) const {
    for (const std::string& call : modelCalls())
        if (call.rfind(prefix, 0) == 0)
            return call;
    return {};
}

void DialogTest::writeHelpPage(const std::string& file, const std::string& text) const {
    char folder[1024] = {};
    TRH_GetTILMADir(TRH_DIR_HELP, folder, sizeof folder);
    const fs::path page = fs::path(folder) / file;
    fs::create_directories(page.parent_path());
    std::ofstream(page) << text;
}

} // namespace tilma::db::test
