#pragma once

#include <QDateTime>
#include <QDialog>
#include <QStringList>

#include <optional>
#include <vector>

class QCheckBox;
class QLineEdit;

// The two small dialogs of the Edit menu: the date and time of a new record, and the standard
// weather columns to add to the archive.
namespace tilma::smfshow {

// "New Date": a date cell MMDDYYYY and a time cell HHMM00, filled with the current date and time
// (seconds 00) when the dialog opens.
class NewDateDialog : public QDialog {
    Q_OBJECT
public:
    explicit NewDateDialog(QWidget* parent = nullptr, const QDateTime& now = QDateTime::currentDateTime());

    QLineEdit* dateCell() const { return date_; }
    QLineEdit* timeCell() const { return time_; }
    // The stamp "YYYYMMDDHHMM00" of the cells (year, month and day from the date cell's digits 5-8
    // and 1-4, hour and minute from the time cell's first four), or nothing when they name no real
    // date and time.
    std::optional<QString> stamp() const;

    void accept() override; // only with a real date and time

private:
    QLineEdit* date_;
    QLineEdit* time_;
};

// "New Columns": one box per standard column.
class NewColumnsDialog : public QDialog {
    Q_OBJECT
public:
    explicit NewColumnsDialog(QWidget* parent = nullptr);

    // The archive names of the ticked columns, in the order of the boxes.
    QStringList chosenNames() const;
    QCheckBox* box(int index) const { return boxes_[std::size_t(index)]; }

private:
    std::vector<QCheckBox*> boxes_;
};

} // namespace tilma::smfshow
