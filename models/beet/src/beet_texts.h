#pragma once

#include "tilma/modelkit/text.h"

#include <string>

// The model's string table: every caption, question, help text and report label, by number. The
// report labels are whole table cells ("text,flags"), ready to be joined into the report's rows.
namespace tilma::beet {

// Text `number`; the empty text for a number the table does not hold.
const char* text(int number);

// The model kit's printf into a std::string, as the model's texts are filled in.
using modelkit::format;

// Numbers used in more than one place.
enum TextNumber {
    kTextCropGroup = 1,
    kTextModelName = 2,
    kTextReportTitle = 3,
    kTextGauge = 4,
    kTextFirstGrade = 13, // the eight grade names follow one another
    kTextDiagramTitle = 124,
    kTextFirstAbout = 127 // help file, title, copyright line, maker
};

} // namespace tilma::beet
