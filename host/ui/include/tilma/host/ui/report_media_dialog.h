#pragma once

#include <QDialog>

class QListWidget;

// "Select Media": the medium that runs are compiled into, the standard report for the viewer or
// HTML pages for the browser.
namespace tilma::host::ui {

class ReportMediaDialog : public QDialog {
public:
    // The list preselects the medium of the ReportCompiler setting (nothing when it names neither).
    explicit ReportMediaDialog(QWidget* owner);

    // The medium chosen in the list: kStandardMedium, kHtmlMedium, or 0 when nothing is chosen.
    int chosenMedium() const;

private:
    QListWidget* list_;
};

// Shows the dialog; "&OK" or a double click stores the chosen medium (setReportMedium), "&Cancel"
// changes nothing. True when a medium was stored.
bool selectReportMedium(QWidget* owner);

} // namespace tilma::host::ui
