// The host's field question on reading the forecast.

#include "tilma/host/field_forecast.h"

#include "tilma/host/host_state.h"

#include "TILMADB32.h"

#include "tilma/platform/text.h"

namespace tilma::host {
namespace {

constexpr int kFieldLevel = 2;  // questions and answers of the current field
constexpr int kFieldAnswer = 2; // TDB_QuickInfo: the current field's answer
constexpr int kYesNoQuestion = 4;

// Makes `fieldKey` current in the database library for `work`, then the host's selection again.
template <typename Work>
auto withFieldCurrent(const std::string& farmKey, const std::string& fieldKey, Work work) {
    // The host's selection is read by reference, so it is the selection at restore time that is
    // made current again.
    const CurrentSelection& selection = hostState().selection;
    TDB_RegisterInfo(farmKey.c_str(), fieldKey.c_str(), selection.modelStem.c_str());
    // The result is kept before the restore so work's answer survives the second TDB_RegisterInfo.
    const auto result = work();
    TDB_RegisterInfo(selection.farmKey.c_str(), selection.fieldKey.c_str(), selection.modelStem.c_str());
    return result;
}

} // namespace

// Registers the field-level yes/no question once per host state. Only results 1 or 4 count as
// registered; any other result leaves the flag false, so the next call tries again.
void registerForecastQuestion() {
    HostState& host = hostState();
    if (host.forecastQuestionRegistered)
        return;
    const int registered = TDB_Register(kFieldLevel, kUseForecastKey, "Use weather forecast",
                                        "Runs go on into the forecast after the last reading of the archive.",
                                        "", kYesNoQuestion, 0, 0, 1);
    host.forecastQuestionRegistered = registered == 1 || registered == 4;
}

// Defaults to true when no answer can be read. Only "0", "false" or "no" (trimmed, any case) turn
// the forecast off; e.g. " No " gives false, an empty answer gives true.
bool currentFieldUsesForecast() {
    registerForecastQuestion();
    char answer[16] = "";
    if (TDB_QuickInfo(kFieldAnswer, kUseForecastKey, answer, sizeof answer) != 1)
        return true;
    const std::string_view text = platform::trimmed(answer);
    return !(text == "0" || platform::equalsNoCase(text, "false") || platform::equalsNoCase(text, "no"));
}

bool fieldUsesForecast(const std::string& farmKey, const std::string& fieldKey) {
    return withFieldCurrent(farmKey, fieldKey, [] { return currentFieldUsesForecast(); });
}

// True only when TDB_SetInfo returns 1; the question is registered first so there is something to
// set.
bool setFieldUsesForecast(const std::string& farmKey, const std::string& fieldKey, bool use) {
    registerForecastQuestion();
    return withFieldCurrent(
        farmKey, fieldKey, [use] { return TDB_SetInfo(kFieldLevel, kUseForecastKey, use ? "1" : "0") == 1; });
}

} // namespace tilma::host
