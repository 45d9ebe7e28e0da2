#pragma once

#include <string>

// One model run at a time per Sites folder. Runs share the folder's run files and data-set names, and
// a run's clean-up deletes the previous run's files: two host windows, a scheduled run and
// TILMA32 --run on one register would otherwise cut each other's outputs. The lock is an exclusive
// lock (flock) on the folder itself; the report compiler a run starts inherits it, so the next run
// also waits for the compile.
namespace tilma::host {

class RunLock {
public:
    // Takes the lock of `folder`, waiting for another process's run as long as it lasts; a notice
    // (`notice`, else one saying that another run uses the folder) goes to the host's waitingForRun
    // hook (else the error output) once the wait takes long. Within a process the lock nests: only
    // the outermost holder takes and gives it back.
    explicit RunLock(const std::string& folder, const std::string& notice = {});
    ~RunLock();
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;

    // False when the folder could not be opened (the run then goes on unguarded, as before).
    bool held() const { return held_; }

    // Lets (true) or stops (false) programs started from now on inherit the lock, for the report
    // compiler of the run; the lock then lasts until the last of the run and the compiler ends.
    static void inheritByPrograms(bool inherit);

private:
    bool held_ = false;
    bool outermost_ = false;
};

} // namespace tilma::host
