#pragma once

#include "tilma/host/match_table.h"

#include <QDialog>
#include <QPoint>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;

// "Match Columns": the user pairs each column a data source delivers with a column of the archive,
// by clicking a data-source column and then its archive column; model columns offer names for new
// archive columns.
namespace tilma::host::ui {

class MatchLink;

class MatchColumnsDialog : public QDialog {
public:
    // `request.owner` is the dialog's owner (a QWidget*, or null).
    explicit MatchColumnsDialog(const MatchRequest& request);

    // Fills the lists: the data-source columns from the request's header file; the archive columns
    // from the archive's match file, else from site.tmp, else the current model's columns; the model
    // columns of the model chosen in "Model:". Shows a message for each list file it cannot read.
    // Without earlier pairs, columns whose names are alike (match::nameKey) stand side by side.
    void load();

    // The pairs on "&OK": one per archive column, at most 20, each with the data-source column in the
    // same place (empty when that list is shorter).
    MatchTable pairs() const;

    QListWidget* sourceColumns() const { return sources_; }
    QListWidget* archiveColumns() const { return archives_; }
    QListWidget* modelColumns() const { return models_; }
    QComboBox* modelChoice() const { return modelChoice_; }
    QCheckBox* linesBox() const { return lines_; }
    MatchLink* link() const { return link_; }
    // What the dialog last said about the pairing ("... waits for its archive column", "... are now
    // pair 1").
    QString statusText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void sourceClicked(QListWidgetItem* item);
    void archiveClicked(QListWidgetItem* item);
    void removeArchiveAt(QPoint viewportPoint);
    void showModelColumns(int choice);
    // The lines between the pairs' entries that both lists show, when "Lines" is checked.
    void drawPairLines();
    void note(const QString& text);

    std::string headerFile_;
    std::string archiveName_;
    QListWidget* sources_;
    QListWidget* archives_;
    QListWidget* models_;
    QComboBox* modelChoice_;
    QCheckBox* lines_;
    QLabel* status_;
    MatchLink* link_;
    QListWidgetItem* waiting_ = nullptr; // the data-source column waiting for its archive column
    QPoint pressedAt_;                   // where the last press on the data-source list was, in the dialog
};

// Runs the dialog for the request: on "&OK" copies its pairs into `table` and returns true; on
// "&Cancel" returns false and leaves `table` as it was.
bool runMatchColumnsDialog(const MatchRequest& request, MatchTable& table);

// Makes the host core's column matching run this dialog, for the whole process.
void installMatchColumnsDialog();

} // namespace tilma::host::ui
