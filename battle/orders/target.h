// Choosing whom to aim at: by the squad's target type (commanders, archers,
// cavalry, flyers, the closest, mages, the large, the rearmost) and a mode
// that says whether range and friendly fire matter.
#pragma once

#include <cstdint>

// Battle target types of the squads.
enum targettype : int {
    targ_any = 0,
    targ_commander = 1,
    targ_archer = 2,
    targ_cavalry = 3,
    targ_flyer = 4,
    targ_closest = 5,
    targ_attr261 = 6,
    targ_mage = 7,
    targ_large = 8,
    targ_rearmost = 9,
    targ_closestplain = 11,
};

// An enemy unit of the player for the unit (or -1: from the field's centre),
// or -1.
int gettarget(int player, int targtype, int unr, int mode, int minsquad);
int pickenemy(int player, int targtype, int unr, int mode);
int autotarget(int unr);
// A random unit within dist of the unit (or of the centre): filter 0 real
// units, 1 objects, 2 or more objects whose attribute 1087 is the filter.
int randomunitnear(int unr, int dist, int filter);

// gettarget's quick look for an enemy in range reads only the squares the
// battle keeps in use (fieldsquares) while their list holds
// (fieldsquareslisted). 1: the whole box around the unit is
// read too, and an answer that differs counts in nearwalkmisses (the box's
// is used); -1: the whole box is read (the plain road); 0: normal.
extern int nearwalkmode;
// Looks compared in mode 1, and those that differed.
extern int64_t nearwalkchecks;
extern int64_t nearwalkmisses;
