#pragma once

#include "gui_test_support.h"

#include "tilma/host/host_state.h"
#include "tilma/host/ui/host_session.h"
#include "tilma/host/ui/main_window.h"
#include "tilma/platform/settings_file.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QMenu>

#include <memory>

namespace tilma::orchard::test {

// The host's main window over an orchard model's season (Season derives from OrchardSeason): started
// for the crop "Fruit", with a second field, "South Block", to choose from.
template <class Season> class OrchardWindow : public Season {
protected:
    void SetUp() override {
        Season::SetUp();
        host::test::prepareHostStart();
        platform::writeProfileString("TILMA.INI", "Defaults", "Crop", "Fruit");
        this->addFarmAndField("Orchard Farm", "South Block", this->stem());
        session_ = std::make_unique<host::ui::HostSession>();
        ASSERT_FALSE(session_->start(""));
        window_ = session_->window();
        afterStart();
    }
    void TearDown() override {
        session_.reset();
        Season::TearDown();
    }
    // What the test adds once the host has started (its own gauge routines, say).
    virtual void afterStart() {}

    // Chooses the model shown as `name` in the Models menu and picks the season's field; the model's
    // Run menu is then "ORVA" with the entries "Configure..." and "Orchard...".
    struct RunEntries {
        QAction* configure = nullptr;
        QAction* orchard = nullptr;
    };
    RunEntries chooseModel(const QString& name) {
        host::test::onModal("selectFieldDialog", [](QDialog* dialog) {
            auto* fields = dialog->findChild<QListWidget*>("fields");
            const auto found = fields->findItems("North Block", Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            fields->setCurrentItem(found[0]);
            host::test::clickOk(dialog);
        });
        host::test::chooseModel(window_, name);
        EXPECT_EQ(host::hostState().selection.fieldKey, this->field_);
        const QMenu* run = window_->menus().runMenu();
        EXPECT_EQ(run->title(), "ORVA");
        RunEntries entries;
        for (QAction* action : run->actions()) {
            if (action->text() == "Configure...")
                entries.configure = action;
            else if (action->text() == "Orchard...")
                entries.orchard = action;
        }
        EXPECT_TRUE(entries.configure && entries.orchard);
        return entries;
    }

    std::unique_ptr<host::ui::HostSession> session_;
    host::ui::MainWindow* window_ = nullptr;
};

} // namespace tilma::orchard::test
