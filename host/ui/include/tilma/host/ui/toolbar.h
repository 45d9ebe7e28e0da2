#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

// The toolbar of the main window: nine picture buttons, each sending a command, with a tip under
// the button when the mouse rests on it.
namespace tilma::host::ui {

// Button identities.
inline constexpr int kExitButton = 98;
inline constexpr int kRepositionButton = 97;
inline constexpr int kTransferButton = 76;
inline constexpr int kViewDataButton = 77;
inline constexpr int kModelConfigButton = 78;
inline constexpr int kRunButton = 99;
inline constexpr int kOutputButton = 79;
inline constexpr int kHelpButton = 75;
inline constexpr int kOverviewButton = 80;

// A button showing its cell of the toolbar strip: normal, pressed or disabled.
class PictureButton : public QAbstractButton {
public:
    PictureButton(int column, QWidget* parent);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int column_;
};

class HostToolbar : public QWidget {
public:
    // `send` receives each button's command.
    explicit HostToolbar(std::function<void(int command)> send, QWidget* parent = nullptr);

    PictureButton* button(int id) const;
    void setButtonEnabled(int id, bool enabled);
    // The tip shown now, or null.
    QLabel* shownTip() const;

    static inline constexpr int kTipDelayMilliseconds = 125;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showTip();
    void hideTip();

    std::vector<PictureButton*> buttons_;
    QTimer tipTimer_;
    QPointer<PictureButton> tipButton_;
    QLabel* tip_;
};

} // namespace tilma::host::ui
