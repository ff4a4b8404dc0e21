#include "screens/info/info.h"

#include "screens/homes/homes.h"

void viewscoregraphs(int) { homebox("Score Graphs", "The nations will be compared in graphs here."); }

void enchbox(int) { homebox("Enchantment", "The enchantment in force and its caster will be shown here."); }
