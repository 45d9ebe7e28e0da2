#pragma once

#include "tilma/host/register_lists.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>

#include <string>
#include <vector>

// The place of a weather archive, asked from Setup Met Data Archives: latitude and longitude (where a
// forecast is fetched for and checked against), the archive's time zone (the clock its records keep)
// and the data source that brings its forecast. OK checks and stores them; a value that cannot be
// used is said and the dialog stays open.
namespace tilma::host::ui {

class ArchivePlaceDialog : public QDialog {
public:
    // `sources`: the data sources of the register (ID, name), offered as forecast sources.
    ArchivePlaceDialog(QWidget* owner, const std::string& archiveKey, const std::string& archiveName,
                       const std::vector<ListRow>& sources);

    void accept() override;

private:
    std::string key_;
    std::vector<std::string> sourceIds_; // by combo index; "" for none
    QLineEdit* latitude_;
    QLineEdit* longitude_;
    QLineEdit* timeZone_;
    QComboBox* source_;
};

} // namespace tilma::host::ui
