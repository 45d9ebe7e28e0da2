#pragma once

#include <optional>
#include <string>
#include <vector>

// The register's tab-separated listings as rows of values, for the host's dialogs and menus.
namespace tilma::host {

using ListRow = std::vector<std::string>; // the row's values in listing order

// The listing codes the host uses.
namespace listing {
// listTable: ID and name.
inline constexpr int kFarms = 1;
inline constexpr int kArchives = 7;
inline constexpr int kDataSources = 8;
inline constexpr int kInstalledModels = 9; // every model but the system's
inline constexpr int kClasses = 10;        // ID twice, classes other than "System"
// listAllTable: three values.
inline constexpr int kFields = 2;     // ID, name, farm ID
inline constexpr int kHelpFiles = 14; // file, display name, file
// listConstrained: two values of the rows that match the key.
inline constexpr int kFieldsOfFarm = 1;
inline constexpr int kFieldsOfArchive = 2;
inline constexpr int kArchivesOfDataSource = 3;
inline constexpr int kModelsOfClass = 4; // of the class or of class "All"
inline constexpr int kModelByName = 5;
inline constexpr int kFarmOfField = 6;
inline constexpr int kClassOfModel = 10; // model ID, class
inline constexpr int kArchiveById = 7;
inline constexpr int kFieldById = 11;
inline constexpr int kModelById = 12;
inline constexpr int kArchiveByName = 13;
} // namespace listing

// Listing `code` of the database library (ID and name per row); nullopt when the listing fails.
std::optional<std::vector<ListRow>> listTable(int code);

// Full listing `code` (three values per row); nullopt when it fails.
std::optional<std::vector<ListRow>> listAllTable(int code);

// Constrained listing `code` for `key` (two values per row); nullopt when it fails.
std::optional<std::vector<ListRow>> listConstrained(int code, const std::string& key);

// Value `index` of the first row of a constrained listing, cut to `capacity` - 1 characters; empty
// when the listing fails or has no row.
std::string firstListedValue(int code, const std::string& key, int index, int capacity);

// The register's report listing, one row per report ordered by farm, field and model name: the values
// at the positions of namespace reportItem. Empty when the listing cannot be read.
namespace reportItem {
inline constexpr std::size_t kFarmName = 0;
inline constexpr std::size_t kFieldName = 1;
inline constexpr std::size_t kModelName = 2;
inline constexpr std::size_t kModelClass = 3;
inline constexpr std::size_t kNumber = 7;
inline constexpr std::size_t kCount = 8;
} // namespace reportItem
std::vector<ListRow> listReports();
// The same listing; nullopt when it cannot be read (a locked or damaged register).
std::optional<std::vector<ListRow>> readReports();

// Why the register could not be read: the driver's message when the last statement failed there (a
// locked or damaged register); empty when it ran, or was refused before (a key that is no ID).
std::string registerReadError();

// The position of the row whose value `column` equals `value`, or -1.
int rowWith(const std::vector<ListRow>& rows, const std::string& value, std::size_t column = 0);

} // namespace tilma::host
