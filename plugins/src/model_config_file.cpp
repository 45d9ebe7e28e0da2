// The model configuration file and the rule chains inside a configuration.

#include "tilma/host/model_config.h"

#include "tilma/host/host_services.h"

#include "MODSVC32.h"

#include "tilma/platform/file_lookup.h"
#include "tilma/platform/file_replacement.h"
#include "tilma/platform/little_endian.h"
#include "tilma/platform/locations.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

namespace tilma::host {

namespace {

// The largest value a 16-bit count or length field can hold. writeModelConfigFile refuses any list
// longer than this, and appendText cuts any longer text to this many bytes.
constexpr std::size_t kLargestCount = std::numeric_limits<std::uint16_t>::max();

// Reads the file's fields in order; any read past the end fails the whole parse.
class FieldReader {
public:
    // Only a view is kept, so the bytes must outlive the reader. Reads start at offset 0 and only
    // move forward.
    explicit FieldReader(std::string_view bytes) : bytes_(bytes) {}

    // Reads sizeof(T) bytes little-endian and advances. When fewer remain, for example 3 bytes for
    // an int32, it returns nullopt and the position stays. at_ never passes the size, so the
    // subtraction cannot wrap.
    template <typename T> std::optional<T> number() {
        if (bytes_.size() - at_ < sizeof(T))
            return std::nullopt;
        const T value = platform::getLittleEndian<T>(bytes_.data() + at_);
        at_ += sizeof(T);
        return value;
    }
    // A text is a 16-bit length followed by that many bytes, so 03 00 'a' 'b' 'c' reads as "abc".
    // A length whose bytes run short fails even though the length was consumed, which is harmless
    // because any failure ends the parse.
    std::optional<std::string> text() {
        const auto length = number<std::uint16_t>();
        if (!length || bytes_.size() - at_ < *length)
            return std::nullopt;
        std::string value(bytes_.substr(at_, *length));
        at_ += *length;
        return value;
    }
    // readInto ends with this test, so bytes left after the last rule make the file invalid.
    bool atEnd() const { return at_ == bytes_.size(); }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

// This is the counterpart of FieldReader::text. The length is capped before it is written so the
// prefix matches the bytes that follow: a 70000-byte text writes 65535 and its first 65535 bytes.
void appendText(std::string& out, std::string_view text) {
    const std::size_t length = std::min(text.size(), kLargestCount);
    platform::appendLittleEndian<std::uint16_t>(out, static_cast<std::uint16_t>(length));
    out.append(text.substr(0, length));
}

// The kinds an output may be: the graph styles 0 to 17, a table (100) and a file (200).
constexpr int kLastGraphKind = 17;
constexpr int kTableKind = 100;
constexpr int kFileKind = 200;
constexpr int kWholePage = 100; // rectangles are percentages of the viewer's page

// An output whose values the report and the viewer can take: a known kind, a show flag, and a
// rectangle on the page. Anything else is a damaged file, not an output to draw.
bool soundOutput(const ModelOutput& output) {
    // Values read from the file come from uint16 fields, so they are never negative and only upper
    // bounds are checked. A type of 18 or 150 is refused.
    const bool knownKind =
        output.type <= kLastGraphKind || output.type == kTableKind || output.type == kFileKind;
    const auto onPage = [](int percent) {
        return percent <= kWholePage;
    };
    return knownKind && output.show <= 1 && onPage(output.x) && onPage(output.y) && onPage(output.width) &&
           onPage(output.height);
}

// The file layout is: three counts, the model name, the outputs, the columns, then the rules.
// Reading stops with false at the first short read or unsound output, leaving a partly filled
// config for parseModelConfigFile to clear.
bool readInto(FieldReader& in, ModelConfig& config) {
    const auto outputs = in.number<std::uint16_t>();
    const auto columns = in.number<std::uint16_t>();
    const auto rules = in.number<std::uint16_t>();
    if (!outputs || !columns || !rules || !in.text()) // the model's name is not kept
        return false;
    for (int i = 0; i < *outputs; ++i) {
        ModelOutput output;
        auto name = in.text();
        if (!name)
            return false;
        output.name = std::move(*name);
        // The order of these seven fields is the file order, and serializeModelConfigFile writes
        // the same list in the same order. Both must change together.
        for (int* field : {&output.show, &output.type, &output.page, &output.x, &output.y, &output.width,
                           &output.height}) {
            const auto value = in.number<std::uint16_t>();
            if (!value)
                return false;
            *field = *value;
        }
        // One unsound output refuses the whole file.
        if (!soundOutput(output))
            return false;
        config.outputs.push_back(std::move(output));
    }
    for (int i = 0; i < *columns; ++i) {
        auto name = in.text();
        // Each read is tried only when the one before succeeded, so a single check catches a
        // failure at any step.
        const auto first = name ? in.number<std::int16_t>() : std::nullopt;
        if (!first)
            return false;
        // firstRule is stored unchecked here. It may be -1 or out of range, which
        // dropBrokenRuleLinks resets.
        config.columns.push_back({std::move(*name), *first});
    }
    for (int i = 0; i < *rules; ++i) {
        const auto tolerance = in.number<std::int32_t>();
        const auto action = tolerance ? in.number<std::int16_t>() : std::nullopt;
        const auto next = action ? in.number<std::int16_t>() : std::nullopt;
        auto info = next ? in.text() : std::nullopt;
        if (!info)
            return false;
        // rules and ruleInfo grow together, so index i of one belongs to index i of the other.
        config.rules.push_back({*tolerance, *action, *next, 0});
        config.ruleInfo.push_back(std::move(*info));
    }
    return in.atEnd();
}

} // namespace

void ModelConfig::clear() {
    columns.clear();
    rules.clear();
    ruleInfo.clear();
    outputs.clear();
}

// Pushes the new rule onto the front of the column's chain. With a head of 2 and 5 rules, the new
// rule gets index 5 and next 2, and the head becomes 5. A nonexistent column adds nothing and
// returns false.
bool ModelConfig::addRule(int column, int toleranceMinutes, int action, std::string info) {
    if (column < 0 || static_cast<std::size_t>(column) >= columns.size())
        return false;
    ModelColumn& owner = columns[static_cast<std::size_t>(column)];
    rules.push_back({toleranceMinutes, action, owner.firstRule, 0});
    ruleInfo.push_back(std::move(info));
    owner.firstRule = static_cast<int>(rules.size()) - 1;
    return true;
}

// First, every out-of-range next becomes -1. Then each column's chain is walked, and any link back
// to a rule already passed in the same walk is cut, so every chain ends. For column 0 with 0→1→0,
// the link from rule 1 back to 0 is cut.
void dropBrokenRuleLinks(ModelConfig& config) {
    const auto count = static_cast<int>(config.rules.size());
    const auto inRange = [count](int index) {
        return index >= 0 && index < count;
    };
    for (MissingDataRule& rule : config.rules)
        if (!inRange(rule.next))
            rule.next = -1;
    // Holds the column whose walk last passed each rule. Comparing against the walk's own index
    // means no reset is needed between columns.
    std::vector<int> visitedBy(config.rules.size(), -1);
    for (std::size_t c = 0; c < config.columns.size(); ++c) {
        int& first = config.columns[c].firstRule;
        if (!inRange(first)) {
            first = -1;
            continue;
        }
        const int walk = static_cast<int>(c);
        for (int index = first; index >= 0;) {
            visitedBy[static_cast<std::size_t>(index)] = walk;
            MissingDataRule& rule = config.rules[static_cast<std::size_t>(index)];
            // The first pass has already made any non-negative next a valid index.
            if (rule.next >= 0 && visitedBy[static_cast<std::size_t>(rule.next)] == walk)
                rule.next = -1;
            index = rule.next;
        }
    }
}

// Each column's chain is collected, bounded by the rules' count so a looping chain cannot run
// forever. It is then stable-sorted by descending tolerance and relinked. Tolerances 60, 1440, 30
// become 1440, 60, 30, and ties keep their chain order. Rules outside every chain are left as they
// are.
void sortRuleChains(ModelConfig& config) {
    const auto count = static_cast<int>(config.rules.size());
    for (ModelColumn& column : config.columns) {
        std::vector<int> chain;
        for (int i = column.firstRule; i >= 0 && i < count && chain.size() < config.rules.size();
             i = config.rules[static_cast<std::size_t>(i)].next)
            chain.push_back(i);
        std::stable_sort(chain.begin(), chain.end(), [&config](int a, int b) {
            return config.rules[static_cast<std::size_t>(a)].tolerance >
                   config.rules[static_cast<std::size_t>(b)].tolerance;
        });
        int next = -1;
        // Links are built from the back, so the last rule gets -1 and each earlier rule points to
        // the one after it. An empty chain leaves the head at -1.
        for (auto i = chain.rbegin(); i != chain.rend(); ++i) {
            config.rules[static_cast<std::size_t>(*i)].next = next;
            next = *i;
        }
        column.firstRule = next;
    }
}

// The config is cleared before reading so old content cannot mix in, and cleared again on failure
// so a caller never sees half a file. The result is true only when every byte was used.
bool parseModelConfigFile(std::string_view bytes, ModelConfig& config) {
    config.clear();
    FieldReader in(bytes);
    if (readInto(in, config))
        return true;
    config.clear();
    return false;
}

// Writes exactly the layout readInto reads. Counts and fields are cast to 16 bits, so callers that
// skip writeModelConfigFile must keep every list within 65535.
std::string serializeModelConfigFile(const std::string& modelName, const ModelConfig& config) {
    std::string out;
    for (std::size_t count : {config.outputs.size(), config.columns.size(), config.rules.size()})
        platform::appendLittleEndian<std::uint16_t>(out, static_cast<std::uint16_t>(count));
    appendText(out, modelName);
    for (const ModelOutput& output : config.outputs) {
        appendText(out, output.name);
        for (int value :
             {output.show, output.type, output.page, output.x, output.y, output.width, output.height})
            platform::appendLittleEndian<std::uint16_t>(out, static_cast<std::uint16_t>(value));
    }
    for (const ModelColumn& column : config.columns) {
        appendText(out, column.name);
        platform::appendLittleEndian<std::int16_t>(out, static_cast<std::int16_t>(column.firstRule));
    }
    for (std::size_t i = 0; i < config.rules.size(); ++i) {
        const MissingDataRule& rule = config.rules[i];
        platform::appendLittleEndian<std::int32_t>(out, rule.tolerance);
        platform::appendLittleEndian<std::int16_t>(out, static_cast<std::int16_t>(rule.action));
        platform::appendLittleEndian<std::int16_t>(out, static_cast<std::int16_t>(rule.next));
        // A rule without an info entry still gets an empty text, which keeps the reader aligned on
        // the fields that follow.
        appendText(out, i < config.ruleInfo.size() ? config.ruleInfo[i] : std::string());
    }
    return out;
}

// Uses the existing file whose name matches <stem>.DAT in any letter case. When there is none, it
// returns the path as built, for a file still to be written.
std::string modelConfigPath(const std::string& modelStem) {
    const std::string given = platform::joinPath(tilmaDirectory(TRH_DIR_MODELS), modelStem + ".DAT");
    const std::string existing = platform::findPathNoCase(given);
    return existing.empty() ? given : existing;
}

// Any count above 65535 fails with EOVERFLOW before anything is written. A failed replacement
// reports errno's text. error may be null.
bool writeModelConfigFile(const std::string& path, const std::string& modelName, const ModelConfig& config,
                          std::string* error) {
    const auto fail = [error](int code) {
        if (error)
            *error = std::strerror(code);
        return false;
    };
    for (std::size_t count : {config.outputs.size(), config.columns.size(), config.rules.size()})
        if (count > kLargestCount)
            return fail(EOVERFLOW);
    // A file that may not be written (read-only for everyone, or for this user) stays as it is.
    if (!platform::replaceFileContent(path, serializeModelConfigFile(modelName, config)))
        return fail(errno);
    return true;
}

} // namespace tilma::host
