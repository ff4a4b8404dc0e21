// Standing ritual orders: whether a cast order still holds, how far a
// commander reaches with a ritual, what kind of ritual it is, whether the
// nation knows it, and who else has ordered the same.
#pragma once

// A commander's cast order (9, or 60 monthly): 1 valid, 0 no spell, else a
// negative reason.
int validateritual(int cnr);
// The provinces the commander reaches with the ritual; 0 or less only his
// own province.
int ritrange(int cnr, int snr);
// 1 when the commander's nation has the spell in its spellbook.
int spres(int cnr, int snr);
// Living commanders (of the nation, any for -1) ordered to cast the spell
// at the target (any for -1).
int countritualorders(int snr, int nation, int target);
// 1 when a living commander of the nation is ordered to search the province
// for sites of the path's class.
int searchritualordered(int nation, int lnr, int path);
// 1 when the unit's commander has a remote attack queued at the province
// (any for -1), belonging to the nation (any for -1).
int hasfarkill(int unr, int nation, int lnr);
