#include "gui_test_support.h"
#include "host_test_support.h"
#include "modal_dialogs.h"

#include "tilma/host/ui/main_window.h"

#include "MODSVC32.h"
#include "TILMADB32.h"

#include "tilma/platform/settings_file.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace tilma::host::test {

namespace {

// The application lives from before the first test to after the last, and ends before the program.
class QtApplication : public ::testing::Environment {
public:
    // QApplication keeps references to argc and argv, so both are members that live as long as
    // app_.
    void SetUp() override { app_ = std::make_unique<QApplication>(argc_, argv_); }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    // argv must point to writable chars; name_ holds the program name and argv_ ends with a null
    // pointer, as main's argv does.
    char name_[16] = "host_gui_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};
// Registering during static initialization makes gtest call SetUp before the first test and
// TearDown after the last; gtest takes ownership of the environment.
const auto* const qtApplication = ::testing::AddGlobalTestEnvironment(new QtApplication);

std::string viewerArguments() {
    // The scratch folder comes from TILMA_TEST_SCRATCH, which the test run must set.
    return std::string(std::getenv("TILMA_TEST_SCRATCH")) + "/viewer-arguments.txt";
}

} // namespace

void onModal(const QString& name, std::function<void(QDialog*)> act, std::source_location caller) {
    // Dialogs are matched by objectName, not by title; caller is passed on so that a dialog that
    // never opens is reported at the test's line.
    db::test::onModal([name](QDialog* dialog) { return dialog->objectName() == name; }, std::move(act),
                      caller);
}

void answerName(const QString& dialogName, const QString& text, std::source_location caller) {
    onModal(
        dialogName,
        [text](QDialog* dialog) {
            auto* edit = dialog->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr) << "no name to type";
            // Selecting all first makes the typed text replace any name the dialog proposed.
            edit->selectAll();
            QTest::keyClicks(edit, text);
            clickOk(dialog);
        },
        caller);
}

void pickField(const QString& name, std::source_location caller) {
    onModal(
        "selectFieldDialog",
        [name](QDialog* dialog) {
            auto* fields = dialog->findChild<QListWidget*>("fields");
            ASSERT_NE(fields, nullptr) << "no list of fields";
            const auto found = fields->findItems(name, Qt::MatchExactly);
            // Exactly one exact match is required, so a field name listed twice fails the test
            // rather than picking one of them.
            ASSERT_EQ(found.size(), 1) << name.toStdString();
            fields->setCurrentItem(found[0]);
            clickOk(dialog);
        },
        caller);
}

void pickInCombo(QComboBox* combo, const QString& text) {
    const int target = combo->findText(text);
    ASSERT_GE(target, 0) << text.toStdString();
    // Home goes to index 0, then one Down per step: a target of 2 is Home, Down, Down. The final
    // check catches a combo box that ignored the keys.
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < target; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_EQ(combo->currentIndex(), target);
}

void prepareHostStart() {
    // The last argument 1 overwrites any XDG_DATA_HOME already set.
    setenv("XDG_DATA_HOME", (std::string(std::getenv("TILMA_TEST_SCRATCH")) + "/xdg").c_str(), 1);
    for (const char* section : {"Position", "MaxPosition", "Defaults", "Last Fields"})
        platform::deleteProfileSection("TILMA.INI", section);
    for (const char* key : {"AutoCheckLoggers", "LastAutoCheckLoggers"})
        platform::writeProfileString("TILMA.INI", "TILMA", key, std::nullopt);
    // The test model is attached to the class "Fruit" so that the Models menu for that crop lists
    // it.
    ASSERT_EQ(TDB_AttachClassToModel("TESTMOD", "Fruit"), 1);
}

void prepareFruitHostStart() {
    ASSERT_NO_FATAL_FAILURE(prepareHostStart());
    // This runs after prepareHostStart, which deleted [Defaults], so the crop written here
    // survives.
    platform::writeProfileString("TILMA.INI", "Defaults", "Crop", "Fruit");
}

void choose(ui::MainWindow* window, int command) {
    QAction* item = window->menus().action(command);
    ASSERT_NE(item, nullptr) << command;
    // The enabled check comes first because triggering a disabled QAction does nothing, which
    // would hide the failure.
    ASSERT_TRUE(item->isEnabled()) << command;
    item->trigger();
}

QAction* menuEntry(const QMenu* menu, const QString& text) {
    // Text is compared exactly, mnemonic ampersands included, e.g. "&Run".
    for (QAction* item : menu->actions())
        if (item->text() == text)
            return item;
    return nullptr;
}

void chooseModel(ui::MainWindow* window, const QString& name) {
    QAction* item = menuEntry(window->menus().modelsMenu(), name);
    ASSERT_NE(item, nullptr) << "no model " << name.toStdString();
    item->trigger();
}

void clickOk(QDialog* dialog) {
    // The dialog must have a QDialogButtonBox with an Ok button.
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

void clickNamed(QDialog* dialog, const char* name) {
    dialog->findChild<QPushButton*>(name)->click();
}

void installCompilerAndViewer() {
    const std::string outputs = dir(TRH_DIR_OUTPUTS);
    fs::create_directories(outputs);
    tilma::test::installFile(CHARTBOOK32_PROGRAM, outputs + "/CHARTBOOK32");
    fs::remove(viewerArguments());
    const std::string viewer = dir(TRH_DIR_HOME) + "/OUTVIEW32";
    // The script writes one argument per line to a .tmp file and then renames it, so the arguments
    // file only appears once it is complete.
    std::ofstream(viewer) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" << viewerArguments()
                          << ".tmp' && mv '" << viewerArguments() << ".tmp' '" << viewerArguments() << "'\n";
    // owner_all gives the owner read, write and execute rights, so the script can be started as a
    // program.
    fs::permissions(viewer, fs::perms::owner_all);
}

std::vector<std::string> startedViewer() {
    // This waits up to 200 × 25 ms = 5 s for the file, handling Qt events between the checks.
    for (int i = 0; i < 200 && !fs::exists(viewerArguments()); ++i)
        settle(25);
    return fileLines(viewerArguments());
}

void settle(int milliseconds) {
    QTest::qWait(milliseconds);
}

} // namespace tilma::host::test
