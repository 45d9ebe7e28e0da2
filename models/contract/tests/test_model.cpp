// TESTMOD: a model plug-in for tests. It exports the whole contract; Process mode 0 registers a small
// menu, mode 1 reads the weather archive through TRH_DataCall, writes what it read into TESTMOD.TXT in
// the current folder and then its outputs as a model does (a graph "TestA" with an annotation and a
// table "TESTTAB": data files, data set descriptions and the run's output records), and the menu
// modes note their call in TESTMOD.TXT.
//
// It also exports a Picture.
//
// Environment knobs: TESTMOD_FLAGS (the registration flags, default 0), TESTMOD_REGISTER_RESULT (what
// mode 0 returns, default 1), TESTMOD_STEPS (12-minute readings of a run, default 120: one day),
// TESTMOD_RUN_RESULT (what a run returns, default 2; any other value stops it once its progress
// window opened, as a model stops whose answers could not be read), TESTMOD_CRASH_STEM (a run for
// this stem, the field key, ends the process as a plug-in that crashes does), TESTMOD_PRINT (a line a
// run prints on the standard output, as a chatty plug-in does).
#include "TILMAMOD.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* kColumns[] = {"Air Temp", "Humidity", "Leaf wet", "Rainfall"};
constexpr int kColumnCount = 4;
constexpr const char* kOutputNames[] = {"Test Graph", "Test Table"};
constexpr const char* kReportFile = "TESTMOD.TXT";

struct MenuEntry {
    unsigned char kind;
    const char* text;
};
constexpr MenuEntry kMenu[] = {
    {MODEL_MENU_ENTRY, "Settings..."},
    {MODEL_MENU_ENTRY, "-"},
    {MODEL_MENU_SUBMENU, "Reports"},
    {MODEL_MENU_SUBMENU_ENTRY, "Daily Report"},
    {MODEL_MENU_SUBMENU_ENTRY, "Season Report"},
    {MODEL_MENU_ENTRY | MODEL_MENU_GREYED, "Greyed Entry"},
};
constexpr int kMenuEntries = sizeof kMenu / sizeof kMenu[0];

int environmentNumber(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

void copyText(char* buffer, std::size_t capacity, const char* text) {
    std::snprintf(buffer, capacity, "%s", text);
}

// One met-data request: `request` goes into the status buffer, the answer comes back in the buffers.
struct Reply {
    char date[MODEL_DATA_BUFFER] = "";
    char third[MODEL_DATA_BUFFER] = "";
    char value[MODEL_DATA_BUFFER] = "";
    char status[MODEL_DATA_BUFFER] = "";
};

Reply ask(TRH_MetDataCallback callback, const char* date, const char* column, const char* request) {
    Reply r;
    copyText(r.date, sizeof r.date, date);
    copyText(r.status, sizeof r.status, request);
    TRH_DataCall(r.date, column, r.third, r.value, r.status, callback);
    return r;
}

// The outputs of a run, written through the model services as the suite's models write theirs.
void writeOutputs(const char* stem, int readings) {
    ODM_Reset(stem);
    if (FILE* data = std::fopen("TestA.ODD", "w")) {
        for (int i = 0; i < readings; ++i)
            std::fprintf(data, "%d,%d,%d\n", i, i % 10, 100 - i % 10);
        std::fclose(data);
    }
    ODS_Open(stem);
    ODS_SetGraphTitle("Test Graph");
    ODS_SetNumSets(3);
    ODS_SetNumPoints(readings);
    ODS_SetXAxisStyle(256);
    ODS_SetStartDateInterval(12);
    ODS_SetGraphicAnnotations(1);
    GSA_Reset("TestA");
    GSA_Text("TestA", -1e-80, -1e-80, " Conidia", 0, 0x020000FF, 0);
    ODS_WriteFile("TestA");
    ODM_WriteRecord(stem, "TestA", 0, 0, 100, 100);

    if (FILE* table = std::fopen("TESTTAB.ODD", "w")) {
        std::fprintf(table, "Readings,143,%d,131\n", readings);
        std::fclose(table);
    }
    ODS_Open(stem);
    ODS_SetGraphTitle("Test Table");
    ODS_SetNumSets(2);
    ODS_SetNumPoints(1);
    ODS_SetTableColumnWidth(0, 20);
    ODS_SetTableColumnWidth(1, 10);
    ODS_WriteFile("TESTTAB");
    ODM_WriteRecord(stem, "TESTTAB", 0, 0, 0, 0);
}

int run(const char* stem, TRH_MetDataCallback callback) {
    if (const char* crash = std::getenv("TESTMOD_CRASH_STEM"); crash && stem && std::strcmp(crash, stem) == 0)
        std::abort();
    if (const char* line = std::getenv("TESTMOD_PRINT")) {
        std::printf("%s\n", line);
        std::fflush(stdout);
    }
    FILE* out = std::fopen(kReportFile, "w");
    if (!out)
        return MODEL_RESULT_STOPPED;
    std::fprintf(out, "stem\t%s\n", stem ? stem : "");
    const Reply first = ask(callback, "", "Air Temp", "F");
    const Reply last = ask(callback, "", "Air Temp", "L");
    const Reply lastDate = ask(callback, "", "Air Temp", "l");
    const bool haveFirst = std::strcmp(first.status, "XC") != 0;
    std::fprintf(out, "first\t%s\n", haveFirst ? first.value : "XC");
    std::fprintf(out, "last\t%s\n", std::strcmp(last.status, "XC") != 0 ? last.value : "XC");
    std::fprintf(out, "l\t%s\n", std::strcmp(lastDate.status, "XC") != 0 ? lastDate.date : "XC");

    const int steps = environmentNumber("TESTMOD_STEPS", 120);
    TRH_OpenModelGauge("Test Model");
    if (const int stopped = environmentNumber("TESTMOD_RUN_RESULT", MODEL_RESULT_OUTPUTS);
        stopped != MODEL_RESULT_OUTPUTS) {
        TRH_CloseModelGauge();
        std::fclose(out);
        return stopped;
    }
    if (haveFirst) {
        char date[20];
        std::snprintf(date, sizeof date, "%.10s 00:00:00", first.value);
        for (int step = 0; step < steps; ++step, TRH_IncDateTime(date, date, 12)) {
            TRH_UpDateModelGauge(steps > 0 ? step * 100 / steps : 100);
            if (std::strcmp(ask(callback, date, "Air Temp", "").status, "XD") == 0) {
                std::fprintf(out, "%s\tXD\n", date);
                continue;
            }
            std::fprintf(out, "%s", date);
            for (const char* column : kColumns) {
                const Reply r = ask(callback, date, column, "S");
                double v = 0;
                TRH_CnvtBinaryDouble(r.value, &v);
                if (std::strcmp(r.status, "XC") == 0)
                    std::fprintf(out, "\tXC");
                else
                    std::fprintf(out, "\t%.6g", v);
            }
            std::fprintf(out, "\n");
        }
        char day[40];
        std::snprintf(day, sizeof day, "%.10s 00:00:00+024:00", first.value);
        const Reply daily = ask(callback, day, "Air Temp", "D");
        std::fprintf(out, "D\t%s\t%s\t%s\t%s\n", day, daily.value + 40, daily.value + 60, daily.status);
    }
    std::fclose(out);
    writeOutputs(stem ? stem : "", steps);
    TRH_CloseModelGauge();
    return MODEL_RESULT_OUTPUTS;
}

int registerMenu(void* param) {
    if (auto* record = static_cast<ModelMenuRecord*>(param)) {
        record->flags = environmentNumber("TESTMOD_FLAGS", 0);
        copyText(record->title, sizeof record->title, "Test Model");
        for (int i = 0; i < kMenuEntries; ++i) {
            record->items[i].kind = kMenu[i].kind;
            copyText(record->items[i].text, sizeof record->items[i].text, kMenu[i].text);
        }
    }
    return environmentNumber("TESTMOD_REGISTER_RESULT", MODEL_RESULT_REGISTERED);
}

int menuCommand(int mode) {
    if (FILE* out = std::fopen(kReportFile, "a")) {
        std::fprintf(out, "mode\t%d\n", mode);
        std::fclose(out);
    }
    return 1;
}

} // namespace

extern "C" {

int Describe(char* group, char* name) {
    std::strcpy(group, "Test");
    std::strcpy(name, "Test Model");
    return 1;
}

int About(int item, char* text) {
    static constexpr const char* kAbout[] = {"TESTMOD.CHM", "Test Model for TILMA", "Test copyright line",
                                             "TILMA"};
    if (item < 0 || item > 3)
        return 0;
    std::strcpy(text, kAbout[item]);
    return 1;
}

// A small picture, so that the host's model pictures can be seen working: a pale green card with a
// rising line.
int Picture(char* buffer, int capacity) {
    static constexpr char kPicture[] =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"368\" height=\"272\">"
        "<rect width=\"368\" height=\"272\" fill=\"#e8f0e0\"/>"
        "<path d=\"M40 220L120 170L200 190L330 60\" stroke=\"#2e7d32\" stroke-width=\"8\" fill=\"none\"/>"
        "<text x=\"40\" y=\"60\" font-family=\"sans-serif\" font-size=\"30\" fill=\"#1b5e20\">Test "
        "Model</text>"
        "</svg>";
    const int size = static_cast<int>(sizeof kPicture - 1);
    if (buffer && capacity >= size)
        std::memcpy(buffer, kPicture, sizeof kPicture - 1);
    return size;
}

int TotalColumns(void) {
    return kColumnCount;
}

int Columns(char* name, int index) {
    if (index < 0 || index >= kColumnCount)
        return 0;
    copyText(name, MODEL_COLUMN_NAME_BUFFER, kColumns[index]);
    return index;
}

int NumberOfOutputs(void) {
    return 2;
}

int Outputs(int index, char* name, int* kind, int* group, int* left, int* top, int* width, int* height,
            int* defaultOn) {
    *defaultOn = 1;
    if (index < 0 || index > 1)
        return 0;
    copyText(name, MODEL_OUTPUT_NAME_BUFFER, kOutputNames[index]);
    *kind = index == 0 ? MODEL_OUTPUT_LINE_GRAPH : MODEL_OUTPUT_TABLE;
    *group = index + 1;
    *left = 0;
    *top = index * 50;
    *width = 100;
    *height = 50;
    return index;
}

int NumberOfRules(void) {
    return kColumnCount;
}

int Rules(int index, int* column, int* maxGapMinutes, int* kind, char* text) {
    if (index < 0 || index >= kColumnCount)
        return 0;
    *column = index;
    *maxGapMinutes = 720;
    *kind = MODEL_RULE_INTERPOLATE;
    text[0] = '\0';
    return index;
}

int Process(int mode, char* outputStem, void* param, TRH_MetDataCallback callback) {
    if (mode == MODEL_MODE_REGISTER)
        return registerMenu(param);
    if (mode == MODEL_MODE_RUN)
        return run(outputStem, callback);
    if (mode >= MODEL_MODE_FIRST_COMMAND && mode < MODEL_MODE_FIRST_COMMAND + kMenuEntries)
        return menuCommand(mode);
    return MODEL_RESULT_STOPPED;
}

int AddEvent(int type, const char* answers) {
    return (type == MODEL_EVENT_PHENOLOGY || type == MODEL_EVENT_SEVERE_WEATHER) && answers ? 1 : 0;
}

int CheckRange(int /*dialog*/, const char* answers, char* message) {
    if (answers && std::strstr(answers, "bad")) {
        std::strcpy(message, "Refused by the test model");
        return 0;
    }
    return 1;
}

// The first question is locked; in the answer check that says it needs no answer.
int CheckStatus(int /*dialog*/, char* /*answers*/, int* states) {
    if (states)
        states[0] = MODEL_QUESTION_DISABLE;
    return 1;
}

// A form of a block question (a question of type 100 and above names its export): notes its call.
__attribute__((visibility("default"))) int TestForm(void* /*window*/, const char* blockID) {
    if (FILE* out = std::fopen(kReportFile, "a")) {
        std::fprintf(out, "form\t%s\n", blockID ? blockID : "");
        std::fclose(out);
    }
    return 1;
}

} // extern "C"
