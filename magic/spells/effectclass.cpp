/*
 * Answers 0 to each question about effects, item spells and blood bonds, whatever the arguments.
 */
#include "magic/spells/effectclass.h"

int nodamageeffect(int) { return 0; }
int isdamageeffect(int) { return 0; }
int ishostileritual(int) { return 0; }
int isstrikeritual(int) { return 0; }
int isworldritual(int) { return 0; }
int hasitemspell(int, int) { return 0; }
int bloodbond(int, int, int, int, int, int) { return 0; }
