/* Calls MODSVC32 through its export names alone, declared here by hand, and prints one line per
 * result that differs from the expected one. Exits 0 when everything matched. */
#include <math.h>
#include <stdio.h>
#include <string.h>

/* Declared by hand with no header, so the program checks the exported C names and parameter types
   alone. */
int TRH_DateToMinutes(const char*);
int TRH_MinutesToDate(char*, int);
int TRH_SetDate(char*, int, int, int, int, int, int);
int TRH_IncDateTime(const char*, char*, int);
int TRH_GetFormattedDate(char*, const char*);
double TRH_PalNorm(double, int);
void TRH_DayLength(int, double, int*, int*);
int TRH_GetTabDelimitedItem(char*, int, const char*, int);
char* TRH_GetTILMADir(int, char*, int);

/* Counts mismatches; it decides the exit status. */
static int failures = 0;

static void expectInt(const char* what, long got, long expected) {
    if (got != expected) {
        printf("%s: got %ld, expected %ld\n", what, got, expected);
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
    char text[20];
    char path[200];
    int sunrise = 0, sunset = 0;

    /* 25 years from 1980 with 7 leap days give 9132 days, plus 109 days to April 20 is 9241 days,
       times 1440 is 13307040, plus 447 minutes for 07:27. */
    expectInt("DateToMinutes 2005/04/20 07:27", TRH_DateToMinutes("2005/04/20 07:27:00"), 13307487);
    TRH_MinutesToDate(text, 13307487);
    expectText("MinutesToDate 13307487", text, "2005/04/20 07:27:00");
    TRH_MinutesToDate(text, -1);
    /* -1 is one minute before the count starts. */
    expectText("MinutesToDate -1", text, "1979/12/31 23:59:00");
    TRH_SetDate(text, 2004, 2, 29, 23, 0, 0);
    /* Input and output share one buffer; 60 minutes after 23:00 on the leap day lands on March 1. */
    TRH_IncDateTime(text, text, 60);
    expectText("IncDateTime in place", text, "2004/03/01 00:00:00");
    TRH_GetFormattedDate(text, "2005/04/05 10:00:00");
    expectText("GetFormattedDate", text, "5 Apr 2005");
    if (fabs(TRH_PalNorm(2.0, 1) - 0.0227497) > 5e-8) {
        printf("PalNorm(2, 1) = %.9f\n", TRH_PalNorm(2.0, 1));
        ++failures;
    }
    /* Latitude 0.005 is almost the equator, so sunrise and sunset fall at 06:00 and 18:00, 360 and
       1080 minutes. */
    TRH_DayLength(100, 0.005, &sunrise, &sunset);
    expectInt("DayLength sunrise", sunrise, 360);
    expectInt("DayLength sunset", sunset, 1080);
    expectInt("GetTabDelimitedItem", TRH_GetTabDelimitedItem(text, 20, "a\tb\tc", 2), 1);
    expectText("GetTabDelimitedItem text", text, "c");
    /* Code 9 names no directory, so the text is empty. */
    expectText("GetTILMADir 9", TRH_GetTILMADir(9, path, 200), "");
    /* Any mismatch makes the exit status 1. */
    return failures == 0 ? 0 : 1;
}
