// TILMA32: the host program.

#include "tilma/host/batch_run.h"

#include <cstring>
#include <iostream>

int main(int argc, char** argv) {
    // TILMA32 --run MODEL FIELDKEY: one model run for one field, without a window.
    if (argc == 4 && std::strcmp(argv[1], "--run") == 0)
        return tilma::host::runModelInBatch(argv[2], argv[3], std::cerr);
    std::cerr << "usage: TILMA32 --run MODEL FIELDKEY\n";
    return tilma::host::kBatchRunNoDatabase;
}
