// The overview read from the register, the kept runs and the archives.

#include "tilma/advice/overview.h"

#include "run_files.h"

#include "MODSVC32.h"
#include "SMFIO32.h"
#include "TILMADB32.h"

#include "tilma/host/host_services.h"
#include "tilma/host/register_lists.h"
#include "tilma/host/report_files.h"
#include "tilma/platform/file_lookup.h"
#include "tilma/platform/locations.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace tilma::advice {

namespace {

constexpr int kArchiveKeyCapacity = 100;
constexpr int kEventRowCapacity = 300;
constexpr char kSprayKey[] = "SPRAY";
constexpr const char* kSprayKinds[] = {"protectant", "curative", "other"};
constexpr int kFieldLevel = 2;

// Items of an event row: ID, date text, event, run ID, value key, comments.
std::string eventItem(const std::string& row, int index) {
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        start = row.find('\t', start);
        if (start == std::string::npos)
            return {};
        ++start;
    }
    return row.substr(start, row.find('\t', start) - start);
}

} // namespace

std::vector<Spray> fieldSprays(const std::string& fieldId) {
    std::vector<Spray> sprays;
    TDB_RegisterInfo("", fieldId.c_str(), "");
    char row[kEventRowCapacity] = "";
    for (int more = TDB_ListEvents(kFieldLevel, 0, kSprayKey, 0, 1, row); more == 1;
         more = TDB_GetNextEvent(row)) {
        std::string date = eventItem(row, 1);
        std::replace(date.begin(), date.end(), '-', '/');
        const int kind = std::atoi(eventItem(row, 4).c_str());
        const int minutes = TRH_DateToMinutes(date.c_str());
        if (minutes >= 0)
            sprays.push_back(
                {minutes, eventItem(row, 5), kind >= 1 && kind <= 3 ? kSprayKinds[kind - 1] : "other"});
    }
    TDB_CloseEvents();
    return sprays;
}

namespace {

// The field's archive file; empty without one.
std::string archiveOf(const std::string& fieldId) {
    char archive[kArchiveKeyCapacity] = "";
    TDB_WhichArchiveToField(fieldId.c_str(), archive, sizeof archive);
    if (!*archive || !platform::isPlainFileName(archive))
        return {};
    return platform::findPathNoCase(
        platform::joinPath(host::tilmaDirectory(TRH_DIR_SITES), std::string(archive) + ".SMF"));
}

// True when `file` was written after `than` (both exist).
bool writtenAfter(const std::string& file, const std::string& than) {
    std::error_code failed, failedToo;
    const auto written = std::filesystem::last_write_time(file, failed);
    const auto other = std::filesystem::last_write_time(than, failedToo);
    return !failed && !failedToo && written > other;
}

// The minute count of the newest reading in an archive; -1 without an archive or a reading.
std::int32_t newestReadingOf(const std::string& path) {
    const int handle = path.empty() ? -1 : SMFReadOpen(path.c_str(), 1);
    if (handle < 0)
        return -1;
    char dateTime[32] = "";
    char value[128] = "";
    char status[128] = "L";
    const int answered = SMFReadData(handle, -1, nullptr, -1, dateTime, "", "", value, status);
    SMFReadClose(handle);
    return answered == 1 ? TRH_DateToMinutes(value) : -1;
}

std::string levelText(const OverviewCell& cell) {
    return std::string(levelName(cell.advice.level));
}

std::string sentenceText(const OverviewCell& cell) {
    if (cell.advice.level == Level::NotRun)
        return cell.advice.problem;
    return cell.advice.sentence;
}

std::string weatherText(const OverviewCell& cell) {
    if (cell.advice.level == Level::NotRun)
        return {};
    // The part's heading says "Weather": the text goes on from it ("Weather: to 2 Dec 00:59").
    if (cell.advice.lastReading < 0)
        return "none read";
    // A run into the forecast: the recorded weather ends where the forecast begins.
    const std::int32_t seam = cell.advice.outlook.forecastFrom;
    if (seam >= 0)
        return "to " + files::shortDate(seam - 1) + ", forecast to " +
               files::shortDate(cell.advice.lastReading);
    return "to " + files::shortDate(cell.advice.lastReading);
}

// "No forecast" when the run read none; else the outlook's sentence, after its level where it has one.
std::string outlookText(const OverviewCell& cell) {
    const Outlook& outlook = cell.advice.outlook;
    if (cell.advice.level == Level::NotRun)
        return {};
    if (outlook.forecastFrom < 0)
        return "No forecast";
    return (outlook.level == Level::None ? std::string() : std::string(levelName(outlook.level)) + ": ") +
           outlook.sentence;
}

constexpr CellPart kCellParts[] = {
    {"Level", levelText},
    {"Advice", sentenceText},
    {"Weather", weatherText, true},
    {"Next 3 days", outlookText},
};

} // namespace

const OverviewCell* OverviewField::cell(std::string_view modelId) const {
    for (const OverviewCell& c : cells)
        if (c.modelId == modelId)
            return &c;
    return nullptr;
}

const Spray* lastSpray(const std::vector<Spray>& sprays) {
    const Spray* last = nullptr;
    for (const Spray& spray : sprays)
        if (!last || spray.minutes >= last->minutes)
            last = &spray;
    return last;
}

std::span<const CellPart> cellParts() {
    return kCellParts;
}

namespace {

// A report of the register: its number and the model's name.
struct Report {
    int number = 0;
    std::string modelName;
};

// The model's name as the register lists it; empty when it is not installed.
std::string modelNameOf(const std::string& modelId) {
    const auto rows = host::listConstrained(host::listing::kModelById, modelId);
    return rows && !rows->empty() && rows->front().size() > 1 ? rows->front()[1] : std::string();
}

// The cell of a model's latest run, kept beside its report; a field answered for a model that has not
// run for it gets a "not run" cell.
OverviewCell cellOf(const std::string& modelId, const std::string& modelName, const Report* report,
                    const OverviewField& field, const std::string& archive, std::int32_t newest) {
    OverviewCell cell;
    cell.modelId = modelId;
    cell.modelName = modelName;
    if (!report) {
        cell.advice.problem = "Run the model for this field to see its advice.";
        return cell;
    }
    cell.reportNumber = report->number;
    cell.runFolder = host::reportPath(cell.reportNumber, ".RUN");
    RunContext context;
    context.folder = cell.runFolder;
    context.newestReading = newest;
    const std::vector<std::string> kept = platform::filesWithSuffix(cell.runFolder, ".ODM");
    context.archiveWrittenSinceRun = !archive.empty() && kept.size() == 1 &&
                                     writtenAfter(archive, platform::joinPath(cell.runFolder, kept.front()));
    context.sprays = field.sprays;
    cell.advice = readAdvice(modelId, context);
    return cell;
}

} // namespace

std::optional<Overview> readOverview(std::string& error) {
    const auto rows = host::readReports();
    const auto farms = rows ? host::listTable(host::listing::kFarms) : std::nullopt;
    const auto fields = farms ? host::listAllTable(host::listing::kFields) : std::nullopt;
    if (!fields) {
        const std::string driver = host::registerReadError();
        error = "cannot read the register's reports: " +
                (driver.empty() ? std::string("the listing failed") : driver);
        return std::nullopt;
    }
    Overview overview;
    std::map<std::string, std::string> names;
    // The reports of each field, by model.
    std::map<std::string, std::map<std::string, Report>> reports;
    for (const host::ListRow& row : *rows) {
        if (row.size() < host::reportItem::kCount)
            continue;
        reports[row[5]][row[6]] = {std::atoi(row[host::reportItem::kNumber].c_str()),
                                   row[host::reportItem::kModelName]};
        names[row[6]] = row[host::reportItem::kModelName];
    }
    // Per farm (by name), a row per field (by name) that has a report or is answered for a model.
    for (const host::ListRow& farmRow : *farms) {
        if (farmRow.size() < 2)
            continue;
        OverviewFarm farm{farmRow[0], farmRow[1], {}};
        std::vector<const host::ListRow*> farmFields;
        for (const host::ListRow& fieldRow : *fields)
            if (fieldRow.size() >= 3 && fieldRow[2] == farm.farmId)
                farmFields.push_back(&fieldRow);
        std::stable_sort(farmFields.begin(), farmFields.end(),
                         [](const host::ListRow* a, const host::ListRow* b) { return (*a)[1] < (*b)[1]; });
        for (const host::ListRow* fieldRow : farmFields) {
            const std::string& fieldId = (*fieldRow)[0];
            std::vector<std::string> models = modelsAnsweredFor(farm.farmId, fieldId);
            const auto reported = reports.find(fieldId);
            if (reported != reports.end())
                for (const auto& [model, report] : reported->second)
                    if (std::find(models.begin(), models.end(), model) == models.end())
                        models.push_back(model);
            if (models.empty())
                continue;
            OverviewField field{fieldId, (*fieldRow)[1], fieldSprays(fieldId), {}};
            const std::string archive = archiveOf(fieldId);
            const std::int32_t newest = newestReadingOf(archive);
            for (const std::string& model : models) {
                const Report* report = nullptr;
                if (reported != reports.end())
                    if (const auto found = reported->second.find(model); found != reported->second.end())
                        report = &found->second;
                if (!names.count(model))
                    names[model] = modelNameOf(model);
                if (names[model].empty())
                    continue; // answers of a model that is not installed
                field.cells.push_back(cellOf(model, names[model], report, field, archive, newest));
                const OverviewCell& cell = field.cells.back();
                if (cell.advice.damaged)
                    overview.problems.push_back(field.fieldName + " / " + cell.modelName + ": " +
                                                cell.advice.problem);
            }
            if (!field.cells.empty())
                farm.fields.push_back(std::move(field));
        }
        if (!farm.fields.empty())
            overview.farms.push_back(std::move(farm));
    }
    // Columns: the advised models in their order, then any other model that has run.
    for (const std::string_view model : advisedModels())
        if (const auto named = names.find(std::string(model)); named != names.end() && !named->second.empty())
            overview.models.emplace_back(model);
    for (const auto& [model, name] : names)
        if (!name.empty() &&
            std::find(overview.models.begin(), overview.models.end(), model) == overview.models.end())
            overview.models.push_back(model);
    for (const std::string& model : overview.models)
        overview.modelNames.push_back(names[model]);
    for (OverviewFarm& farm : overview.farms)
        for (OverviewField& field : farm.fields)
            std::stable_sort(field.cells.begin(), field.cells.end(),
                             [&](const OverviewCell& a, const OverviewCell& b) {
                                 const auto rank = [&](const std::string& m) {
                                     return std::find(overview.models.begin(), overview.models.end(), m) -
                                            overview.models.begin();
                                 };
                                 return rank(a.modelId) < rank(b.modelId);
                             });
    return overview;
}

} // namespace tilma::advice
