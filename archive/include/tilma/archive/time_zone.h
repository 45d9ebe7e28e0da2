#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Time zones for turning UTC times into the local clock an archive keeps (archives store the station's
// local time, without a zone). A zone is a fixed offset or the rules of a zone file of the system's
// time-zone database; the object holds what it read, so it is used without touching the process's
// own time-zone setting.
namespace tilma::archive {

class TimeZone {
public:
    // UTC.
    TimeZone() = default;

    // Reads a zone setting: "" for the computer's zone (/etc/localtime, else UTC), "UTC", a fixed
    // offset ("+01:00", "-0530", "UTC+2"), or a zone name such as "Europe/Berlin" looked up in
    // `zoneFolder` (the system's /usr/share/zoneinfo when empty). False, with a message, when the
    // setting names no zone that can be read.
    static bool fromSetting(const std::string& setting, TimeZone& zone, std::string& error,
                            const std::string& zoneFolder = {});

    // Reads a compiled zone file's bytes (the "TZif" layout of the time-zone database). False when
    // they are not one.
    static bool fromZoneFile(const std::string& bytes, TimeZone& zone);

    // A zone that is always `seconds` ahead of UTC.
    static TimeZone fixed(std::int64_t seconds);

    // Seconds to add to the UTC time `utcSeconds` (since 1970) for the zone's local clock then.
    std::int64_t offsetAt(std::int64_t utcSeconds) const;

private:
    std::int64_t fixedOffset_ = 0;
    std::vector<std::int64_t> transitions_; // UTC times at which the offset changes, ascending
    std::vector<std::int64_t> offsets_;     // the offset from each transition on
    std::int64_t initialOffset_ = 0;        // the offset before the first transition
};

} // namespace tilma::archive
