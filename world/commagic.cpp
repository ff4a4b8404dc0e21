/*
 * Answers without looking at the commander: skills, levels and counts come back as 0, while mxs
 * and comarmyfull give 1. Functions with output pointers set them to 0 as well.
 */
#include "world/commagic.h"

// Least behaviour until the rules are filled in.
int ignoremute = 0;
int gm(int, int) { return 0; }
int gmmin(int, int) { return 0; }
int comresearch(int, int) { return 0; }
int grm(int, int) { return 0; }
int mxs(int) { return 1; }
// Both outputs are optional; a null pointer is skipped, and one that is given always gets a value.
int maxcomunits(int, int *undead, int *magic) { if (undead) *undead = 0; if (magic) *magic = 0; return 0; }
int monleadership(int, int *undead, int *magic) { if (undead) *undead = 0; if (magic) *magic = 0; return 0; }
int clu(int, int) { return 0; }
int cuaf(int) { return 0; }
// The fixed 1 reads as a full army to a caller that tests it.
int comarmyfull(int) { return 1; }
int comnbrsquads(int, int) { return 0; }
int comunits_total2(int) { return 0; }
int compriestlevel(int) { return 0; }
int reanimstd(int) { return 0; }
int reanimghost(int) { return 0; }
int reanimgreek(int) { return 0; }
int reanimmanikin(int, int *capacity) { if (capacity) *capacity = 0; return 0; }
int haspaths(int) { return 0; }
int hasrawpaths(int) { return 0; }
int magicuser(int) { return 0; }
int ishighpriest(int) { return 0; }
int xpstars(int) { return 0; }
