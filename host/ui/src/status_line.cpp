// The status line of the main window.

#include "tilma/host/ui/status_line.h"

#include "tilma/host/host_state.h"

#include "tilma/platform/qt_bridge.h"

#include <QHBoxLayout>

namespace tilma::host::ui {

namespace {

// A note is cleared 6 seconds after the most recent showNote.
constexpr int kNoteMilliseconds = 6000;

} // namespace

StatusLine::StatusLine(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 1, 2, 2);
    layout->setSpacing(3);
    // Each of the four selection panels gets stretch 3 and the note gets 2, so the note takes a
    // smaller share of the spare width.
    farm_ = addPanel(tr("Farm:"), "farm", 3);
    field_ = addPanel(tr("Field:"), "field", 3);
    archive_ = addPanel(tr("Archive:"), "archive", 3);
    model_ = addPanel(tr("Model:"), "model", 3);
    note_ = new QLabel(this);
    note_->setObjectName("note");
    note_->setStyleSheet("color: #7a4b00;");
    layout->addWidget(note_, 2);
    // Single-shot, and showNote restarts it, so a newer note always stays for the full time
    // instead of vanishing with the timer of an earlier one.
    noteTimer_.setSingleShot(true);
    connect(&noteTimer_, &QTimer::timeout, note_, &QLabel::clear);
}

// Must only be called after the constructor has installed its QHBoxLayout, because the panel is
// appended through this->layout().
QLabel* StatusLine::addPanel(const QString& caption, const char* name, int stretch) {
    auto* panel = new QWidget(this);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(4, 1, 4, 1);
    layout->setSpacing(4);
    auto* title = new QLabel(caption, panel);
    title->setStyleSheet("color: palette(mid);");
    auto* value = new QLabel(panel);
    value->setObjectName(name);
    value->setMinimumWidth(60);
    value->setTextFormat(Qt::PlainText);
    layout->addWidget(title);
    layout->addWidget(value, 1);
    panel->setObjectName(QString::fromLatin1(name) + "Panel");
    // The style sheet selects by object id, for example "#farmPanel" for name "farm", so the
    // border is drawn around the panel only and not around its child labels.
    panel->setStyleSheet(
        QString("#%1 { border: 1px solid palette(mid); border-radius: 2px; }").arg(panel->objectName()));
    static_cast<QHBoxLayout*>(this->layout())->addWidget(panel, stretch);
    return value;
}

void StatusLine::refresh(const CurrentSelection& selection) {
    farm_->setText(platform::fromCp1252(selection.farmName.c_str()));
    field_->setText(platform::fromCp1252(selection.fieldName.c_str()));
    archive_->setText(platform::fromCp1252(selection.archiveName.c_str()));
    model_->setText(platform::fromCp1252(selection.modelName.c_str()));
}

void StatusLine::showNote(const QString& note) {
    note_->setText(note);
    noteTimer_.start(kNoteMilliseconds);
}

} // namespace tilma::host::ui
