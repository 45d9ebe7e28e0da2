#pragma once

#include "host_test_support.h"

#include "tilma/archive/archive_file.h"

#include <functional>
#include <string>

// PSYLLID over real weather: the daily minima and maxima of the Seattle demo data as an archive
// holds them, a reading of the minimum at 05:00 and of the maximum at 15:00. The field's archive "31"
// holds 2012 and 2013 except 10 April and 20 June to 5 July 2013, which the long-term data fills; the
// backup archive ~BACKUP.SMF holds 2014, and so serves 2013's backup series too. Shared by the
// model's run tests and the model tables.
namespace tilma::psyllid::test {

// The Seattle days for which `take` is true, as readings of column "Air Temp".
archive::Archive seattleDays(const std::function<bool(const archive::CivilTime& day)>& take);

class PsyllidYear : public host::test::HostTest {
protected:
    // Installs PSYLLID.DLL and makes field "Conference" of "Pear Farm" with the archives.
    void SetUp() override;

    // The model's batch run for the field in this process; errors_ receives its messages.
    int run();

    // Answers the year questions: 2013, not the current year. The questions must have been
    // registered (by a first run).
    void configure();

    std::string field_;
    std::string errors_;
};

} // namespace tilma::psyllid::test
