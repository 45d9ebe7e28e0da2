// What the platform libraries offer the other modules is their interface: every function their headers
// declare for export, and nothing besides (no instances of standard templates, no internals).
#include "exported_symbols.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

// One shared library under test: its file, its folder of headers, and the export macros whose
// declarations count as its interface.
struct Library {
    const char* file;
    const char* headers; // the folder of its headers
    std::vector<const char*> macros;
};

} // namespace

TEST(PlatformExports, TheLibrariesExportTheirInterfaceOnly) {
    const Library libraries[] = {
        {TILMAPLATFORM_LIBRARY, TILMAPLATFORM_HEADERS, {"TILMA_PLATFORM_API"}},
        {TILMAPLATFORMQT_LIBRARY,
         TILMAPLATFORMQT_HEADERS,
         {"TILMA_PLATFORM_QT_API", "TILMA_PLATFORM_QT_HELP_API"}},
    };
    for (const Library& library : libraries) {
        SCOPED_TRACE(library.file);
        // Demangled names, so each export reads as a qualified function name with its argument
        // list.
        const std::set<std::string> exported = tilma::test::exportedSymbols(library.file, true);
        ASSERT_FALSE(exported.empty());
        for (const std::string& symbol : exported)
            EXPECT_EQ(symbol.rfind("tilma::platform::", 0), 0u) << symbol;
        std::set<std::string> declared;
        for (const auto& header : std::filesystem::directory_iterator(library.headers))
            for (const char* macro : library.macros)
                declared.merge(tilma::test::declaredExports(header.path().string(), macro));
        // A floor that fails the test when the header scan finds almost nothing, as with a wrong
        // macro or folder.
        ASSERT_GT(declared.size(), 5u);
        for (const std::string& name : declared)
            EXPECT_TRUE(std::any_of(exported.begin(), exported.end(),
                                    [&](const std::string& symbol) {
                                        const std::string function = "tilma::platform::" + name;
                                        // A declared name matches when the function name is
                                        // followed by its argument list or by an ABI tag, which
                                        // demangled names can carry before the parentheses.
                                        return symbol.rfind(function + "(", 0) == 0 ||
                                               symbol.rfind(function + "[abi:", 0) == 0;
                                    }))
                << name << " is declared but not exported";
    }
}
