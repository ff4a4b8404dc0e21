/*
 * Adds creature pictures to a box, either as a sprite item scaled here or as a button drawn later
 * by unitrowdraw. Buttons are stored in the shared monbuttons list, which must be cleared before a
 * screen is rebuilt or it keeps growing to its limit.
 */
#include "screens/dialogs/monbuttons.h"

#include "gui/box/builders.h"
#include "gui/controls/sprites.h"
#include "runtime/platform.h"
#include "screens/debug/listdraw.h"
#include "world/tables/monster.h"
#include "world/units/unitattr.h"

monbuttonsrec monbuttons;

namespace {

constexpr ukey drawsizekey = static_cast<ukey>(371);

bool goodtype(int mnr) { return mnr >= 0 && mnr < monstercap; }

}  // namespace

int drawmonicon(int id, int mnr, int size, float r, float g, float b, float a)
{
    if (!goodtype(mnr)) return -1;
    const int d = monattr(mnr, drawsizekey);
    // This keeps d + 100 at 1 or more for the division below.
    if (d < -99) return -1;
    // The drawing size says how large the creature is drawn among others;
    // an icon shows every creature at one size.
    const int pct = size * 100 / (d + 100);
    // At size 100, a drawing size of 100 gives 50 percent and one of -50 gives 200.
    return boxspritescaledcol(id, 33, monster[mnr].spr, 14, r, g, b, a, pct / 100.0f);
}

int boxmonbutton(int id, int mnr, int count, int effect, float width, const char *tip, const char *text)
{
    if (!goodtype(mnr) || monbuttons.n >= MAXMONBUTTONS) return -1;
    monbutton &e = monbuttons.b[monbuttons.n];
    e.mnr = mnr;
    e.count = static_cast<int16_t>(count);
    e.id = id;
    mystrcpy(e.tip, tip ? tip : "", sizeof e.tip);
    mystrcpy(e.text, text ? text : "", sizeof e.text);
    monbuttons.effect = effect;
    // The callback receives the row number, so the entry must be filled first, and n grows only
    // afterwards.
    const int item = boxcallback2(id, width, monbuttons.n, unitrowdraw);
    monbuttons.n++;
    if (item >= 0 && e.tip[0]) boxtooltip("%s", e.tip);
    return item;
}

void clearmonbuttons()
{
    monbuttons.n = 0;
}
