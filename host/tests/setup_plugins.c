/* Plug-ins that the setup dialogs' tests install from a disk folder, one source built three ways:
 *   PESTX.DLL    a model of the crop group "Fruit" named "Pest X";
 *   EXOTIC.DLL   a model of the group "Tropical", a class the register does not know;
 *   SETUPLOG.DLL a data source that names itself "Setup Test Logger". */
#include <string.h>

#if defined(SETUPLOG)
__attribute__((visibility("default"))) int Describe(char* name) {
    strcpy(name, "Setup Test Logger");
    return 1;
}
#else
#include "TILMAMOD.h"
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
#endif
