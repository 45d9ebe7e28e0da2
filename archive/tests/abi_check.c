/* Calls SMFIO32 through its export names alone, declared here by hand: creates an archive, reopens it
 * and reads values, gaps, days without data, dates and daily extremes. Runs in the folder given as its
 * argument; prints one line per result that differs from the expected one and exits 0 when all match. */
#include <math.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

typedef struct {
    int tolerance, action, next, info;
} Rule;

int OpenSMFFile(const char* stem, int columnCount, const char* names);
int WriteSMFRecord(int handle, const char* timeText, const double* values);
int CloseSMFFile(int handle);
int SMFReadOpen(const char* path, int flag);
int SMFReadData(int handle, int backupHandle, Rule* rules, int firstRule, char* dateTime, const char* column,
                const char* third, char* value, char* status);
int SMFReadClose(int handle);

static int failures = 0;
static char date[40], third[101], value[101], status[101];

/* One request: the date and request code go in, the answer comes back in the buffers above. */
static void ask(int handle, Rule* rules, const char* when, const char* request) {
    strcpy(date, when);
    strcpy(status, request);
    SMFReadData(handle, -1, rules, 0, date, "Air Temp", third, value, status);
}

static void expectText(const char* what, const char* got, const char* expected) {
    if (strcmp(got, expected) != 0) {
        printf("%s: got '%s', expected '%s'\n", what, got, expected);
        ++failures;
    }
}

static void expectValue(const char* what, const char* status, const char* value, double expected) {
    double got;
    memcpy(&got, value, sizeof got);
    if (strcmp(status, "S") != 0 || fabs(got - expected) > 1e-9) {
        printf("%s: status '%s', value %g, expected %g\n", what, status, got, expected);
        ++failures;
    }
}

int main(int argc, char** argv) {
    char text[20];
    int handle, hour;
    double values[2];
    /* Rule 0: Interpolate gaps up to 120 minutes (the only rule of column 0). */
    Rule rules[1] = {{120, 1, -1, 0}};

    if (argc < 2 || chdir(argv[1]) != 0)
        return 2;

    /* 2 March 2005, hourly; the 05:00 to 07:00 readings are left out (a 4-hour gap), then one more
     * hour left out on 3 March: 02:00 (a 2-hour gap). Written backwards to check the time order. */
    handle = OpenSMFFile("FIELD", 2, "Air Temp\tRainfall");
    for (hour = 23; hour >= 0; --hour) {
        if (hour >= 5 && hour <= 7)
            continue;
        sprintf(text, "2005/03/02 %02d:00:00", hour);
        values[0] = hour;
        values[1] = 0.5;
        if (WriteSMFRecord(handle, text, values) != 1)
            printf("write %s failed\n", text), ++failures;
    }
    values[0] = 24;
    WriteSMFRecord(handle, "2005/03/03 00:00:00", values);
    values[0] = 25;
    WriteSMFRecord(handle, "2005/03/03 01:00:00", values);
    values[0] = 27;
    WriteSMFRecord(handle, "2005/03/03 03:00:00", values);
    if (CloseSMFFile(handle) != 1)
        printf("close failed\n"), ++failures;

    handle = SMFReadOpen("FIELD.SMF", 0);
    if (handle < 0) {
        printf("SMFReadOpen: %d\n", handle);
        return 1;
    }

    ask(handle, rules, "2005/03/02 10:00:00", "S");
    expectValue("value at a record", status, value, 10);

    ask(handle, rules, "2005/03/03 02:24:00", "S");
    expectValue("2-hour gap interpolated", status, value, 26.4);

    ask(handle, rules, "2005/03/02 06:00:00", "S");
    expectText("4-hour gap beyond the rule", status, "XC");

    ask(handle, rules, "2005/03/04 00:00:00", "");
    expectText("day without data", status, "XD");
    ask(handle, rules, "2005/03/03 23:48:00", "");
    expectText("day with data", status, "");

    ask(handle, rules, "", "F");
    expectText("F", value, "2005/03/02 00:00:00");
    ask(handle, rules, "", "L");
    expectText("L", value, "2005/03/03 03:00:00");
    ask(handle, rules, "", "l");
    expectText("l", date, "2005/03/03 03:00:00");

    ask(handle, rules, "2005/03/02 00:00:00+024:00", "D");
    expectText("D minimum", value + 40, "0");
    expectText("D maximum", value + 60, "23");
    expectText("D status", status, "D");

    SMFReadClose(handle);
    SMFReadClose(-1);
    return failures == 0 ? 0 : 1;
}
