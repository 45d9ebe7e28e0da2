#pragma once

#include "tilma/reports/run_outputs.h"

#include "tilma/host/model_config.h"
#include "tilma/outview/report_document.h"

#include <string>
#include <utility>
#include <vector>

// Turning a run's data sets into a report document: each data set becomes a graph or a table placed
// as the model configuration says.
namespace tilma::reports {

// The five header texts of a report; the viewer's title reads
// "<crop>.<model> on <field> (<farm>) at <run time>". `modelId` (the plug-in's stem, no header text)
// says whose codes the outputs show, for their keys (code_keys.h).
struct ReportHeader {
    std::string field, farm, model, crop, runTime;
    std::string modelId;
};

// Cell flags of table cells written into "File" outputs: the fixed face, never clipped.
inline constexpr int kFileLineFlags = 0x100 | 0x400;

// The outputs a configuration knows are matched to data sets by name: the first output whose name is
// the data set's graph title (first among those not taken yet). Hidden outputs (show 0) are left out
// of the report. A data set that no output names gets a page of its own after the configured pages,
// the rectangle of its output record (the whole page when that is empty) and the type its data
// suggests (a table when its first line holds text that is no number, else a line graph).
//
// Graph values come from the data file's lines (comma-separated, one value per set, after the row
// label when the x style asks for labels); lines missing at the end and values that are no numbers,
// not finite or beyond +-1e10 become the missing value -99. Table rows are "text,code" pairs per
// column, the code being the cell's flags; a column without a stored width is as wide as its
// longest clipped text. "File" outputs (type 200) become one-column tables of the data file's lines.
// Rows are the data set's number of points. Attach masks follow the data sets that stay in the
// report. Counts, widths and texts are cut to what the report file holds; every cut is noted. Outputs
// that show codes get their keys (addCodeKey).
outview::CViewerDoc buildReport(const RunOutputs& run, const host::ModelConfig& config,
                                const ReportHeader& header, std::vector<std::string>& notes);

// One table row of a data file: the cell texts and flags of `columns` cells. A text holding commas
// keeps them as long as the codes after it can still be had; a text in double quotes is taken without
// them; missing cells are empty.
std::vector<std::pair<std::string, int>> parseTableRow(const std::string& line, int columns);

} // namespace tilma::reports
