/*
 * Answers counts and sums with 0 and the search for a commander with -1, ignoring the arguments.
 */
#include "world/nationcount.h"

// Least behaviour until the rules are filled in.
int countlandsbyowner(int, int) { return 0; }
int countteamlands(int, int) { return 0; }
int countthreatlands(int, int, int) { return 0; }
int nationresearchpts(int) { return 0; }
int countgods(int, int, int) { return 0; }
int countprophets(int) { return 0; }
int comgemsum(int, int, int) { return 0; }
int maxcompath(int, int, int) { return 0; }
int findcom(int, int, int) { return -1; }
int countcomsbyorder(int, int, int, int) { return 0; }
int countcomsbyorder2(int, int, int, int, int) { return 0; }
int64_t sumcomorderattr(int, int, int, ukey) { return 0; }
int cfgrs(int, int, int) { return 0; }
// Each output that is not null is written on every call. Type -1 with count 0 means no such type,
// the same pair scoutreport gives for a message number outside the table.
int commonunits(int, int, int *type1, int *count1, int *type2, int *count2)
{
    if (type1) *type1 = -1;
    if (count1) *count1 = 0;
    if (type2) *type2 = -1;
    if (count2) *count2 = 0;
    return 0;
}
int nationlandstr(int, int, int) { return 0; }
