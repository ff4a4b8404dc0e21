/*
 * Answers five of the nation screens with a homebox holding a title and one sentence; the nation
 * is ignored, and viewench returns 0, meaning no province was clicked.
 */
#include "screens/nations/nations.h"

#include "screens/homes/homes.h"

void hof(int) { homebox("Hall of Fame", "The most famous heroes of this era will be listed here."); }

void viewpretenders(int) { homebox("Pretenders", "The competing pretender gods will be listed here."); }

int viewench(int)
{
    homebox("Enchantments", "The global enchantments in force will be listed here.");
    return 0;
}

void vt(int) { homebox("Temples", "The nation's temples and their provinces will be listed here."); }

void viewthrones(int) { homebox("Thrones of Ascension", "The thrones and who holds them will be listed here."); }
