#pragma once

#include <QColor>
#include <QLine>
#include <QWidget>

// The red link of the column-matching dialog: a thick line over the whole dialog from the point where
// the user chose a data-source column to the mouse, while the column waits for its archive column;
// and, when asked for, a thin line between the two columns of each pair.
namespace tilma::host::ui {

class MatchLink : public QWidget {
public:
    static constexpr int kWidth = 6;
    static inline const QColor kColour{255, 0, 0};

    // Lies over `window`, follows its size and lets every mouse event through to what lies below.
    explicit MatchLink(QWidget* window);
    ~MatchLink() override;
    MatchLink(const MatchLink&) = delete;
    MatchLink& operator=(const MatchLink&) = delete;

    // Draws the link from `from` (in the window's coordinates) and from now on to wherever the mouse
    // moves inside the window.
    void start(QPoint from);
    // Takes the link away.
    void stop();
    bool isActive() const { return active_; }
    // The link as drawn, in the window's coordinates.
    QLine line() const { return line_; }
    // The lines between the pairs, in the window's coordinates (none: no lines).
    void setPairLines(const QList<QLine>& lines);
    const QList<QLine>& pairLines() const { return pairs_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* window_;
    QLine line_;
    QList<QLine> pairs_;
    bool active_ = false;
};

} // namespace tilma::host::ui
