/*
 * Sets up the dialog tests: one QApplication, made on first use after the library's dialogs are
 * installed, and a farm and field for each test. Help pages are written below the help folder the
 * library reports.
 */
#include "dialog_fixture.h"
#include "dialog_entry.h"

#include "MODSVC32.h"
#include "test_files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace tilma::db::test {

void ensureApplication() {
    static QApplication* application = [] {
        // argc and argv are static because QApplication keeps references to them for its whole
        // life.
        static int argc = 1;
        static char name[] = "db_dialog_tests";
        static char* argv[] = {name, nullptr};
        ui::installDialogs();
        return new QApplication(argc, argv);
    }();
    (void)application;
}

void DialogTest::SetUp() {
    RegisterTest::SetUp();
    ensureApplication();
    field_ = addFarmAndField("Home", "North", "DLGMOD");
}

void DialogTest::writeHelpPage(const std::string& file, const std::string& text) const {
    char folder[1024] = {};
    TRH_GetTILMADir(TRH_DIR_HELP, folder, sizeof folder);
    const fs::path page = fs::path(folder) / file;
    fs::create_directories(page.parent_path());
    std::ofstream(page) << text;
}

} // namespace tilma::db::test
