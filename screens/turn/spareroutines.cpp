/*
 * Holds independent helpers that share no state of their own and work directly on the world
 * tables, the order history or the box being built. Most check their indexes and fall back to a
 * harmless result, while the unit list stops the program on a bad monster number.
 */
#include "screens/turn/spareroutines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/areas/primitives.h"
#include "gui/box/text.h"
#include "gui/controls/sprites.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "orders/rho.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "screens/unitdump.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/nations/nation.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

namespace {
constexpr nkey nk_undeaddefence = static_cast<nkey>(290);
constexpr int waitingplace = -20;
constexpr int unitbase = 100000;
constexpr int exitid = 9;
constexpr int monsterfile = 33;
}  // namespace

void forgetreapply() { rhostack.top = -1; }

void headingband(float width, const char *text)
{
    boxband(0, 0.2f, 0.2f, 0.3f, 0.6f);
    // Half the spare width goes before the text: a width of 300 and a text of 200 give a gap of
    // 50. Text wider than the band starts at 0.
    boxgap(std::max(0.0f, (width - textwidth(boxtextsize(), text ? text : "")) * 0.5f));
    boxtextstr(0, text ? text : "");
    boxband(0, 0, 0, 0, 0);
}

void restorelandlists(int lnr)
{
    if (lnr < 0 || lnr >= MAXLAND) return;
    landrec &l = land[lnr];
    // The clamped counts keep the charging loops below inside the queues. Each call takes the gold
    // again, and a fort owner out of range gets the lists back without any charge.
    l.ncomq = static_cast<int16_t>(std::clamp<int>(l.ncomq2, 0, COMQLEN));
    l.nunitq = static_cast<int16_t>(std::clamp<int>(l.nunitq2, 0, UNITQLEN));
    for (int i = 0; i < COMQLEN; i++) l.comq[i] = l.comq2[i], l.comqval[i] = l.comq2val[i];
    for (int i = 0; i < UNITQLEN; i++) l.unitq[i] = l.unitq2[i], l.unitqval[i] = l.unitq2val[i];
    for (int i = 0; i < 6; i++) l.recval[i] = l.recval2[i];
    const int n = l.fortowner;
    if (n < 0 || n >= MAXNATIONS) return;
    for (int i = 0; i < l.ncomq; i++) kingdom[n].gold -= l.comqval[i];
    for (int i = 0; i < l.nunitq; i++) kingdom[n].gold -= std::abs(l.unitqval[i]);
}

int provdefcap(int nation, int lnr)
{
    if (nation < 0 || nation >= MAXNATIONS || lnr < 0 || lnr >= MAXLAND) return 100;
    const bool undead = nationdefattr(nation, nk_undeaddefence) > 0;
    int cap = 100;
    // With 40 people the cap is 40, fort or not, unless the nation has undead defenders and a
    // fort, which gives 100. With no people, undead defenders still get 1 and others 0.
    if (!undead || land[lnr].fortnr == 0) cap = std::min<int>(100, land[lnr].population);
    if (undead && cap < 2) cap = 1;
    return cap;
}

int angledeg(int dx, int dy)
{
    if (dx == 0 && dy == 0) return 0;
    const double a = std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * 180.0 / 3.14159265358979323846;
    const int d = static_cast<int>(std::lround(a));
    // atan2 gives -180 to 180, so (0, -1) yields -90 and becomes 270. The second remainder turns
    // 360 back into 0.
    return (d % 360 + 360) % 360;
}

void bpu(int nation, int home)
{
    for (;;) {
        clearbox();
        boxtitle("Partial Units Available");
        for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
            const unitrec &r = unit[u];
            if (r.hp <= 0 || r.lnr != waitingplace) continue;
            if (nation != -1 && r.owner != nation) continue;
            if (home != -1 && r.homelnr != home) continue;
            fatalif(r.mnr <= 0 || r.mnr >= monstercap, "bpu: bad m");
            // Unit 42 gets the code 100042, far from the exit code 9, and the unit number is
            // recovered below by subtracting the base.
            boxsprite(unitbase + u, monsterfile, monster[r.mnr].spr, 0);
            boxtext(unitbase + u, "%s", unittypename(u));
        }
        boxline();
        boxtext(exitid, "Exit");
        addshortcut(exitid, key_esc);
        addshortcut(exitid, 'i');
        addshortcut(exitid, key_return);
        showbox(-1, -1);
        const int id = modechange(1, 0);
        if (id == exitid) break;
        if (id >= unitbase && id < unitbase + MAXUNITS) ustatbox(id - unitbase, nullptr, 0, stat_inplay);
    }
    clearbox();
}
