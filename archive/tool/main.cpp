#include "smftool.h"

#include <iostream>
#include <new>

int main(int argc, char** argv) {
    // Input larger than the memory is refused where it is read; whatever else runs out says so.
    try {
        return tilma::archive::runSmfTool(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                          std::cerr);
    } catch (const std::bad_alloc&) {
        std::cerr << "SMFTOOL: out of memory\n";
        return 1;
    }
}
