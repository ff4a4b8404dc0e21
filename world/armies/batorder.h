// Battle orders of a commander's squads (`batorder`, and `comorder` for the
// commander himself) and their target choices (`battarget`, `comtarget`).
// The battle engine acts on the numbers; the army set-up screen shows the
// texts.
#pragma once

enum batordercode : int {
    bo_none = 0,
    bo_attack = 1,
    bo_fire = 2,
    bo_flyattack = 3,
    bo_guardcom = 4,       // stays beside its commander; not counted as a fighting squad
    bo_spells = 5,
    bo_holdattack = 6,
    bo_retreat = 7,
    bo_firedistance = 9,   // fire and keep distance
    bo_staybehind = 10,
    bo_holdfire = 11,
    bo_advancespells = 13,
};

enum battargetcode : int {
    bt_none = 0,
    bt_commanders = 1,
    bt_archers = 2,
    bt_cavalry = 3,
    bt_fliers = 4,
    bt_closest = 5,
    bt_random = 6,         // adds no word to the order text
    bt_mages = 7,
    bt_large = 8,
    bt_rear = 9,
};

// The order word with its trailing blank ("Attack "), "" for codes without one.
const char *batorderword(int order);
// 1 when the order is followed by a target word in its text.
int batordertakestarget(int order);
// The target word with its trailing blank ("archers "), "" for none.
const char *battargetword(int target);
// The whole text of a squad's order: the order word, then the target word
// for orders that take one, then "and keep distance " for order 9.
// Always terminated, cut to size.
void batordertext(int order, int target, char *buf, int size);
