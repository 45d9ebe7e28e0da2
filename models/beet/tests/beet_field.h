#pragma once

#include "host_test_support.h"

#include <string>

// BEETSOW for a field of its own: the plug-in in the Models folder, farm "Beet Farm" with field
// "Beet Field" and no weather archive (the model reads none). Shared by the run tests and the model tables.
namespace tilma::beet::test {

class BeetField : public host::test::HostTest {
protected:
    void SetUp() override;

    // The model's batch run for the field in this process; errors_ receives its messages.
    int run();

    // Stores the answers of the grouped drill of data/grouped-drill.expected for the field and its
    // farm. The model's questions must have been registered (by a first run).
    void answerGroupedDrill();

    std::string field_;
    std::string errors_;
};

} // namespace tilma::beet::test
