// Choosing the archive and the files of a weather transfer.

#include "tilma/host/ui/transfer_dialogs.h"

#include "tilma/host/host_state.h"
#include "tilma/host/weather_transfer.h"

#include "TILMADB32.h"

#include "tilma/platform/qt_bridge.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QVBoxLayout>

namespace tilma::host::ui {

namespace {

constexpr int kDataSourceKeyCapacity = 255;

QString& lastTransferFolder() {
    static QString folder = QDir::homePath();
    return folder;
}

} // namespace

SelectArchiveDialog::SelectArchiveDialog(QWidget* owner)
    : QDialog(owner), list_(new QListWidget(this)), dataSource_(new QLineEdit(this)) {
    setObjectName("selectArchiveDialog");
    setWindowTitle(tr("Select Met Data Archive"));
    list_->setObjectName("archives");
    dataSource_->setObjectName("dataSource");
    dataSource_->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Met Data Archive:"), this));
    layout->addWidget(list_);
    layout->addWidget(new QLabel(tr("Data Source:"), this));
    layout->addWidget(dataSource_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QListWidget::currentRowChanged, this, &SelectArchiveDialog::showDataSource);
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

bool SelectArchiveDialog::load(const std::string& currentArchive) {
    const auto archives = listTable(listing::kArchives);
    const auto sources = listTable(listing::kDataSources);
    if (!archives || !sources)
        return false;
    archives_ = *archives;
    sources_ = *sources;
    list_->clear();
    for (const ListRow& row : archives_)
        list_->addItem(platform::fromCp1252(row[1].c_str()));
    const int current = rowWith(archives_, currentArchive);
    list_->setCurrentRow(current >= 0 ? current : (archives_.empty() ? -1 : 0));
    showDataSource();
    return true;
}

std::string SelectArchiveDialog::chosenKey() const {
    const int row = list_->currentRow();
    return row >= 0 && row < int(archives_.size()) ? archives_[std::size_t(row)][0] : std::string();
}

void SelectArchiveDialog::showDataSource() {
    std::string name;
    if (const std::string key = chosenKey(); !key.empty()) {
        char source[kDataSourceKeyCapacity] = "";
        TDB_WhichLoggerToArchive(key.c_str(), source, sizeof source);
        if (const int row = rowWith(sources_, source); source[0] != '\0' && row >= 0)
            name = sources_[std::size_t(row)][1];
    }
    dataSource_->setText(platform::fromCp1252(name.c_str()));
}

std::optional<std::string> selectArchive(QWidget* owner) {
    SelectArchiveDialog dialog(owner);
    if (!dialog.load(hostState().selection.archiveKey) || dialog.exec() != QDialog::Accepted ||
        dialog.chosenKey().empty())
        return std::nullopt;
    return dialog.chosenKey();
}

std::optional<std::vector<std::string>> chooseTransferFiles(QWidget* owner,
                                                            const std::vector<std::string>& filters) {
    QStringList names;
    for (const std::string& filter : filters)
        names << platform::fromCp1252(filter.c_str());
    QString chosenFilter = names.value(0);
    const QStringList files = QFileDialog::getOpenFileNames(
        owner, QObject::tr("Transfer"), lastTransferFolder(), names.join(";;"), &chosenFilter);
    if (files.isEmpty())
        return std::nullopt;
    lastTransferFolder() = QFileInfo(files.front()).absolutePath();
    std::vector<std::string> paths;
    for (const QString& file : files)
        paths.push_back(QFile::encodeName(file).toStdString());
    return paths;
}

void installTransferDialogs() {
    setTransferDialogs({[](void* owner) { return selectArchive(static_cast<QWidget*>(owner)); },
                        [](void* owner, const std::vector<std::string>& filters) {
                            return chooseTransferFiles(static_cast<QWidget*>(owner), filters);
                        }});
}

} // namespace tilma::host::ui
