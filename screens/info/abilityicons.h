// The ability row of the unit statistics box: one small icon per ability,
// state or trait of a unit, each with a tooltip naming it and its strength,
// led by a commander's magic icons (and a pretender design's dominion and
// scale limits). Clicking an icon (id 200 + ability number) opens its
// explanation.
#pragma once

// The row's state, shared by every box that shows a row: the counting pass
// only counts, then the drawing pass places icons at nextx, step apart.
struct abilityrowstate {
    int counting;
    int count;
    float nextx;
    float step;
};
extern abilityrowstate abrow;

// Adds the row of the unit to the box being built, or only counts it while
// counting is set. mnr: the type whose type attributes are read, -1 the
// unit's own. magic: -1 a pretender design's icons; above 0 the random
// magic of a previewed commander (100 a level), also added to its research;
// 0 neither.
void abilityicons(int unr, int mnr, int magic);
// Both passes, as the boxes call them: counts, spaces the icons so that the
// row stays within 470 units, and draws it when it has any icon. The count.
int drawabilityrow(int unr, int mnr, int magic);
// One icon of the row: count above 1 draws that many copies 10 apart, below
// 0 packs it 10 after the previous one.
void addabilityicon(int nr, int count, const char *tip);
// The wound group of the row: disease, each lasting wound, each lost eye
// and arm and a slain soul, one icon each, packed after the first.
void afflictionlines(int unr);
// What the unit's row entry for the ability shows: its numbers, its word
// (or null) and its number with a decimal. False, and all zero, when the
// row would not show it.
struct abilityvalue {
    long long v1 = 0, v2 = 0;
    const char *str = nullptr;
    double f = 0;
};
bool abilityshows(int unr, int mnr, int nr, abilityvalue *out);
// The tooltip of the unit's row entry for the ability, as the row shows
// it; an empty text when the row would not show it.
void abilitytip(int unr, int mnr, int nr, char *out, int size);
