#pragma once

#include <ostream>
#include <string>

// Alerts after unattended runs: when a scheduled or batch run leaves a model's advice for a field at
// "high", the grower hears of it once per field, model and period, by a desktop notification (the
// host's notify hook) and, when [Alerts] MailCommand in TILMA.INI names a sendmail-compatible program,
// by a short mail to [Alerts] MailTo. The periods already alerted are kept in <Home>/ALERTS.TXT.
namespace tilma::host {

// After a run of `modelStem` for `fieldKey` that produced outputs, read from the Sites folder: raises
// the alert when it is due. A notification that no service answers and a mail command that fails are
// said in one line each on `errors` (and the status hook); neither stops anything. Returns the number
// of alerts raised (0 or 1).
int alertAfterRun(const std::string& modelStem, const std::string& fieldKey, std::ostream& errors);

} // namespace tilma::host
