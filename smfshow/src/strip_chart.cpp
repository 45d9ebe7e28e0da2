/*
 * Draws the chart. stripArea divides the widget's height among the columns, and drawStrip paints
 * one column's series into its rectangle on its own value scale. ChartBox holds the loaded
 * ChartData and names and paints one strip per column on each paint event. Within each strip, the
 * time axis runs from the first to the last minute count, so day lines fall at the same places in
 * every strip. The scroll bar is placed below the bottom strip's date labels whenever the data or
 * the size change.
 */
#include "strip_chart.h"

#include "tilma/archive/archive_file.h"
#include "tilma/archive/rain_amounts.h"

#include <QDate>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace tilma::smfshow {
namespace {

constexpr int kMinutesPerDay = 1440;
constexpr double kBottomMargin = 30; // below the strips: the dates and the scroll bar

const QColor kStripBackground(0xFA, 0xFA, 0xF5);
const QColor kFrame(0x80, 0x80, 0x80);
const QColor kDayLine(0xD8, 0xD8, 0xD8);
const QColor kLine(0x1F, 0x5F, 0xA8);
const QColor kBars(0x2E, 0x8B, 0x57);

// Missing markers and non-finite values are both left out of the scale and out of the drawing.
bool present(double value) {
    return value != archive::kMissingValue && std::isfinite(value);
}

QString dayLabel(int minutes) {
    // Minute counts run from 1980/01/01 with every fourth year a leap year, which holds until 2100.
    const QDate day = QDate(1980, 1, 1).addDays(minutes / kMinutesPerDay);
    return QLocale().toString(day, QStringLiteral("d MMM"));
}

} // namespace

// A box 1000 by 630 with 3 strips gives each a share of 200: strip 1 lies at x 50, y 218, and is
// 900 wide and 170 high.
QRectF stripArea(const QSize& size, int index, int count) {
    const double strip = (size.height() - kBottomMargin) / std::max(count, 1);
    return {0.05 * size.width(), (index + 0.05) * strip + 8, 0.9 * size.width(), 0.85 * strip};
}

void drawStrip(QPainter& painter, const QRectF& area, std::span<const double> values,
               std::span<const int> minutes, const QString& name, bool isLast) {
    painter.save();
    painter.setPen(kFrame);
    painter.setBrush(kStripBackground);
    painter.drawRect(area);
    const QFontMetricsF metrics(painter.font());

    const std::size_t count = std::min(values.size(), minutes.size());
    double low = 0, high = 0;
    bool any = false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!present(values[i]))
            continue;
        // The first present value seeds both bounds.
        low = any ? std::min(low, values[i]) : values[i];
        high = any ? std::max(high, values[i]) : values[i];
        any = true;
    }
    const bool amounts = archive::isAmountColumn(name.toStdString());
    // Amount bars grow up from zero, so zero must lie within the scale.
    if (amounts)
        low = std::min(low, 0.0);
    // A flat series, say all 5, gets the scale 5 to 6, so the division in y is never by zero.
    if (high - low < 1e-9)
        high = low + 1;
    const double first = count ? minutes.front() : 0;
    const double last = count ? minutes.back() : 1;
    // At least one minute, so a single record does not divide by zero.
    const double span = std::max(last - first, 1.0);
    const auto x = [&](double minute) {
        return area.left() + (minute - first) / span * area.width();
    };
    const auto y = [&](double value) {
        return area.bottom() - (value - low) / (high - low) * area.height();
    };

    // Midnights, and under the bottom strip the day they begin.
    const int firstDay = int(std::ceil(first / kMinutesPerDay));
    // firstDay is the first midnight at or after the first time: first 1500 gives day 2, minute
    // 2880. Labels are spaced by the width of a sample label plus 6 pixels.
    const double labelWidth = metrics.horizontalAdvance(QStringLiteral("30 Sep")) + 6;
    // Far to the left, so the first label never counts as running into another.
    double lastLabelEnd = -1e9;
    for (int day = firstDay; count && day * double(kMinutesPerDay) <= last; ++day) {
        const double at = x(day * double(kMinutesPerDay));
        painter.setPen(kDayLine);
        painter.drawLine(QPointF(at, area.top() + 1), QPointF(at, area.bottom() - 1));
        // Labels that would run into the one before are left out (many days in a narrow box).
        if (isLast && at - labelWidth / 2 > lastLabelEnd) {
            painter.setPen(Qt::black);
            painter.drawText(QRectF(at - labelWidth / 2, area.bottom() + 2, labelWidth, metrics.height()),
                             Qt::AlignHCenter | Qt::AlignTop, dayLabel(day * kMinutesPerDay));
            lastLabelEnd = at + labelWidth / 2;
        }
    }

    // Series drawing stays inside the frame's one-pixel border.
    painter.setClipRect(area.adjusted(1, 1, -1, -1));
    if (amounts) {
        // Each bar takes 80 % of an even share of the width, at least one pixel: 900 pixels over
        // 300 records give 2.4.
        const double width = std::max(1.0, area.width() / std::max<double>(count, 1) * 0.8);
        for (std::size_t i = 0; i < count; ++i)
            if (present(values[i]) && values[i] > 0)
                painter.fillRect(QRectF(x(minutes[i]) - width / 2, y(values[i]), width, y(0) - y(values[i])),
                                 kBars);
    } else {
        QPainterPath path;
        bool drawing = false;
        for (std::size_t i = 0; i < count; ++i) {
            // A missing value ends the current line; the next present value starts a new subpath
            // with moveTo.
            if (!present(values[i])) {
                drawing = false;
                continue;
            }
            const QPointF point(x(minutes[i]), y(values[i]));
            drawing ? path.lineTo(point) : path.moveTo(point);
            drawing = true;
        }
        painter.setRenderHint(QPainter::Antialiasing);
        painter.strokePath(path, QPen(kLine, 1.5));
    }
    painter.setClipping(false);

    // The name at the top left inside the strip, and the range beside the strip.
    painter.setPen(Qt::black);
    QFont bold = painter.font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.drawText(area.adjusted(6, 3, -6, -3), Qt::AlignLeft | Qt::AlignTop, name);
    // Back to a plain font of the same family and size for the range texts.
    painter.setFont(QFont(bold.family(), bold.pointSize()));
    const QRectF margin(0, area.top(), area.left() - 4, area.height());
    if (any) {
        painter.drawText(margin, Qt::AlignRight | Qt::AlignTop, QLocale().toString(high, 'g', 4));
        painter.drawText(margin, Qt::AlignRight | Qt::AlignBottom, QLocale().toString(low, 'g', 4));
    } else {
        // With no present value, the range is not shown and the strip says so instead.
        painter.drawText(area, Qt::AlignCenter, QObject::tr("No values in these days"));
    }
    // Undoes the pen, brush, font, clip and render hint set above.
    painter.restore();
}

ChartBox::ChartBox(QWidget* parent) : QWidget(parent), scrollBar_(new QScrollBar(Qt::Horizontal, this)) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    // The bar starts with an empty range and disabled.
    scrollBar_->setRange(0, 0);
    scrollBar_->setEnabled(false);
}

void ChartBox::setData(ChartData data, QStringList names) {
    data_ = std::move(data);
    names_ = std::move(names);
    // The strip count sets where the bottom strip ends, so the scroll bar moves with new data.
    placeScrollBar();
    update();
}

void ChartBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    const int count = int(data_.columns.size());
    // There is nothing to draw without record times, whatever the column count.
    if (data_.minutes.empty()) {
        painter.drawText(rect(), Qt::AlignCenter, tr("No records to chart"));
        return;
    }
    // Columns beyond the names get an empty name; only the bottom strip draws the dates.
    for (int i = 0; i < count; ++i)
        drawStrip(painter, stripArea(size(), i, count), data_.columns[std::size_t(i)], data_.minutes,
                  i < names_.size() ? names_[i] : QString(), i == count - 1);
}

void ChartBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeScrollBar();
}

void ChartBox::placeScrollBar() {
    // Under the last strip, as wide as the strips, below the dates.
    const QRectF last =
        stripArea(size(), std::max(int(data_.columns.size()) - 1, 0), int(data_.columns.size()));
    const int height = scrollBar_->sizeHint().height();
    // Below the bottom strip by one line of text plus 4 pixels, but never lower than the widget's
    // bottom edge allows.
    const int top = std::min(int(last.bottom()) + fontMetrics().height() + 4, this->height() - height);
    scrollBar_->setGeometry(int(last.left()), top, int(last.width()), height);
}

} // namespace tilma::smfshow
