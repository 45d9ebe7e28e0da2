// The pear field of the demo register that a first start makes (scripts/init-db and
// scripts/demo-data): TILMA32 --run PSYLLID runs the model for 2013 over the field's daily Seattle
// temperatures, with 2014 as the long-term data, without a question to answer first. The
// recommendations were worked out by a separate implementation of the model from the same days:
// overwintered females first lay on 13 March.
#include "demo_register.h"

#include <gtest/gtest.h>

using tilma::host::test::fileLines;

using PsyllidDemoRegister = tilma::orchard::test::DemoRegister;

TEST_F(PsyllidDemoRegister, ThePearFieldRunsFor2013WithoutAQuestion) {
    installModel(PSYLLID_MODEL_FILE, "PSYLLID.DLL");
    ASSERT_NO_FATAL_FAILURE(makeRegister());
    const std::string field =
        tilma::db::test::query(database(), "SELECT ID FROM Fields WHERE NAME = 'Pear Orchard'");
    ASSERT_FALSE(field.empty());
    const std::string key = field.substr(0, field.size() - 1);

    const auto outcome = runModel("PSYLLID", key);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
    EXPECT_EQ(fileLines(sites() + "/" + key + "E.ODD"),
              (std::vector<std::string>{"Recommendations,31,Dates,31",
                                        "Broad Spectrum,3,3 Mar 2013 To 13 Mar 2013,3",
                                        "Selective Spray,11,13 May 2013 To 21 Jul 2013,11"}));
    // Every day of 2013 was recorded; 2014 filled the backup series.
    const std::vector<std::string> temperatures = fileLines(sites() + "/TEMPER.ODD");
    ASSERT_EQ(temperatures.size(), 365u);
    EXPECT_EQ(temperatures.front(), "   5.00,  -2.80,   1.10,   7.20,   3.30,   5.25");
    for (const char* suffix : {"", "A", "B", "C", "D"})
        EXPECT_EQ(fileLines(sites() + "/" + key + suffix + ".ODD").size(), 365u) << suffix;
}
