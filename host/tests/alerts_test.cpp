// Alerts after a batch run that leaves the scab advice at "high", on a private session bus (the test
// runs under dbus-run-session) with a stand-in notification service and a stand-in mail command.
#include "../../models/scab/tests/season_fixture.h"
#include "gui_test_support.h"

#include "tilma/host/batch_run.h"
#include "tilma/host/host_state.h"
#include "tilma/host/scheduler.h"
#include "tilma/host/ui/desktop_notifier.h"

#include "MODSVC32.h"
#include "TILMADB32.h"

#include "tilma/platform/settings_file.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace tilma::host;

namespace {

class Alerts : public tilma::scab::test::ScabSeason {
protected:
    void SetUp() override {
        ScabSeason::SetUp();
        folder_ = std::string(std::getenv("TILMA_TEST_SCRATCH")) + "/alerts";
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        std::filesystem::remove(test::dir(TRH_DIR_HOME) + "/ALERTS.TXT"); // an earlier run's alerts
        tilma::platform::writeProfileString("TILMA.INI", "Alerts", "MailCommand", std::nullopt);
        tilma::platform::writeProfileString("TILMA.INI", "Alerts", "MailTo", std::nullopt);
        hostState().hooks.notify = ui::notifyDesktop;
        hostState().hooks.statusNote = [this](const std::string& note) {
            notes_.push_back(note);
        };
        // A sendmail-compatible stand-in: its arguments, then the message.
        mailer_ = folder_ + "/mailer";
        std::ofstream(mailer_) << "#!/bin/sh\n{ echo \"args: $*\"; cat; } >> \"" << folder_
                               << "/mail.txt\"\n";
        std::filesystem::permissions(mailer_, std::filesystem::perms::owner_all);
    }
    void TearDown() override {
        stopService();
        hostState().hooks.notify = nullptr;
        hostState().hooks.statusNote = nullptr;
        ScabSeason::TearDown();
    }

    // Starts the stand-in service and waits until it owns its name.
    void startService() {
        ASSERT_EQ(
            std::system(("'" NOTIFICATION_STANDIN "' '" + folder_ + "/notes.txt' >/dev/null 2>&1 &").c_str()),
            0);
        for (int i = 0; i < 100 && !serviceUp(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(serviceUp());
    }
    void stopService() {
        std::ofstream(folder_ + "/notes.txt.stop") << "";
        for (int i = 0; i < 100 && serviceUp(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::filesystem::remove(folder_ + "/notes.txt.stop");
    }
    static bool serviceUp() {
        QDBusConnection bus = QDBusConnection::sessionBus();
        return bus.isConnected() &&
               bus.interface()->isServiceRegistered("org.freedesktop.Notifications").value();
    }
    std::vector<std::string> lines(const std::string& name) const {
        std::ifstream in(folder_ + "/" + name);
        std::vector<std::string> read;
        for (std::string line; std::getline(in, line);)
            read.push_back(line);
        return read;
    }
    // A batch run of the configured season, with what it said on the error output.
    std::string runAndCapture() {
        testing::internal::CaptureStderr();
        const int code = run();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, kBatchRunOutputs) << errors_;
        return said;
    }

    std::string folder_, mailer_;
    std::vector<std::string> notes_;
};

} // namespace

TEST_F(Alerts, AHighCellNotifiesAndMailsOncePerPeriodAndFailuresAreSaidOnce) {
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "the test needs its private session bus";
    run(); // registers the questions
    ASSERT_NO_FATAL_FAILURE(configure());
    tilma::platform::writeProfileString("TILMA.INI", "Alerts", "MailCommand", mailer_ + " -oi");
    tilma::platform::writeProfileString("TILMA.INI", "Alerts", "MailTo", "grower@example.org");
    ASSERT_NO_FATAL_FAILURE(startService());

    EXPECT_EQ(runAndCapture(), "");
    const std::vector<std::string> notes = lines("notes.txt");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_TRUE(notes[0].starts_with("Scab high for North Block|1 leaf and 1 fruit scab infection periods"))
        << notes[0];
    const std::vector<std::string> mail = lines("mail.txt");
    ASSERT_GE(mail.size(), 4u);
    EXPECT_EQ(mail[0], "args: -oi grower@example.org");
    EXPECT_EQ(mail[1], "To: grower@example.org");
    EXPECT_EQ(mail[2], "Subject: TILMA: Scab high for North Block");

    // The same period again: no second alert.
    EXPECT_EQ(runAndCapture(), "");
    EXPECT_EQ(lines("notes.txt").size(), 1u);
    EXPECT_EQ(lines("mail.txt").size(), mail.size());

    // Without a notification service and with a mail command that fails, the alert is said once on the
    // error output and in the status line, and the run goes on.
    stopService();
    std::filesystem::remove(test::dir(TRH_DIR_HOME) + "/ALERTS.TXT");
    tilma::platform::writeProfileString("TILMA.INI", "Alerts", "MailCommand", "/bin/false");
    const std::string said = runAndCapture();
    EXPECT_EQ(said, "TILMA32: alert: Scab high for North Block: no notification service answered\n"
                    "TILMA32: alert: the mail command failed: it ended with code 1\n");
    EXPECT_EQ(notes_,
              (std::vector<std::string>{"alert: Scab high for North Block: no notification service answered",
                                        "alert: the mail command failed: it ended with code 1"}));
}

// A scheduled run (silent, from the scheduler's poll) that leaves the cell high notifies once.
TEST_F(Alerts, AScheduledRunThatLeavesTheCellHighNotifiesOnce) {
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "the test needs its private session bus";
    run(); // registers the questions
    ASSERT_NO_FATAL_FAILURE(configure());
    ASSERT_NO_FATAL_FAILURE(startService());
    std::string farm = sql("SELECT FARM_ID FROM Fields WHERE ID = " + field_);
    farm.pop_back();
    ASSERT_EQ(TDB_AddToSchedule("2026/01/01 06:00:00", "1", farm.c_str(), field_.c_str(), "Fruit", kRunAction,
                                "SCABMOD"),
              1);
    Scheduler scheduler;
    scheduler.computeNextDue();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(scheduler.poll());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    const std::vector<std::string> notes = lines("notes.txt");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_TRUE(notes[0].starts_with("Scab high for North Block|")) << notes[0];
}
