#pragma once

#include "tilma/outview/report_document.h"

namespace outview_test {

// A two-page report with every graph kind the viewer draws and every kind of annotation:
// page 1 a line graph over hourly dates linked to a line + bar graph below it, page 2 a stacked bar
// graph with row labels and a climb & hang graph over daily dates.
tilma::outview::CViewerDoc demoReport();

// The report the viewer's tests open: page 1 three graphs over the same hours whose x axes follow the
// first one's zoom, each with links; page 2 a table of daily readings; page 3 the two graphs of page 2
// of demoReport().
tilma::outview::CViewerDoc viewerDemoReport();

} // namespace outview_test
