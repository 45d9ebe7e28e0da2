#pragma once

#include <string>

// The host's field question "Use weather forecast" (yes/no, default yes): whether a field's runs read
// on into its archive's forecast after the last reading.
namespace tilma::host {

inline constexpr const char* kUseForecastKey = "UseForecast";

// Registers the question in the register (once per process).
void registerForecastQuestion();

// The answer of the field the database library holds current: yes unless answered no (a field never
// asked, or a register that cannot say, keeps the default).
bool currentFieldUsesForecast();

// The answer of another field, and storing it: the field is made current in the database library
// for the moment, and then the host's selection again. Storing returns false when it failed.
bool fieldUsesForecast(const std::string& farmKey, const std::string& fieldKey);
bool setFieldUsesForecast(const std::string& farmKey, const std::string& fieldKey, bool use);

} // namespace tilma::host
