// Column extremes of a graph output.

#include "tilma/outview/output.h"

#include <algorithm>
#include <cmath>

namespace tilma::outview {

void COutput::computeColumnExtremes() {
    // Without rows no column has values, so every column keeps the empty extremes.
    const std::size_t columnsWithValues = rowCount > 0 ? std::size_t(columnCount) : 0;
    columnMinimum.assign(std::size_t(std::max(columnCount, 0)), kEmptyColumnMinimum);
    columnMaximum.assign(std::size_t(std::max(columnCount, 0)), kEmptyColumnMaximum);
    // A value vector too short for the grid leaves all columns at the empty extremes instead of
    // reading past its end.
    if (values.size() < std::size_t(std::max(rowCount, 0)) * columnsWithValues)
        return;
    for (std::size_t c = 0; c < columnsWithValues; ++c) {
        double low = kEmptyColumnMinimum;
        double high = kEmptyColumnMaximum;
        bool any = false;
        for (int r = 0; r < rowCount; ++r) {
            const double v = value(r, int(c));
            // NaN is no value either: it would otherwise stick as an extreme.
            if (v == kMissingValue || v == kFallenValue || std::isnan(v))
                continue;
            // The first counted value seeds both extremes; a column with only missing, fallen or
            // NaN values keeps the empty constants.
            if (!any || v < low)
                low = v;
            if (!any || v > high)
                high = v;
            any = true;
        }
        columnMinimum[c] = low;
        columnMaximum[c] = high;
    }
}

bool COutput::extremesOutOfRange() const {
    if (columnMinimum.empty())
        return false;
    // Only the last column's extremes are tested, against ±1e10.
    return columnMinimum.back() < -1e10 || columnMaximum.back() > 1e10;
}

} // namespace tilma::outview
