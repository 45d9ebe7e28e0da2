/* Uses the register through the export names alone, declared here by hand: adds a farm and a field,
 * registers a field question, stores and reads its answer, and lists the farms. Prints one line per
 * result that differs from the expected one and exits 0 when everything matched. */
#include <stdio.h>
#include <string.h>

/* No header is included, so these prototypes must match the exported signatures by hand; a
   mismatch shows up as wrong results, not as a compile error. */
int TDB_ConnectToDatabase(void);
int TDB_DisconnectFromDatabase(void);
int TDB_AddFarm(const char*);
int TDB_AddField(const char*, const char*);
int TDB_GetFieldID(const char*, const char*, char*, int);
int TDB_ListTable(int, char*, int*);
int TDB_ListConstrainTable(int, const char*, char*, int*);
int TDB_RegisterInfo(const char*, const char*, const char*);
int TDB_Register(int, const char*, const char*, const char*, const char*, int, int, double, double);
int TDB_SetInfo(int, const char*, const char*);
int TDB_QuickInfo(int, const char*, char*, int);
int TDB_GetInfo(int, const char*, int, int, const char*, char*, const char*, const char*);

/* Counts the mismatches; main exits 0 only while it stays zero. */
static int failures = 0;

static void expectInt(const char* what, int got, int expected) {
    if (got != expected) {
        printf("%s: got %d, expected %d\n", what, got, expected);
        ++failures;
    }
}

static void expectText(const char* what, const char* got, const char* expected) {
    if (strcmp(got, expected) != 0) {
        printf("%s: got '%s', expected '%s'\n", what, got, expected);
        ++failures;
    }
}

int main(void) {
    char field[32] = "";
    char text[256] = "";
    /* The answers of TDB_GetInfo come back in one buffer, each answer followed by a tab. */
    char answers[1001] = "";
    int count = -1;

    expectInt("connect", TDB_ConnectToDatabase(), 1);
    expectInt("add farm Orchard", TDB_AddFarm("Orchard"), 1);
    expectInt("add farm Home", TDB_AddFarm("Home"), 1);
    /* "Home" was the second farm added, so in a fresh register it is farm 2, the one the field is
       added to. */
    expectInt("add field", TDB_AddField("North", "2"), 1);
    expectInt("field ID", TDB_GetFieldID("North", "2", field, sizeof field), 1);
    expectText("field ID", field, "1");
    expectInt("run context", TDB_RegisterInfo("2", field, "SCABMOD"), 1);
    expectInt("register", TDB_Register(2, "Variety", "Main variety", "", "", 1, 30, 0.0, 0.0), 1);
    /* Registering the same question a second time answers 4 instead of 1. */
    expectInt("register again", TDB_Register(2, "Variety", "Main variety", "", "", 1, 30, 0.0, 0.0), 4);
    expectInt("store answer", TDB_SetInfo(2, "VARIETY", "Cox"), 1);
    expectInt("read answer", TDB_QuickInfo(2, "VARIETY", text, sizeof text), 1);
    expectText("answer", text, "Cox");
    /* One key is asked for, so the result is its single answer and a tab: "Cox\t". */
    expectInt("read answers", TDB_GetInfo(0, "Configure", 2, 1, "Variety", answers, "", ""), 1);
    expectText("answers", answers, "Cox\t");
    expectInt("list farms", TDB_ListTable(1, text, &count), 1);
    /* Farms are listed as ID and name pairs, each followed by a tab, and the count is returned
       separately; Home comes first although it was added second. */
    expectText("farms", text, "2\tHome\t1\tOrchard\t");
    expectInt("farm count", count, 2);
    expectInt("fields of farm 2", TDB_ListConstrainTable(1, "2", text, &count), 1);
    expectText("fields", text, "1\tNorth\t");
    expectInt("disconnect", TDB_DisconnectFromDatabase(), 1);
    /* After the last disconnect, calls answer 3, the code for no connection. */
    expectInt("closed", TDB_AddFarm("Late"), 3);
    return failures == 0 ? 0 : 1;
}
