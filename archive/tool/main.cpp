#include "smftool.h"

#include <iostream>

int main(int argc, char** argv) {
    return tilma::archive::runSmfTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
