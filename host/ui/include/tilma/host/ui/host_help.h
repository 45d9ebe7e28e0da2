#pragma once

#include <string>

class QWidget;

// The host's help: folders of HTML pages in the Help folder, shown in the help window.
namespace tilma::host::ui {

// Help topics the host uses.
namespace topic {
inline constexpr int kIndex = 0;
inline constexpr int kReportMedium = 1;
inline constexpr int kSetupModels = 10;
inline constexpr int kSetupDataSources = 12;
inline constexpr int kArchiveMissing = 13; // also Setup Fields
inline constexpr int kFieldSelection = 14;
inline constexpr int kSetupFarms = 15;
inline constexpr int kNoArchiveData = 16;
inline constexpr int kMatchColumns = 16; // the same page tells how to match columns
inline constexpr int kDataTransfer = 22; // also Setup Met Data Archives
inline constexpr int kAddModel = 23;
inline constexpr int kAddDataSource = 24;
inline constexpr int kScheduler = 25;
inline constexpr int kRunListEditor = 26;
// A model's help file keeps its introduction and acknowledgements under these numbers too.
inline constexpr int kIntroduction = 35;
inline constexpr int kAcknowledgements = 45;
} // namespace topic

// Shows topic `topic` of help file `file` (0: its index), or its index when the topic has no page.
// When the file has no pages at all, a message names the file and the topic.
void openHelp(QWidget* owner, const std::string& file, int topic);

} // namespace tilma::host::ui
