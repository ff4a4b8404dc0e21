/*
 * Passes a fixed title and line to homebox.
 */
#include "screens/info/info.h"

#include "screens/homes/homes.h"

// The slot goes unread, so every slot gives the same text.
void enchbox(int) { homebox("Enchantment", "The enchantment in force and its caster will be shown here."); }
