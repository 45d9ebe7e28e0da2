// Alerts after unattended runs.

#include "tilma/host/alerts.h"

#include "tilma/advice/model_advice.h"
#include "tilma/advice/overview.h"
#include "tilma/host/host_services.h"
#include "tilma/host/host_state.h"
#include "tilma/host/register_lists.h"

#include "MODSVC32.h"
#include "TILMADB32.h"

#include "tilma/platform/file_replacement.h"
#include "tilma/platform/locations.h"
#include "tilma/platform/program_start.h"
#include "tilma/platform/settings_file.h"
#include "tilma/platform/text.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace tilma::host {

namespace {

// The settings file whose [Alerts] section supplies MailCommand and MailTo.
constexpr const char* kSettingsFile = "TILMA.INI";
constexpr const char* kLedgerFile = "ALERTS.TXT";
constexpr int kNameCapacity = 255;

// The ledger lives in the Home folder and holds one line per alert already raised.
std::string ledgerPath() {
    return platform::joinPath(tilmaDirectory(TRH_DIR_HOME), kLedgerFile);
}

// True when the ledger holds `key` (a line of its own).
bool alertedBefore(const std::string& key) {
    // When the ledger does not exist yet, nothing is read and the key counts as new.
    std::ifstream in(ledgerPath());
    for (std::string line; std::getline(in, line);)
        if (line == key)
            return true;
    return false;
}

// Adds `key` to the ledger in one write, so that parallel jobs' lines never mix.
void remember(const std::string& key) {
    const std::string line = key + "\n";
    // O_APPEND puts each write at the current end of the file; when the file cannot be opened, the
    // key is not recorded and the same alert may be raised again.
    const int file = ::open(ledgerPath().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (file < 0)
        return;
    [[maybe_unused]] const ssize_t written = ::write(file, line.data(), line.size());
    ::close(file);
}

// The period the level rests on: the latest of the periods at the advice's level, else the run's
// last reading.
std::int32_t periodOf(const advice::ModelAdvice& advice) {
    // Only starts of 0 or more are kept; for example, High periods starting at 10 and 40 give 40,
    // and no High period gives the last reading.
    std::int32_t start = -1;
    for (const advice::Period& period : advice.periods)
        if (period.level == advice.level)
            start = std::max(start, period.start);
    return start >= 0 ? start : advice.lastReading;
}

// Each line goes to the error output with the program prefix, and also to the statusNote hook when
// one is installed.
void say(const std::string& line, std::ostream& errors) {
    errors << "TILMA32: " << line << "\n";
    if (const auto& note = hostState().hooks.statusNote)
        note(line);
}

// Mails `text` (headers and body) with the mail command to `to`; false with the reason.
bool sendMail(const std::string& command, const std::string& to, const std::string& text,
              std::string& reason) {
    std::vector<std::string> words = platform::splitCommandLine(command);
    if (words.empty()) {
        reason = "the mail command is empty";
        return false;
    }
    // mkstemp replaces the Xs with a unique name and opens the file; it is unlinked once the
    // program has ended.
    char name[] = "/tmp/tilma-mail-XXXXXX";
    const int file = ::mkstemp(name);
    if (file < 0) {
        reason = "cannot write the mail";
        return false;
    }
    // A short write skips the program: the code stays -1 and is reported as not started.
    const bool written = ::write(file, text.data(), text.size()) == ssize_t(text.size());
    ::close(file);
    // The message goes to the program's input, as a sendmail-compatible program reads it; the shell
    // only redirects, the words stay its arguments.
    std::vector<std::string> run = {"/bin/sh", "-c", "exec \"$@\" < \"$TILMA_MAIL_FILE\"", "sh"};
    run.insert(run.end(), words.begin(), words.end());
    run.push_back(to);
    const int code = written ? platform::runProgramToEnd(run, {{"TILMA_MAIL_FILE", name}}, "") : -1;
    ::unlink(name);
    if (code != 0)
        reason = code < 0 ? "it could not be started" : "it ended with code " + std::to_string(code);
    return code == 0;
}

} // namespace

// Returns 1 when a new High alert was raised and 0 otherwise; lower levels and repeats stay
// silent.
int alertAfterRun(const std::string& modelStem, const std::string& fieldKey, std::ostream& errors) {
    const std::string sites = tilmaDirectory(TRH_DIR_SITES);
    advice::RunContext context;
    context.folder = sites;
    context.outputRecordFile = platform::joinPath(sites, fieldKey + ".ODM");
    context.sprays = advice::fieldSprays(fieldKey);
    const CurrentSelection& selection = hostState().selection;
    // Registers the current selection with the database before the advice is read.
    TDB_RegisterInfo(selection.farmKey.c_str(), selection.fieldKey.c_str(), selection.modelStem.c_str());
    const advice::ModelAdvice advice = advice::readAdvice(modelStem, context);
    if (advice.level != advice::Level::High)
        return 0;
    // The key is field, model and period start, separated by tabs; High again in a later period
    // makes a new key, so each period alerts once.
    const std::string key = fieldKey + "\t" + modelStem + "\t" + std::to_string(periodOf(advice));
    if (alertedBefore(key))
        return 0;
    // The key is noted before any notification, so a failed notification or mail is not retried by
    // later runs.
    remember(key);

    // Display names come from the register, falling back to the keys when none are listed.
    std::string field = firstListedValue(listing::kFieldById, fieldKey, 1, kNameCapacity);
    std::string model = firstListedValue(listing::kModelById, modelStem, 1, kNameCapacity);
    if (field.empty())
        field = fieldKey;
    if (model.empty())
        model = modelStem;
    const std::string title = model + " high for " + field;
    const auto& notify = hostState().hooks.notify;
    if (!notify || !notify(title, advice.sentence))
        say("alert: " + platform::printable(title) + ": no notification service answered", errors);

    const std::string command = platform::readProfileString(kSettingsFile, "Alerts", "MailCommand", "");
    const std::string to = platform::readProfileString(kSettingsFile, "Alerts", "MailTo", "");
    // Without a mail command no mail is tried and nothing is said; a command without MailTo is
    // reported instead.
    if (!command.empty()) {
        std::string reason;
        const std::string mail = "To: " + to + "\nSubject: TILMA: " + title + "\n\n" + field + ", " + model +
                                 ": high.\n" + advice.sentence + "\n";
        if (to.empty())
            say("alert: no [Alerts] MailTo in TILMA.INI: no mail sent", errors);
        else if (!sendMail(command, to, mail, reason))
            say("alert: the mail command failed: " + reason, errors);
    }
    return 1;
}

} // namespace tilma::host
