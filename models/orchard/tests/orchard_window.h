#pragma once

#include "gui_test_support.h"

#include "tilma/host/host_state.h"
#include "tilma/host/ui/host_session.h"
#include "tilma/host/ui/main_window.h"
#include "tilma/host/ui/progress_window.h"
#include "tilma/platform/settings_file.h"

#include "MODSVC32_host.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QStringList>

#include <memory>

namespace tilma::orchard::test {

// The captions the progress window showed while a model ran, an empty one where it was not visible.
inline QStringList& gaugeCaptions() {
    static QStringList captions;
    return captions;
}
// The host's gauge routine that opens the progress window, noting its caption.
inline int noteGaugeCaption(const char* caption) {
    host::ui::ShowGauge(caption);
    const host::ui::ProgressWindow* window = host::ui::openProgressWindow();
    gaugeCaptions() << (window && window->isVisible() ? window->caption() : QString());
    return 1;
}

// The host's main window over an orchard model's season (Season derives from OrchardSeason): started
// for the crop "Fruit", with a second field, "South Block", to choose from, and the host's progress
// routines noting the captions of the progress window in gaugeCaptions().
template <class Season> class OrchardWindow : public Season {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Season::SetUp());
        ASSERT_NO_FATAL_FAILURE(host::test::prepareHostStart());
        platform::writeProfileString("TILMA.INI", "Defaults", "Crop", "Fruit");
        this->addFarmAndField("Orchard Farm", "South Block", this->stem());
        session_ = std::make_unique<host::ui::HostSession>();
        ASSERT_FALSE(session_->start(""));
        window_ = session_->window();
        gaugeCaptions().clear();
        TRH_RegisterGauge(noteGaugeCaption, host::ui::CloseGauge, host::ui::UpdateGauge,
                          host::ui::ResetGauge);
        afterStart();
    }
    void TearDown() override {
        session_.reset();
        Season::TearDown();
    }
    // What the test adds once the host has started (its own gauge routines, say).
    virtual void afterStart() {}

    // Chooses the model shown as `name` in the Models menu and picks the season's field; the model's
    // Run menu is then "ORVA" with the entries "Configure..." and "Orchard..." (both null when the
    // model could not be chosen).
    struct RunEntries {
        QAction* configure = nullptr;
        QAction* orchard = nullptr;
    };
    RunEntries chooseModel(const QString& name) {
        host::test::pickField("North Block");
        host::test::chooseModel(window_, name);
        if (::testing::Test::HasFatalFailure())
            return {};
        EXPECT_EQ(host::hostState().selection.fieldKey, this->field_);
        const QMenu* run = window_->menus().runMenu();
        EXPECT_EQ(run->title(), "ORVA");
        const RunEntries entries{host::test::menuEntry(run, "Configure..."),
                                 host::test::menuEntry(run, "Orchard...")};
        EXPECT_TRUE(entries.configure && entries.orchard);
        return entries;
    }

    std::unique_ptr<host::ui::HostSession> session_;
    host::ui::MainWindow* window_ = nullptr;
};

} // namespace tilma::orchard::test
