// One desktop of the two that share a register in the concurrency test: connected to the register
// of its ODBC file, it waits for the start file and then registers the questions Race0 … Race<n-1>
// for the field and takes the report number of the field with the models RACE0 … RACE<n-1>, the
// same ones as the other desktop at the same time. Writes "i register-result report-number" per
// round to its output file; exits 0 when every round succeeded.
//
//   db_register_worker FARM FIELD ROUNDS OUTPUT START-FILE
#include "TILMADB32.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    if (argc != 6)
        return 2;
    const std::string farm = argv[1], field = argv[2];
    const int rounds = std::atoi(argv[3]);
    std::ofstream out(argv[4]);
    if (TDB_ConnectToDatabase() != 1)
        return 1;
    TDB_RegisterInfo(farm.c_str(), field.c_str(), "RACEMOD");
    while (!std::filesystem::exists(argv[5]))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    bool ok = true;
    for (int i = 0; i < rounds; ++i) {
        const std::string key = "Race" + std::to_string(i), model = "RACE" + std::to_string(i);
        const int registered = TDB_Register(2, key.c_str(), "How fast?", "", "", 3, 2, 0.0, 100.0);
        const int report = TDB_GetReportID(field.c_str(), model.c_str(), nullptr, nullptr, nullptr, nullptr);
        ok = ok && (registered == 1 || registered == 4) && report > 0;
        out << i << ' ' << registered << ' ' << report << '\n';
    }
    TDB_DisconnectFromDatabase();
    return ok ? 0 : 1;
}
