#pragma once

#include "tilma/modelkit/text.h"

#include <string>

// Reading the answers the database library hands back: texts separated by tabs, in question order.
namespace tilma::beet {

// Item `index` (from 0) of the answers (the model kit's tab item); empty when there are fewer.
using modelkit::tabItem;

// Item `index` read as a number (blanks and a plus sign before it allowed, anything after the number
// ignored); 0 when it does not start with one. Always with a decimal point, whatever the locale.
double answerNumber(const char* answers, int index);

// An amount the model holds in hundredths (money, percentages), rounded to the nearest hundredth.
long long hundredths(double value);

} // namespace tilma::beet
