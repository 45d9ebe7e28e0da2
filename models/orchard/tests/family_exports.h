#pragma once

#include "host_test_support.h"
#include "tilma/orchard/model_exports.h"

#include <source_location>
#include <span>
#include <string>

// The exports every orchard model plug-in gets from the frame, checked for one model.
namespace tilma::orchard::test {

using host::test::ExpectedOutput;

// Loads the plug-in and checks what every orchard model exports: Describe ("Fruit" and the name), the
// four columns and their rules, the outputs, the registration block of mode 0 ("ORVA", "Configure..."
// and the frame's entries, greyed where the model does not keep them), 0 for the submenu headings, for
// the modes of entries it does not keep and for modes out of range, 0 from AddEvent of an unknown type
// (and of severe weather where the model does not keep that diary). Mode 0 registers the model's
// questions in the current register. A failure names the caller's line.
void expectFamilyExports(const std::string& pluginFile, const char* name,
                         std::span<const ExpectedOutput> outputs, FrameMenu menu = FrameMenu::Full,
                         std::source_location caller = std::source_location::current());

} // namespace tilma::orchard::test
