/*
 * Gives batscene an empty weak body, which a strong definition overrides.
 */
#include "screens/battleview/scenehome.h"

__attribute__((weak)) void batscene() {}
