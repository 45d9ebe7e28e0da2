/* Models that the setup dialogs' tests install from a disk folder, one source built two ways:
 *   PESTX.DLL    a model of the crop group "Fruit" named "Pest X";
 *   EXOTIC.DLL   a model of the group "Tropical", a class the register does not know. */
#include "TILMAMOD.h"

#include <string.h>

MODEL_EXPORT int Describe(char* group, char* name) {
#if defined(PESTX)
    strcpy(group, "Fruit");
    strcpy(name, "Pest X");
#else
    strcpy(group, "Tropical");
    strcpy(name, "Exotic Pest");
#endif
    return 1;
}
