// The place, clock and forecast source of a weather archive.

#include "tilma/host/ui/setup/archive_place_dialog.h"

#include "tilma/archive/archive_place.h"
#include "tilma/platform/message_box.h"
#include "tilma/platform/qt_bridge.h"
#include "tilma/platform/text.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>

namespace tilma::host::ui {

namespace {

// Caption of every message box shown by the dialog.
constexpr const char* kCaption = "TILMA";

// Stored names are CP1252 bytes. They pass through c_str, so the text ends at the first NUL.
QString shown(const std::string& text) {
    return platform::fromCp1252(text.c_str());
}

} // namespace

// Each source row holds an id in column 0 and an optional display name in column 1; empty rows are
// skipped. sourceIds_ runs parallel to the combo items, with index 0 as "(none)" and an empty id.
// For example, rows {"A","Alpha"} and {"B"} give items "(none)", "Alpha", "B" and ids "", "A",
// "B".
ArchivePlaceDialog::ArchivePlaceDialog(QWidget* owner, const std::string& archiveKey,
                                       const std::string& archiveName, const std::vector<ListRow>& sources)
    : QDialog(owner), key_(archiveKey), latitude_(new QLineEdit(this)), longitude_(new QLineEdit(this)),
      timeZone_(new QLineEdit(this)), source_(new QComboBox(this)) {
    setObjectName("archivePlaceDialog");
    setWindowTitle(tr("Archive Place - %1").arg(shown(archiveName)));
    latitude_->setObjectName("latitude");
    longitude_->setObjectName("longitude");
    timeZone_->setObjectName("timeZone");
    source_->setObjectName("forecastSource");
    timeZone_->setPlaceholderText(tr("the computer's"));

    // A place without latitude or longitude leaves those lines empty, and the placeholder text
    // then shows in the empty time zone line.
    const archive::ArchivePlace place = archive::archivePlace(archiveKey);
    if (place.latitude)
        latitude_->setText(QString::fromStdString(archive::degreesText(*place.latitude)));
    if (place.longitude)
        longitude_->setText(QString::fromStdString(archive::degreesText(*place.longitude)));
    timeZone_->setText(shown(place.timeZone));
    source_->addItem(tr("(none)"));
    sourceIds_.push_back("");
    for (const ListRow& row : sources) {
        if (row.empty())
            continue;
        source_->addItem(shown(row.size() > 1 ? row[1] : row[0]));
        sourceIds_.push_back(row[0]);
        // The match ignores case, and a later match wins over an earlier one. If nothing matches,
        // the current item stays at "(none)", which the combo made current when it was added
        // first.
        if (platform::equalsNoCase(row[0], place.forecastSource))
            source_->setCurrentIndex(source_->count() - 1);
    }

    auto* form = new QFormLayout(this);
    form->addRow(tr("Latitude (degrees north):"), latitude_);
    form->addRow(tr("Longitude (degrees east):"), longitude_);
    form->addRow(tr("Time zone of the records:"), timeZone_);
    form->addRow(tr("Forecast source:"), source_);
    form->addRow(
        new QLabel(tr("A forecast is fetched for this place and must be for it (within 0.1 degree).\n"
                      "Time zone: a name such as Europe/Berlin, an offset such as +01:00, or empty."),
                   this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &ArchivePlaceDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

// Overrides accept: the dialog closes only after the typed values parse and are written to the
// settings. On either failure a message box shows and the dialog stays open for correction. The
// place is written at once, not through any setup commit.
void ArchivePlaceDialog::accept() {
    archive::ArchivePlace place;
    std::string error;
    // The typed text goes to CP1252, the same encoding that shown() reads.
    const auto typed = [](const QLineEdit* edit) {
        return platform::toCp1252(edit->text()).toStdString();
    };
    if (!archive::parseArchivePlace(typed(latitude_), typed(longitude_), typed(timeZone_), place, error)) {
        platform::messageBox(this, error.c_str(), kCaption, platform::MB_ICONEXCLAMATION);
        return;
    }
    const int index = source_->currentIndex();
    // Any index outside sourceIds_ falls back to an empty id, the same as choosing "(none)".
    place.forecastSource = index >= 0 && static_cast<std::size_t>(index) < sourceIds_.size()
                               ? sourceIds_[static_cast<std::size_t>(index)]
                               : std::string();
    if (!archive::setArchivePlace(key_, place)) {
        platform::messageBox(this, "The settings file cannot be written: the archive's place is not stored.",
                             kCaption, platform::MB_ICONHAND);
        return;
    }
    QDialog::accept();
}

} // namespace tilma::host::ui
