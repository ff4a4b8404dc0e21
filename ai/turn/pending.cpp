// Phases still to come; each gives no order yet.
#include "ai/phases.h"

// Bodies here ignore their arguments and change no state, so a call has no effect at whatever
// point of the turn it comes.
void ai_breaksiege(int) {}
void ai_attack(int) {}
void ai_sailattack(int) {}
void ai_movetomagnet(int, int, int) {}
int aimoveorder(int, int, int) { return 0; }
void ai_movetoarmies(int) {}
void ai_sailtofront(int) {}
void ai_movetofront(int) {}
void ai_randmove(int) {}
void ai_sneak(int) {}
void aidont(int, int) {}
void ai_buildlab(int) {}
void ai_buildtemple(int) {}
void ai_buildfort(int) {}
void ai_upgradefort(int) {}
void ai_assassinate(int) {}
void ai_bloodhunt(int) {}
void ai_depos(int) {}
void ai_sacrifice(int) {}
void ai_preach(int) {}
void ai_patrol(int) {}
void aidiplo(int) {}
int otsw(int) { return 0; }
// Answers -1 whatever the arguments, where aimoveorder and otsw answer 0.
int aistartwar(int, int) { return -1; }
void ai_recruitcom(int, int, int, int) {}
void ai_recruit(int, int, int, int, int) {}
void ai_buydef(int, int) {}
void ai_mercs(int) {}
