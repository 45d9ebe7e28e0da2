/*
 * Lays out every record as rows of text on printer pages. Column widths are measured once from
 * sample texts, in the printer's own units. Each page then gets a title line, the column heads
 * with a rule under them, and as many records as fit. The caller's progress callback is asked
 * after each page whether to go on.
 */
#include "table_printing.h"

#include "archive_table_model.h"

#include <QFileInfo>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace tilma::smfshow {

bool printTable(QPrinter& printer, const ArchiveRecords& records, const QStringList& names,
                const std::function<bool(int percent)>& progress) {
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    QFont font(QStringLiteral("Sans Serif"), 9);
    painter.setFont(font);
    // Measured against the printer, so widths and heights are in its device units.
    const QFontMetricsF metrics(painter.font(), &printer);
    const QRectF page(0, 0, printer.width(), printer.height());
    const double line = metrics.height() * 1.3;
    const double pad = metrics.horizontalAdvance(QLatin1Char('0'));

    // The stamp column fits a full date and time; each value column fits the wider of its name and
    // the widest value text.
    std::vector<double> widths{metrics.horizontalAdvance(QStringLiteral("0000/00/00 00:00:00")) + 2 * pad};
    for (const QString& name : names)
        widths.push_back(std::max(metrics.horizontalAdvance(name),
                                  metrics.horizontalAdvance(QStringLiteral("-9999999.99"))) +
                         2 * pad);
    const long long count = records.count();
    // Three lines are kept for the title and the heads: a page 1000 high with lines of 20 holds 47
    // rows, and always at least one.
    const int rowsPerPage = std::max(1, int((page.height() - 3 * line) / line));
    // Rounded up, and one page even without records, so the heads still print.
    const long long pages = std::max<long long>(1, (count + rowsPerPage - 1) / rowsPerPage);
    const QString file = QFileInfo(QString::fromStdString(records.path())).fileName();

    for (long long p = 0; p < pages; ++p) {
        // Each page but the first needs a new page first.
        if (p > 0 && !printer.newPage())
            return false;
        painter.drawText(QRectF(0, 0, page.width(), line), Qt::AlignLeft | Qt::AlignVCenter, file);
        painter.drawText(QRectF(0, 0, page.width(), line), Qt::AlignRight | Qt::AlignVCenter,
                         QObject::tr("Page %1 of %2").arg(p + 1).arg(pages));
        double x = 0;
        const double headTop = 1.5 * line;
        for (std::size_t c = 0; c < widths.size(); ++c) {
            const QString title = c == 0 ? QObject::tr("Date and Time") : names[int(c) - 1];
            painter.drawText(QRectF(x + pad, headTop, widths[c] - 2 * pad, line),
                             (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, title);
            x += widths[c];
        }
        painter.drawLine(QPointF(0, headTop + line), QPointF(std::min(x, page.width()), headTop + line));

        archive::Stamp stamp;
        std::span<const double> values;
        for (int r = 0; r < rowsPerPage; ++r) {
            const long long position = p * rowsPerPage + r;
            // A record that cannot be read ends that page early; the next page goes on from its
            // own first position.
            if (position >= count || !records.record(position, stamp, values))
                break;
            const double top = headTop + line * (r + 1);
            x = 0;
            painter.drawText(QRectF(x + pad, top, widths[0] - 2 * pad, line),
                             Qt::AlignLeft | Qt::AlignVCenter,
                             QString::fromStdString(displayedStamp(archive::stampText(stamp))));
            x += widths[0];
            for (std::size_t c = 0; c < values.size(); ++c) {
                painter.drawText(QRectF(x + pad, top, widths[c + 1] - 2 * pad, line),
                                 Qt::AlignRight | Qt::AlignVCenter, ArchiveTableModel::valueText(values[c]));
                x += widths[c + 1];
            }
        }
        // After page 2 of 5 the callback hears 40; a false answer aborts the print job.
        if (progress && !progress(int((p + 1) * 100 / pages))) {
            printer.abort();
            return false;
        }
    }
    return painter.end();
}

} // namespace tilma::smfshow
