#include "startup/config.h"

uiprefs prefs;

void resetprefs() {}
void loadconfig() {}
void saveconfig() {}
void readconfig(std::FILE *, int) {}
void writeconfig(std::FILE *) {}
