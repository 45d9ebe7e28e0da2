#pragma once

#include "tilma/outview/report_document.h"

namespace outview_test {

// A two-page report with every graph kind the viewer draws and every kind of annotation:
// page 1 a line graph over hourly dates linked to a line + bar graph below it, page 2 a stacked bar
// graph with row labels and a climb & hang graph over daily dates.
tilma::outview::CViewerDoc demoReport();

} // namespace outview_test
