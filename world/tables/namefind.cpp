/*
 * Looks up table rows by name with linear scans that stop at the end mark, pass over unnamed rows
 * and give -1 for null text or no match.
 */
#include "world/tables/namefind.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/platform.h"
#include "world/tables/armor.h"
#include "world/tables/monster.h"
#include "world/tables/weapon.h"

int findmonster(const char *text)
{
    if (!text) return -1;
    const int end = monendrow();
    // "Name (nr)": only row nr can give that text, so read the number and
    // check the one row.
    const char *open = std::strrchr(text, '(');
    if (open && open > text && open[-1] == ' ') {
        const int nr = std::atoi(open + 1);
        if (nr >= 0 && nr < monstercap && nr <= end) {
            // A number misread by atoi (0 when there are no digits) does no harm: the rebuilt text
            // must equal the input, case included, or the name scan below runs.
            char buf[64];
            std::snprintf(buf, sizeof buf, "%s (%d)", monster[nr].name, nr);
            if (std::strcmp(buf, text) == 0) return nr;
        }
    }
    // monfreshfrom is -1 outside the first data load, so it then never stops the loop.
    for (int i = 0; i < monstercap && i < end && i != monfreshfrom; i++)
        if (monster[i].name[0] && mystrcasecmp(monster[i].name, text) == 0) return i;
    return -1;
}

int findweapon(const char *text)
{
    if (!text) return -1;
    int plain = -1;
    for (int i = 0; i < weaponcap; i++) {
        if (isweapend(i)) break;
        if (!weapon[i].name[0] || mystrcasecmp(weapon[i].name, text) != 0) continue;
        // Full strength wins even over an earlier row: plain at 3, full strength at 8 gives 8.
        if (weapon[i].flags & wf_fullstr) return i;
        if (plain < 0) plain = i;
    }
    return plain;
}

int findarmor(const char *text)
{
    if (!text) return -1;
    for (int i = 0; i < armorcap; i++) {
        if (isarmend(i)) break;
        if (armor[i].name[0] && mystrcasecmp(armor[i].name, text) == 0) return i;
    }
    return -1;
}
