// The choices the host keeps across starts.

#include "tilma/host/remembered_choices.h"

#include "tilma/host/register_lists.h"
#include "tilma/host/report_files.h"
#include "tilma/host/reports.h"

#include "TILMADB32.h"

#include "tilma/platform/file_lookup.h"
#include "tilma/platform/settings_file.h"
#include "tilma/platform/text.h"

#include <cstdlib>

namespace tilma::host {

namespace {

// Every setting this file reads or writes lives in this one settings file. The current choices go
// under [Defaults], and each model's last field goes under the section named below.
constexpr const char* kSettingsFile = "TILMA.INI";
constexpr const char* kLastFields = "Last Fields";
// The buffers that readDefault, lastFieldOfModel and the archive lookup fill are this size, and
// that size is passed as their limit.
constexpr int kKeyCapacity = 64;        // register IDs and plug-in stems are short
constexpr int kListValueCapacity = 255; // names as a selection field holds them

// A key missing from [Defaults] comes back as an empty string, because an empty default is passed.
std::string readDefault(const char* key) {
    char value[kKeyCapacity] = "";
    platform::readProfileString(kSettingsFile, "Defaults", key, "", value, sizeof value);
    return value;
}

} // namespace

// The three defaults are written every time, even when empty. A model's remembered field is
// updated only when both the field and the model are set, so clearing either one never erases what
// another selection remembered for that model.
void rememberSelection(const CurrentSelection& selection) {
    platform::writeProfileString(kSettingsFile, "Defaults", "Farm", selection.farmKey);
    platform::writeProfileString(kSettingsFile, "Defaults", "Field", selection.fieldKey);
    platform::writeProfileString(kSettingsFile, "Defaults", "Model", selection.modelStem);
    if (!selection.fieldKey.empty() && !selection.modelStem.empty())
        platform::writeProfileString(kSettingsFile, kLastFields, selection.modelStem, selection.fieldKey);
}

// Reads back the three defaults in the order rememberSelection writes them; the shared host state
// is not touched.
RememberedSelection rememberedSelection() {
    return {readDefault("Farm"), readDefault("Field"), readDefault("Model")};
}

// An empty stem returns empty without reading, since it names no entry under the last-fields
// section.
std::string lastFieldOfModel(const std::string& modelStem) {
    if (modelStem.empty())
        return {};
    char value[kKeyCapacity] = "";
    platform::readProfileString(kSettingsFile, kLastFields, modelStem.c_str(), "", value, sizeof value);
    return value;
}

// Both register lookups are checked before anything is written, so a false result leaves the
// shared selection as it was. On success the farm, field and archive are replaced, and the model
// stem is kept.
bool selectRegisteredField(const std::string& fieldKey) {
    if (fieldKey.empty())
        return false;
    // The first row gives the farm's key in column 0 and its name in column 1.
    const auto farm = listConstrained(listing::kFarmOfField, fieldKey);
    const std::string fieldName = firstListedValue(listing::kFieldById, fieldKey, 1, kListValueCapacity);
    if (!farm || farm->empty() || fieldName.empty())
        return false;
    CurrentSelection& selection = hostState().selection;
    selection.farmKey = selectionText(farm->front()[0]);
    selection.farmName = selectionText(farm->front()[1]);
    selection.fieldKey = selectionText(fieldKey);
    selection.fieldName = selectionText(fieldName);
    // A field with no archive leaves this buffer empty, and the archive name then stays empty
    // without a lookup.
    char archive[kKeyCapacity] = "";
    TDB_WhichArchiveToField(selection.fieldKey.c_str(), archive, sizeof archive);
    selection.archiveKey = selectionText(archive);
    selection.archiveName =
        selection.archiveKey.empty()
            ? std::string()
            : firstListedValue(listing::kArchiveById, selection.archiveKey, 1, kListValueCapacity);
    return true;
}

// True only when the register lists a report for this field and model and its file exists with the
// current medium's extension. The first matching row decides, so a missing file returns false
// without looking at later rows.
bool selectionHasReport() {
    const CurrentSelection& selection = hostState().selection;
    if (selection.fieldKey.empty() || selection.modelStem.empty())
        return false;
    // Only a report the register lists: asking for the number of the pair would add one.
    for (const ListRow& row : listReports()) {
        // The field ID is compared exactly, and the model ID without regard to case.
        constexpr std::size_t kFieldId = 5;
        constexpr std::size_t kModelId = 6;
        if (row.size() <= reportItem::kNumber || row[kFieldId] != selection.fieldKey ||
            !platform::equalsNoCase(row[kModelId], selection.modelStem))
            continue;
        // A number column that is not numeric makes atoi give 0.
        const std::string path =
            reportPath(std::atoi(row[reportItem::kNumber].c_str()), currentReportExtension());
        return platform::pathExistsNoCase(path);
    }
    return false;
}

} // namespace tilma::host
