// Where a ritual may be aimed: the target province check, and the
// computer's choice of province for site-searching rituals.
#pragma once

// Result codes of stc other than the target province itself.
enum stcresult : int {
    stc_noprov = -1,
    stc_nowater = -2,
    stc_noland = -3,
    stc_nocave = -4,
    stc_noforest = -5,
    stc_nomountain = -6,
    stc_nowaste = -7,
    stc_noswamp = -8,
    stc_terrain = -9,
    stc_nocoast = -10,
    stc_enemy = -11,
    stc_notown = -12,
    stc_nolab = -14,
    stc_nodominion = -15,
    stc_tidalcoast = -16,
    stc_twice = -17,
    stc_planes = -18,
    stc_range = -19,
    stc_ownonly = -20,
};

// The target province when it is a legal target of the commander's ritual,
// else a negative code; with show set the reason goes to a message box.
int stc(int cnr, int snr, int target, int show);
// The province a site-searching ritual of the nation should search, -1
// when none is worth it or the spell is no search.
int rdt(int nation, int cnr, int snr);
