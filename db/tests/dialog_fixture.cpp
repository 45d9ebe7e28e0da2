#include "dialog_fixture.h"

#include "MODSVC32.h"
#include "test_files.h"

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
    return tilma::test::fileLines(log_);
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
