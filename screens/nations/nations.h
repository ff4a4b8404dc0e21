// The nation screens: heroes, rival pretenders, enchantments, temples and
// the thrones.
#pragma once

// The Hall of Fame.
void hof(int nation);
// The pretenders of the world.
void viewpretenders(int nation);
// The global enchantments; 0, or the province the player clicked.
int viewench(int nation);
// The nation's temples.
void vt(int nation);
// The Thrones of Ascension.
void viewthrones(int nation);
