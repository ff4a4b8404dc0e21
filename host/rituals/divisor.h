// How hard the computer nations hold back their rituals this month.
#pragma once

// The divisor of every ritual's worth: 1 normally, 10 while global
// enchantment 57 lies on the world; when the game
// has a cataclysm, 5 two months before it (10 under that enchantment), 10
// the month before, and 20 from its month on.
int ritualdivisor();
