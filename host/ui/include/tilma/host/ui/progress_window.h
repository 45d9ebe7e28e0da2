#pragma once

#include <QColor>
#include <QLabel>
#include <QWidget>

// The progress window models drive through the model services while they run: a caption line and a
// bar. It disables the main window while it is shown.
namespace tilma::host::ui {

// The bar: green from the left edge to the filled length, light grey after it, inside a 2-pixel inset.
class GaugeBar : public QWidget {
public:
    explicit GaugeBar(QWidget* parent = nullptr);

    static inline const QColor kFilled{0, 128, 0};
    static inline const QColor kEmpty{192, 192, 192};

    // The bar's length in pixels for a percentage: (width * min(p, 100)) / 100, truncated.
    int lengthFor(int percent) const;
    // Green from the left edge to the length of `percent`; nothing below 1 %.
    void fillTo(int percent);
    // Grey from the length of `percent` to the right edge.
    void clearFrom(int percent);
    int filledLength() const { return filled_; }
    QRect barRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int filled_ = 0;
};

class ProgressWindow : public QWidget {
public:
    explicit ProgressWindow(QWidget* owner);

    void setCaption(const QString& caption);
    QString caption() const { return caption_->text(); }
    GaugeBar* bar() const { return bar_; }

    // Centred across the screen, its centre a quarter of the screen's height from the top.
    void placeOnScreen();

private:
    QLabel* caption_;
    GaugeBar* bar_;
};

// The four routines the host registers with the model services. Each returns 1. Without a Qt
// application they do nothing.
int ShowGauge(const char* caption);
int UpdateGauge(int percent);
int ResetGauge(const char* caption, int percent);
int CloseGauge();

// The progress window that is open, or null.
ProgressWindow* openProgressWindow();

// Registers the four routines with the model services, and four nulls again.
void registerProgressWindow();
void unregisterProgressWindow();

} // namespace tilma::host::ui
