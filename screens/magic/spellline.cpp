/*
 * Puts spells into the open box for the list screens: rows of small path icons, and whole lines
 * with icons, name and gem price. Both entry points ignore a number outside the table, start a
 * line of their own and leave the icon rows to one shared helper. The helper returns the x after
 * its last icon, which one caller uses to place the next part, while the other works from fixed
 * columns so that names line up down a list.
 */
#include "screens/magic/spellline.h"

#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/controls/sprites.h"
#include "magic/spells/research.h"
#include "screens/magic/gems.h"
#include "world/tables/spell.h"
#include "world/tables/spellattrs.h"
#include "world/tables/spellnames.h"

namespace {

constexpr int iconfile = 27;
constexpr int pathsprite = 98, gemsprite = 85, ritualsprite = 122;
constexpr float iconsize = 12;
constexpr float iconstep = 7;
constexpr ukey sk_restricted = static_cast<ukey>(278);
constexpr ukey sk_notfornation = static_cast<ukey>(279);
constexpr ukey sk_homerealm = static_cast<ukey>(602);
constexpr ukey sk_sizecost = static_cast<ukey>(747);

bool inside(int snr) { return snr >= 0 && snr < MAXSPELLS; }

// The icons of one path requirement from x: where the next thing may stand.
float pathreq(int path, int level, float x, float alpha)
{
    // A negative path means no requirement: nothing is drawn and x comes back unchanged.
    if (path < 0) return x;
    // Icons are 12 wide but step by 7, so they overlap. Level 3 from x 10 puts icons at 10, 17 and
    // 24 and returns 31; a level above 20 still shows 20 icons.
    for (int l = 0; l < level && l < 20; l++) {
        boxtab(x);
        boxspritecolsize(0, iconfile, pathsprite + (path <= 9 ? path : 9), 0, 1, 1, 1, alpha, iconsize, iconsize);
        // One help text for the path's row of icons: a long list stays light.
        if (l == 0) boxtooltip("Level %d %s is required to cast this spell.", level, pathname(path));
        x += iconstep;
    }
    return x;
}

}  // namespace

void pathicons(int snr, float x)
{
    if (!inside(snr)) return;
    const spellrec &s = spell[snr];
    // A line of its own, after whatever line the box was on.
    setnewlinemode(1);
    setnewlinemode(0);
    x = pathreq(s.path[0], s.pathlevel[0], x, 1);
    // The 5 sets the two rows apart. Levels 2 and 1 from x 0: the first row ends at 14, the second
    // starts at 19 and ends at 26, and the tab stop is at 36.
    if (s.path[1] >= 0) x = pathreq(s.path[1], s.pathlevel[1], x + 5, 1);
    boxtab(x + 10);
}

void spellline(int snr, int offset, float right, float left, int flags, int mode, float alpha)
{
    if (!inside(snr)) return;
    const spellrec &s = spell[snr];
    const int id = offset >= 1 ? snr + offset : 0;
    setnewlinemode(1);
    setnewlinemode(0);
    if (flags & sl_highlight) {
        boxtab(left);
        boxrectlow(0, right - left, 0.3f, 0.3f, 0.6f, 0.4f * alpha);
    }
    float x = left;
    // 116 is the 62 + 54 of the other branch, so names start in the same column with or without
    // icons.
    if (mode == 1) {
        x += 116;
    } else {
        pathreq(s.path[0], s.pathlevel[0], left, alpha);
        if (s.path[1] >= 0) pathreq(s.path[1], s.pathlevel[1], left + 62, alpha);
        x = left + 62 + 54;
        // Effects from 10000 up are rituals. Their mark takes 20 of the line, so the name moves
        // right by that much.
        if (mode == 2 && s.effect >= 10000) {
            boxtab(x);
            boxspritecolsize(0, iconfile, ritualsprite, 0, 1, 1, 1, alpha, iconsize, iconsize);
            boxtooltip("This is a ritual, it requires a lab and will take one month to cast.");
            x += 20;
        }
    }
    boxtab(x);
    const bool special = spellattr(snr, sk_restricted) != 0 || spellattr(snr, sk_homerealm) != 0 ||
                         spellattr(snr, sk_notfornation) == -1;
    if (special) boxtextaligned(id, 0.5f, 0.5f, 1, alpha, "%s", spellname(snr));
    else boxtextaligned(id, -1, -1, -1, alpha, "%s", spellname(snr));
    // Whole hundreds of fatigue are gems: 250 gives 2, while 99 gives 0 and shows no price.
    const int gems = s.fatigue / 100;
    if (s.path[0] >= 0 && gems >= 1) {
        boxtab(right - 40);
        boxspritecolsize(id, iconfile, gemsprite + (s.path[0] <= 9 ? s.path[0] : 9), 0, 1, 1, 1, alpha, iconsize, iconsize);
        const int64_t per = spellattr(snr, sk_sizecost);
        // The star after the number tells that the price varies with the size of the caster; the
        // tooltip gives the step.
        if (per != 0) {
            boxtextaligned(id, -1, -1, -1, alpha, "%d*", gems);
            boxtooltip("This spell requires %d %s to cast for a human size mage. Every size point apart adjusts the "
                       "price by %d %s.",
                       gems, gemname(s.path[0], gems), static_cast<int>(per), gemname(s.path[0], static_cast<int>(per)));
        } else {
            boxtextaligned(id, -1, -1, -1, alpha, "%d", gems);
            boxtooltip("This spell requires a minimum of %d %s to cast.", gems, gemname(s.path[0], gems));
        }
    }
    setnewlinemode(1);
}
