// A program that does not link MODSVC32 but loads it while it runs (as a tool that uses the suite's
// folders might), asks it for the Sites folder and ends with the library still loaded: the library
// writes its directory table back as the program ends. Prints the Sites folder; exits 0.
//   modsvc_loaded_at_run_time LIBRARY
#include "tilma/platform/dynamic_library.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    std::string error;
    auto library = tilma::platform::DynamicLibrary::load(argv[1], &error);
    const auto directory = library.function<char* (*)(int, char*, int)>("TRH_GetTILMADir");
    if (!directory) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    char sites[200];
    std::puts(directory(4, sites, sizeof sites));
    // Ends here, before the library object would unload it: the library goes with the process.
    std::exit(0);
}
