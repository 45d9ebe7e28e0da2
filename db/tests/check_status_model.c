/* A model plug-in for the tests: its CheckStatus says that the first question needs no answer and
 * records the flags it was given. */
#define EXPORT __attribute__((visibility("default")))

EXPORT int lastFlags = -1;

EXPORT int CheckStatus(int dialog, char* answers, int* states) {
    (void)answers;
    lastFlags = dialog;
    states[0] = 1;
    return 1;
}
