#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where the column-matching dialog finds the names it offers: the data source's header file, the
// archive's earlier pairs, the archive's and the models' column lists and the model plug-ins.
namespace tilma::host::ui::match {

using Names = std::vector<std::string>;

// The names of a list file, one a line: leading blanks skipped, carriage returns dropped, empty lines
// left out. nullopt when the file cannot be opened.
std::optional<Names> readNameLines(const std::string& path);

// The archive's columns (<Sites>/site.tmp) and every model's columns (<Models>/model.tmp), written
// before the dialog opens.
std::string archiveColumnList();
std::string modelColumnList();

// The register's key of the archive shown as `archiveName`: the current field's archive when it is
// that one, else the only archive of that name; empty when there is none or more than one.
std::string archiveKeyNamed(const std::string& archiveName);

// The pairs of the archive's match file, in pair order; nullopt when the file is missing or short.
struct Pairs {
    Names sources;
    Names archives;
};
std::optional<Pairs> earlierPairs(const std::string& archiveKey);

// Puts the earlier pairs whose data-source column is still offered at the top of both lists, in pair
// order, so that they stand side by side as pairs again. Below them: the other offered data-source
// columns in their own order, and the archive columns of the other pairs.
void alignEarlierPairs(const Pairs& earlier, Names& sources, Names& archives);

} // namespace tilma::host::ui::match
