#pragma once

#include <string>

// What the output writers (data sets, output records, annotations) share: the folder they write into
// and how a file name is found there.
namespace tilma::modsvc {

// Makes the active user folder current; when it cannot be entered the current folder stays, and the
// files go there (during a model run that is the Sites folder).
void enterOutputFolder();

// `name` + `extension` in the current folder. When a file of that name exists in another case, that
// file is meant (the suite's files were named without regard to case).
std::string outputFileName(const char* name, const char* extension);

// Deletes the file `name` + `extension` from the current folder, in whatever case it was written.
void removeOutputFile(const char* name, const char* extension);

// Writes all of `bytes` to an open file descriptor and closes it. False when anything failed.
bool writeAllAndClose(int fd, const std::string& bytes);

// Keeps the first failed output write since the host last asked (TRH_TakeOutputWriteFailure): the
// file and the system's reason, taken from errno.
void noteWriteFailure(const std::string& path);

// Appends `bytes` to the file, creating it when missing. False when it cannot be opened or written.
bool appendToFile(const std::string& path, const std::string& bytes);

} // namespace tilma::modsvc
