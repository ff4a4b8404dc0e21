// The detailed statistics box: where one value of the unit statistics box
// comes from, from the type's basic value through every bonus and penalty
// that applies now to the value the rules give; and the small texts the
// unit box shares: the random magic box, the gem text and the summons a
// type brings to every battle.
#pragma once

// Statistic codes (the unit box's value click less 10).
enum statcode {
    st_hp = 0, st_speed = 1, st_str = 2, st_att = 3, st_mr = 4, st_prot = 5, st_enc = 6, st_fatigue = 7,
    st_prec = 8, st_def = 9, st_morale = 10, st_lead = 11, st_size = 12, st_age = 13, st_mapmove = 14,
    st_xp = 16, st_undeadlead = 17, st_magiclead = 18,
};

// Shows the box of the value of the unit once and answers the result that
// closed it. A negative monster type ends the program.
int ds(int unr, int mnr, int code);
// Builds the box ds shows without waiting (pictures and tests).
void dsbuild(int unr, int mnr, int code);

// The unit's gem production as text. One buffer.
const char *gemtext(int unr);
// The "Random magic" box of a monster type; answers 9.
int randommagicbox(int mnr);
