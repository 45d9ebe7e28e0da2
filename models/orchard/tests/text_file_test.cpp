#include "tilma/orchard/text_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

using tilma::orchard::fixed;
using tilma::orchard::scientific;

// The numbers of the output files are written as the C library's "%.*e" and "%*.*f" write them:
// rounding, signs, exponents of three digits, the smallest and largest numbers and those that are no
// numbers.
TEST(Scientific, WritesWhatPrintfWrites) {
    const double values[] = {0.0,
                             -0.0,
                             12.5,
                             -12.5,
                             0.5,
                             2.5,
                             9.99999999,
                             1e-320,
                             1e300,
                             -3e-05,
                             1.0 / 3,
                             123456.789,
                             0.125,
                             4.35,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::nan("")};
    for (const double value : values)
        for (const int decimals : {-1, 0, 1, 2, 6, 14, 20}) {
            char expected[512];
            std::snprintf(expected, sizeof expected, "%.*e", decimals, value);
            EXPECT_EQ(scientific(value, 0, decimals, 2), expected) << value << " with " << decimals;
            std::snprintf(expected, sizeof expected, "%12.*f", decimals, value);
            EXPECT_EQ(fixed(value, 12, decimals), expected) << value << " with " << decimals;
        }
    EXPECT_EQ(scientific(12.5, 23, 14, 4), " 1.25000000000000e+0001");
    EXPECT_EQ(scientific(-1e-300, 12, 2, 4), " -1.00e-0300");
}
