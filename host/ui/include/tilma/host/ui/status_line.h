#pragma once

#include <QLabel>
#include <QTimer>
#include <QWidget>

namespace tilma::host {
struct CurrentSelection;
}

// The status line under the toolbar: the current farm, field, archive and model, and a short note
// at its end.
namespace tilma::host::ui {

class StatusLine : public QWidget {
public:
    explicit StatusLine(QWidget* parent = nullptr);

    // Fills the four labels from the selection's names.
    void refresh(const CurrentSelection& selection);
    // A note at the end of the line for a few seconds.
    void showNote(const QString& note);

    QString farm() const { return farm_->text(); }
    QString field() const { return field_->text(); }
    QString archive() const { return archive_->text(); }
    QString model() const { return model_->text(); }
    QString note() const { return note_->text(); }

private:
    QLabel* addPanel(const QString& caption, const char* name, int stretch);

    QLabel* farm_;
    QLabel* field_;
    QLabel* archive_;
    QLabel* model_;
    QLabel* note_;
    QTimer noteTimer_;
};

} // namespace tilma::host::ui
