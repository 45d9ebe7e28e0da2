// The output record file of a run: one 36-byte record per output data set the run produced, in the
// order the model wrote them. The report compiler reads it to find the run's data sets.

#include "MODSVC32.h"
#include "output_files.h"

#include "tilma/platform/guarded.h"
#include "tilma/platform/little_endian.h"

#include <cstring>
#include <string>

namespace {

constexpr std::size_t kNameArea = 20; // at most 19 characters and the NUL
constexpr std::size_t kRecordSize = 36;

} // namespace

extern "C" {

int ODM_Reset(const char* runName) {
    return tilma::platform::guarded(1, [&] {
        tilma::modsvc::enterOutputFolder();
        tilma::modsvc::removeOutputFile(runName, ".ODM");
        return 1;
    });
}

int ODM_WriteRecord(const char* runName, const char* dataSetName, int first, int second, int third,
                    int fourth) {
    const std::size_t length = dataSetName ? std::strlen(dataSetName) : 0;
    // A longer name would be cut, and the record would point at a data set that does not exist.
    if (length >= kNameArea)
        return 0;
    return tilma::platform::guarded(0, [&] {
        std::string record(kNameArea, '\0');
        if (length > 0)
            record.replace(0, length, dataSetName);
        for (int value : {first, second, third, fourth})
            tilma::platform::appendLittleEndian<std::int32_t>(record, value);
        static_assert(kNameArea + 4 * 4 == kRecordSize);
        tilma::modsvc::enterOutputFolder();
        return tilma::modsvc::appendToFile(tilma::modsvc::outputFileName(runName, ".ODM"), record) ? 1 : 0;
    });
}

} // extern "C"
