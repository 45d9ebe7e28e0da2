// The model behind the dialog tests. Its behaviour is set through the environment, because the
// library loads it afresh for every call:
//   DLGTEST_LOG      every call is appended to this file, one line each, tabs shown as '|'
//   DLGTEST_STATES   CheckStatus states per question, e.g. "0,1,4"
//   DLGTEST_REWRITE  CheckStatus replaces the answers with this text ('|' for tabs)
//   DLGTEST_REFUSE   CheckRange refuses with this message
// AddEvent stores a field event of source "TEST", kind 1, named by its second answer, after asking
// whether to overwrite one on the same day. SprayForm is a form export of the block dialog.
#include "MODSVC32.h"
#include "TILMADB32.h"
#include "TILMAMOD.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string shown(std::string text) {
    for (char& c : text)
        if (c == '\t')
            c = '|';
    return text;
}

void log(const std::string& line) {
    if (const char* path = std::getenv("DLGTEST_LOG"))
        if (FILE* file = std::fopen(path, "a")) {
            std::fprintf(file, "%s\n", line.c_str());
            std::fclose(file);
        }
}

std::string item(const char* answers, int index) {
    char value[256] = {};
    TRH_GetTabDelimitedItem(value, sizeof value, answers, index);
    return value;
}

} // namespace

extern "C" {

int CheckStatus(int dialog, char* answers, int* states) {
    log("CheckStatus " + std::to_string(dialog) + " " + shown(answers));
    if (const char* list = std::getenv("DLGTEST_STATES"))
        for (int i = 0; *list; ++i) {
            states[i] = std::atoi(list);
            list = std::strchr(list, ',');
            if (!list)
                break;
            ++list;
        }
    if (const char* rewrite = std::getenv("DLGTEST_REWRITE")) {
        std::string text = rewrite;
        for (char& c : text)
            if (c == '|')
                c = '\t';
        std::snprintf(answers, 1001, "%s", text.c_str());
    }
    return 1;
}

int CheckRange(int dialog, const char* answers, char* message) {
    log("CheckRange " + std::to_string(dialog) + " " + shown(answers));
    if (const char* refusal = std::getenv("DLGTEST_REFUSE")) {
        std::snprintf(message, 256, "%s", refusal);
        return 0;
    }
    return 1;
}

int AddEvent(int type, const char* answers) {
    log("AddEvent " + std::to_string(type) + " " + shown(answers));
    const std::string date = item(answers, 0);
    const std::string name = item(answers, 1);
    if (TDB_QueryOverwriteEvent(2, 0, date.c_str(), "TEST", "", 1) != 0)
        return 0;
    return TDB_AddEvent(2, 0, date.c_str(), "TEST", name.c_str(), 1, nullptr) == 1;
}

__attribute__((visibility("default"))) int SprayForm(void* window, const char* blockID) {
    log(std::string("SprayForm ") + blockID + (window == TRH_GetMainWindow() ? " owned" : " not owned"));
    return 1;
}

} // extern "C"
