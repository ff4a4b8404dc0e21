// What the nation description box says of a nation besides its description:
// where each recruitable can be raised, its buildings, its scale and
// blessing bonuses, and its recruitables collected and sorted as the box
// shows them.
#pragma once

constexpr int NATRECLIST = 100;  // types a list of recruitables holds

// A nation's recruitables: the regular ones first, the special ones the box
// shows after a gap.
struct natrecruits {
    int coms[NATRECLIST], ncoms;
    int specialcoms[NATRECLIST], nspecialcoms;
    int units[NATRECLIST], nunits;
    int specialunits[NATRECLIST], nspecialunits;
};

// Where the nation recruits the type, as a phrase for the type's tooltip
// ("can only be recruited in the capital"), into out of size bytes; empty
// where the nation's ordinary forts recruit it.
void reclocationtext(int nation, int type, char *out, int size);
// The nation's forts, temples and laboratories as one line, in a static
// buffer of 500 characters (empty for a nation below 1).
const char *buildingstext(int nation);
// The nation's scale limits and bless point bonuses joined by ", " into out
// of size bytes; the number of parts written.
int scalebonustext(int nation, char *out, int size);
// Ascending by cost and kind, the cheap troops first; with uwsort set
// amphibians and aquatic types go last.
void sortunittypes(int *list, int count, int uwsort);
// Ascending by cost and kind, with leaders after non-leaders, mages after
// priests and start-site commanders last.
void sortcomtypes(int nation, int *list, int count, int uwsort);
// Collects the nation's recruitables over every monster type, each list in
// type order and cut at NATRECLIST (the first found are kept).
void collectrecruits(int nation, natrecruits *out);
