/*
 * Installs the BEETSOW plug-in into a host test fixture, gives it one farm and field, runs the
 * model in batch for that field, and stores the answers for a grouped drill. SetUp must run first
 * so that field_ holds the field's key, which every run uses. run copies the batch run's messages
 * into errors_ and returns its result code. answerGroupedDrill writes each answer through
 * TDB_SetInfo, at level 2 for the field and level 1 for the farm, and asserts that every store
 * returns 1.
 */
#include "beet_field.h"

#include "TILMADB32.h"
#include "tilma/host/batch_run.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tilma::beet::test {

// The base fixture is set up before the model is installed and its farm and field are added.
void BeetField::SetUp() {
    HostTest::SetUp();
    host::test::installModel(BEET_MODEL_FILE, "BEETSOW");
    field_ = addFarmAndField("Beet Farm", "Beet Field", "BEETSOW");
}

int BeetField::run() {
    // The messages go to errors_ whatever code comes back, so a test can print them beside an
    // unexpected result.
    std::ostringstream errors;
    const int code = host::runModelInBatch("BEETSOW", field_, errors);
    errors_ = errors.str();
    return code;
}

void BeetField::answerGroupedDrill() {
    // The field's drill: two groups 0.9 m apart of three triple-line coulters 0.1 m wide at 0.25 m.
    const char* field[][2] = {{"Crop Duration", "120"},         {"Bed Width", "1.83"},
                              {"Coulter Distance", "0.25"},     {"Coulter Width", "0.1"},
                              {"Number of Lines", "3. Triple"}, {"Grouped", "1"},
                              {"Number of Groups", "2"},        {"Group Distance", "0.9"},
                              {"Coulter Groups", "3"}};
    // Level 2 holds the field's answers; a refused store ends the helper with the question's key
    // in the failure message.
    for (const auto& answer : field)
        ASSERT_EQ(TDB_SetInfo(2, answer[0], answer[1]), 1) << answer[0];
    // The farm's target, seed and prices.
    const char* farm[][2] = {{"Red-Beet Target Grade", "45 - 50"}, {"Red-Beet Seeds Germinating", "85"},
                             {"Red-Beet Seeds Harvested", "0.75"}, {"Red-Beet Fixed Area Costs", "1200"},
                             {"Red-Beet Fixed Yield Costs", "3"},  {"Red-Beet SeedsQuan", "1Kg of Seeds"},
                             {"Red-Beet Seed Costs 1Kg", "300"},   {"RED-BEET Weight1000Seeds", "18.5"},
                             {"Value Red-Beets25 - 40", "100"},    {"Value Red-Beets40 - 45", "160"},
                             {"Value Red-Beets45 - 50", "210"},    {"Value Red-Beets50 - 55", "190"},
                             {"Value Red-Beets55 - 60", "150"},    {"Value Red-Beets60 - 65", "110"},
                             {"Value Red-Beets65 - 75", "80"},     {"Value Red-Beets75 +", "50"}};
    // Level 1 holds the farm's answers; the seed is bought by the kilogram, so the kilogram price
    // and the 1000-seed weight are the seed answers given.
    for (const auto& answer : farm)
        ASSERT_EQ(TDB_SetInfo(1, answer[0], answer[1]), 1) << answer[0];
}

} // namespace tilma::beet::test
