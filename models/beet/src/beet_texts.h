#pragma once

#include <string>

// The model's string table: every caption, question, help text and report label, by number. The
// report labels are whole table cells ("text,flags"), ready to be joined into the report's rows.
namespace tilma::beet {

// Text `number`; the empty text for a number the table does not hold.
const char* text(int number);

// printf into a std::string.
std::string formatted(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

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
