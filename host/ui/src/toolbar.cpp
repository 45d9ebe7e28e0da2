// The main window's toolbar.

#include "tilma/host/ui/toolbar.h"

#include "tilma/host/ui/commands.h"
#include "tilma/host/ui/pictures.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

namespace tilma::host::ui {

namespace {

// `id` becomes the button's object name, which button() looks up later. `column` picks the
// button's picture from the strip, so it need not follow the display order: Overview uses column 8
// but is shown before Help, which uses column 7. `command` is the value passed to `send` on a
// click.
struct ToolbarEntry {
    int id;
    const char* tip;
    int column; // the button's column in the toolbar strip
    int command;
};

// In the order the toolbar shows them.
constexpr ToolbarEntry kButtons[] = {
    {kExitButton, "Exit", 0, command::kExit},
    {kRepositionButton, "Reposition", 1, command::kReposition},
    {kTransferButton, "Transfer", 2, command::kToolbarTransfer},
    {kViewDataButton, "View Data", 3, command::kViewData},
    {kModelConfigButton, "Model Config", 4, command::kModelConfiguration},
    {kRunButton, "Run", 5, command::kRun},
    {kOutputButton, "Output", 6, command::kOutput},
    {kOverviewButton, "Overview", 8, command::kOverview},
    {kHelpButton, "Help", 7, command::kHostHelp},
};

} // namespace

// A fixed cell-sized button that never takes keyboard focus.
PictureButton::PictureButton(int column, QWidget* parent) : QAbstractButton(parent), column_(column) {
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(sizeHint());
}

QSize PictureButton::sizeHint() const {
    return {kToolbarCell, kToolbarCell};
}

void PictureButton::paintEvent(QPaintEvent*) {
    // Disabled takes priority over pressed, so a disabled button never shows the pressed picture.
    const ButtonFace face = !isEnabled() ? ButtonFace::Disabled
                            : isDown()   ? ButtonFace::Pressed
                                         : ButtonFace::Normal;
    QPainter painter(this);
    painter.drawPixmap(0, 0, toolbarCell(column_, face));
}

HostToolbar::HostToolbar(std::function<void(int)> send, QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 2);
    layout->setSpacing(2);
    for (const ToolbarEntry& entry : kButtons) {
        auto* button = new PictureButton(entry.column, this);
        // Storing the id as the object name is what lets button() find the button again through
        // toInt().
        button->setObjectName(QString::number(entry.id));
        button->setProperty("tip", QString::fromLatin1(entry.tip));
        button->setAccessibleName(QString::fromLatin1(entry.tip));
        // The toolbar's eventFilter drives its own delayed tooltip from this button's enter,
        // leave, press and hide events.
        button->installEventFilter(this);
        // Both send and the command are captured by value, so each button sends its own command.
        connect(button, &QAbstractButton::clicked, this, [send, command = entry.command] { send(command); });
        layout->addWidget(button);
        buttons_.push_back(button);
    }
    layout->addStretch(1);

    // The tip is a parentless top-level tooltip window, so nothing deletes it with the toolbar;
    // the destroyed connection below does that.
    tip_ = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    tip_->setObjectName("toolbarTip");
    tip_->setStyleSheet("background: rgb(255, 255, 0); color: black; font-family: Arial, sans-serif; "
                        "font-size: 14px; padding: 1px 3px 1px 3px;");
    tipTimer_.setSingleShot(true);
    tipTimer_.setInterval(kTipDelayMilliseconds);
    connect(&tipTimer_, &QTimer::timeout, this, &HostToolbar::showTip);
    connect(this, &QObject::destroyed, tip_, [tip = tip_] { delete tip; });
    // The tip goes when the program loses the focus.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            hideTip();
    });
}

// Linear search by id; gives nullptr for an unknown id, which setButtonEnabled then ignores.
PictureButton* HostToolbar::button(int id) const {
    for (PictureButton* button : buttons_)
        if (button->objectName().toInt() == id)
            return button;
    return nullptr;
}

void HostToolbar::setButtonEnabled(int id, bool enabled) {
    if (PictureButton* b = button(id))
        b->setEnabled(enabled);
}

QLabel* HostToolbar::shownTip() const {
    return tip_->isVisible() ? tip_ : nullptr;
}

// On entering a button, any visible tip is hidden and the delay starts again for that button.
// Leaving it, pressing it or hiding it cancels both the tip and the pending timer. The event is
// always passed on to the base filter, so the buttons still receive it.
bool HostToolbar::eventFilter(QObject* watched, QEvent* event) {
    auto* button = dynamic_cast<PictureButton*>(watched);
    if (button) {
        switch (event->type()) {
        case QEvent::Enter:
            hideTip();
            tipButton_ = button;
            tipTimer_.start();
            break;
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
        case QEvent::Hide:
            hideTip();
            tipButton_.clear();
            tipTimer_.stop();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Runs once kTipDelayMilliseconds have passed since the last Enter.
void HostToolbar::showTip() {
    // The tip only shows when the mouse is still over the button it rested on.
    if (!tipButton_ || !tipButton_->underMouse() || !tipButton_->isVisible())
        return;
    tip_->setText(tipButton_->property("tip").toString());
    // The label is sized to its text before it is moved, so it appears under the button's
    // bottom-left corner at its final size.
    tip_->adjustSize();
    tip_->move(tipButton_->mapToGlobal(QPoint(0, tipButton_->height())));
    tip_->show();
}

void HostToolbar::hideTip() {
    tip_->hide();
}

} // namespace tilma::host::ui
