/*
 * Tests the progress window driven by the model services' gauge calls to open, update, reset and
 * close it. SetUp shows an owner widget, makes it the main window and registers the window with
 * the services. TearDown closes any gauge and undoes both steps, so each test starts with no
 * window open. greenLength turns the drawn bar into a number: on a bar 300 pixels wide, 50 %
 * should colour 150 pixels.
 */
#include "gui_test_support.h"
#include "tilma/host/ui/progress_window.h"

#include "MODSVC32_host.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPointer>

#include <memory>

using namespace tilma::host::ui;

namespace {

// The number of bar pixels along the middle row that are green.
int greenLength(GaugeBar* bar) {
    // grab renders the widget into an image, so the test reads the drawn pixels without a screen
    // capture.
    const QImage image = bar->grab().toImage();
    const QRect area = bar->barRect();
    int green = 0;
    for (int x = area.left(); x <= area.right(); ++x)
        green += image.pixelColor(x, area.center().y()) == GaugeBar::kFilled ? 1 : 0;
    return green;
}

class ProgressWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        owner_ = std::make_unique<QWidget>();
        owner_->show();
        TRH_SetMainWindow(owner_.get());
        registerProgressWindow();
    }
    void TearDown() override {
        CloseGauge();
        unregisterProgressWindow();
        TRH_SetMainWindow(nullptr);
    }

    std::unique_ptr<QWidget> owner_;
};

} // namespace

TEST_F(ProgressWindowTest, ModelsDriveTheWindowThroughTheModelServices) {
    EXPECT_EQ(TRH_OpenModelGauge("Apple scab: 2004"), 1);
    ProgressWindow* window = openProgressWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "TILMA Process Bar");
    EXPECT_EQ(window->caption(), "Apple scab: 2004");
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    // While the gauge is open, the owner is disabled and only the progress window takes input.
    EXPECT_FALSE(owner_->isEnabled());
    EXPECT_TRUE(window->isEnabled());

    GaugeBar* bar = window->bar();
    const int width = bar->barRect().width();
    EXPECT_EQ(TRH_UpDateModelGauge(50), 1);
    // The expected length uses integer division: width * 50 / 100.
    EXPECT_EQ(greenLength(bar), width * 50 / 100);
    EXPECT_EQ(TRH_ResetModelGauge("Fireblight", 25), 1);
    EXPECT_EQ(window->caption(), "Fireblight");
    EXPECT_EQ(greenLength(bar), width * 25 / 100);

    EXPECT_EQ(TRH_CloseModelGauge(), 1);
    EXPECT_EQ(openProgressWindow(), nullptr);
    EXPECT_TRUE(owner_->isEnabled());
}

TEST_F(ProgressWindowTest, BarLengthsAtTheEdges) {
    ShowGauge("Edges");
    GaugeBar* bar = openProgressWindow()->bar();
    const int width = bar->barRect().width();
    enum Call { Update, Reset };
    // Each step makes a call and gives the length that should follow. Negative values give 0,
    // values over 100 give the full width, a smaller update after a full bar keeps it full, and a
    // reset can bring it back to 0.
    const struct {
        Call call;
        int percent;
        int green;
    } steps[] = {{Update, 0, 0},       {Update, -5, 0},      {Update, 1, width / 100},
                 {Update, 250, width}, {Update, 30, width}, // a smaller value leaves the bar drawn
                 {Reset, 0, 0},        {Update, 100, width}, {Reset, -20, 0}};
    for (const auto& step : steps) {
        if (step.call == Update)
            UpdateGauge(step.percent);
        else
            ResetGauge("Edges", step.percent);
        EXPECT_EQ(greenLength(bar), step.green) << step.percent;
    }
}

TEST_F(ProgressWindowTest, ClosingTheWindowOrShowingANewOneReplacesIt) {
    ShowGauge("First");
    QPointer<ProgressWindow> first = openProgressWindow();
    ShowGauge("Second");
    // The QPointer going null shows that the second ShowGauge destroyed the first window.
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(openProgressWindow(), nullptr);
    EXPECT_EQ(openProgressWindow()->caption(), "Second");
    openProgressWindow()->close(); // a close request destroys the window
    // close() only schedules deletion. Delivering the DeferredDelete events makes the window
    // actually go before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openProgressWindow(), nullptr);
    EXPECT_EQ(UpdateGauge(10), 1); // nothing open: nothing to draw
    CloseGauge();
    // CloseGauge with no window open still re-enables the owner.
    EXPECT_TRUE(owner_->isEnabled());
}
