#pragma once

// The main window's command numbers: menu items, toolbar buttons and the window's private messages
// all arrive as one of these.
namespace tilma::host::ui::command {

inline constexpr int kNewRunFile = 102;
inline constexpr int kOpenRunFile = 104;
inline constexpr int kSaveRunFile = 118;
inline constexpr int kSaveRunFileAs = 114;
inline constexpr int kEditRunFile = 128;
inline constexpr int kSetupModels = 101;
inline constexpr int kSetupFarms = 127;
inline constexpr int kSetupFields = 103;
inline constexpr int kSetupArchives = 109;
inline constexpr int kSetupDataSources = 110;
inline constexpr int kDatabase = 126;
inline constexpr int kSchedule = 124;
inline constexpr int kWindowBar = 129;
inline constexpr int kFirstCropClass = 140; // File > Crop: one command per crop class
inline constexpr int kLastCropClass = 149;
inline constexpr int kExit = 112;
inline constexpr int kModelConfiguration = 108;
inline constexpr int kWeatherConfiguration = 131;
inline constexpr int kTransfer = 106;
inline constexpr int kTransferAs = 105;
inline constexpr int kMergeText = 130;
inline constexpr int kViewData = 107;
inline constexpr int kRun = 115;
inline constexpr int kSelectNewField = 122;
inline constexpr int kOutput = 117;
inline constexpr int kAddToSchedule = 120;
inline constexpr int kReportMedia = 119;
inline constexpr int kOverview = 132;     // View > Overview: the overview window
inline constexpr int kOverviewPage = 133; // Reports > Overview Page: the overview pages in the browser
inline constexpr int kAllReports = 5000;
inline constexpr int kFirstReport = 5001;
inline constexpr int kLastReport = 5109;
inline constexpr int kScenarios = 116;
inline constexpr int kHostHelp = 6000;
inline constexpr int kFirstHelpFile = 6001;
inline constexpr int kLastHelpFile = 6019;
inline constexpr int kAboutModel = 125;
inline constexpr int kAboutHost = 111;

// Private messages of the main window.
inline constexpr int kReposition = 1174;      // toolbar "Reposition"
inline constexpr int kToolbarTransfer = 1176; // toolbar "Transfer": as kTransfer
inline constexpr int kRunFileStart = 1179;    // start-up with a multiple-run file

} // namespace tilma::host::ui::command
