#include "screens/tempfiles.h"

void deletetempfiles() {}
