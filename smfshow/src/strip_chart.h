#pragma once

#include "chart_data.h"

#include <QStringList>
#include <QWidget>

#include <span>

class QPainter;
class QScrollBar;

// The chart view: one strip per column, stacked from top to bottom, each the column's values over
// the records' times.
namespace tilma::smfshow {

// Draws one column's strip into `area`: its values over the times (minute counts), a frame, the
// column's name, the lowest and highest values at the left, day lines at midnight, and under the
// bottom strip (`isLast`) the dates. -9999 (no value) breaks the line. Rainfall is drawn as bars,
// being an amount per record.
void drawStrip(QPainter& painter, const QRectF& area, std::span<const double> values,
               std::span<const int> minutes, const QString& name, bool isLast);

// Where strip `index` of `count` lies in a chart box of `size`: 90 % of the width from 5 % in, and
// 85 % of its share of the height less 30 pixels, 8 pixels down.
QRectF stripArea(const QSize& size, int index, int count);

class ChartBox : public QWidget {
    Q_OBJECT
public:
    explicit ChartBox(QWidget* parent = nullptr);

    void setData(ChartData data, QStringList names);
    const ChartData& chartData() const { return data_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeScrollBar();

    ChartData data_;
    QStringList names_;
    QScrollBar* scrollBar_;
};

} // namespace tilma::smfshow
