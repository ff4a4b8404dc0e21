/*
 * Runs a modal screen that lists a nation's commanders, squads and garrison, and lets units and
 * battle orders be changed there. The state lives in pks: pknrebuild chooses the rows and works
 * out the figures, buildframe turns them into a box whose parts carry number codes, and step acts
 * on the code that comes back. Codes lie in separate number ranges, so taking off a range's base
 * gives back the commander, squad or unit. Clicks and select keys fill the selection, and a move
 * uses it and empties it. Frames draw from the stored list, so a change in who belongs there shows
 * only after pknrebuild.
 */
#include "screens/armysetup/armysetup.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/areas/buttons.h"
#include "gui/areas/primitives.h"
#include "gui/controls/controls.h"
#include "gui/controls/sprites.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "orders/batorders.h"
#include "orders/batpos.h"
#include "orders/recqueue.h"
#include "orders/squadcheck.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "screens/armysetup/armydraw.h"
#include "screens/armysetup/batdialog.h"
#include "screens/armysetup/posarmy.h"
#include "screens/dialogs/flash.h"
#include "screens/dialogs/textpages.h"
#include "screens/info/ustatbox.h"
#include "screens/tokens/comtoken.h"
#include "units/transferunit.h"
#include "world/armies/armyval.h"
#include "world/armies/batorder.h"
#include "world/armies/commagic.h"
#include "world/armies/comlinks.h"
#include "world/armies/squad.h"
#include "world/nations/kingdom.h"
#include "world/units/batroster.h"
#include "world/units/squadlist.h"
#include "world/nations/names.h"
#include "world/nations/nationcount.h"
#include "world/orders/comsel.h"
#include "world/orders/infolevel.h"
#include "world/host/hostquery.h"
#include "world/provinces/fort.h"
#include "world/provinces/fortvals.h"
#include "world/provinces/income.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"
#include "world/units/speed.h"
#include "world/units/unit.h"
#include "world/units/pronoun.h"
#include "world/units/unitstate.h"
#include "world/units/unitstrat.h"

pknstate pks;

namespace {

// Small codes for keys and fixed buttons, kept below the C_ bases. A letter is stored as pk_letter
// plus its character, so 'a' (97) becomes 1097, and step takes 1001 to 1127 as letters.
enum pkncode : int {
    pk_garrison = 1,
    pk_hideres = 3,
    pk_clearsel = 8,
    pk_exit = 9,
    pk_help = 10,
    pk_zoomout = 13,
    pk_zoomin = 14,
    pk_saved = 16,
    pk_position = 20,
    pk_tele = 21,
    pk_letter = 1000,   // + letter, decided by what is under the pointer
    pk_digit = 2000,    // + digit: paste
    pk_ctrldigit = 2100,  // + digit: copy
};
// Bases of the click codes: base plus index. The ranges must stay apart; C_COMLINE and C_COMPLACE
// are 100000 apart, so MAXCOMS may not exceed that. C_SCRIPT has ten codes per commander: 90000123
// is entry 3 of commander 12.
constexpr int C_UNIT = 200000000;
constexpr int C_COMLINE = 700000;
constexpr int C_SCRIPT = 90000000;
constexpr int C_SQUADORDER = 50000000;
constexpr int C_COMPLACE = 800000;
constexpr int C_SQUADPLACE = 10000000;
constexpr int C_COMPORTRAIT = 900000;
constexpr int C_SQUADRECT = 30000000;
constexpr int C_MORALE = 70000000;
constexpr int HELP_ARMYSETUP = 3;
constexpr int ORD_RESEARCH = 4, ORD_PATROL = 3, ORD_BREAKSIEGE = 32, ORD_MOVEPATROL = 46;
constexpr int ORD_RITUAL = 9, ORD_MONTHLYRITUAL = 60;
constexpr int GARRISONSHOWN = 500;
constexpr const char selectletters[] = "acdeilmsw";

// The index is tested before com is read, so a caller may pass -1 or a number from a click code. A
// commander counts as present only when his unit number lies inside the unit table.
bool hascom(int cnr)
{
    return cnr >= 0 && cnr < MAXCOMS && com[cnr].unr >= 0 && com[cnr].unr < MAXUNITS;
}

bool onturnsel(int cnr)
{
    // The list ends at its first negative entry, or at MAXCOMSEL when it is full.
    for (int i = 0; i < MAXCOMSEL && comsel[i] >= 0; i++)
        if (comsel[i] == cnr) return true;
    return false;
}

// The codes batordercodecom is asked to decode: a commander's order line, a script entry or a
// squad's order button. Order keys act only while the pointer is over one of these.
bool isordercode(int code)
{
    return (code >= C_COMLINE && code < C_COMLINE + MAXCOMS) || (code >= C_SCRIPT && code < C_SCRIPT + MAXCOMS * 10) ||
           (code >= C_SQUADORDER && code < C_SQUADORDER + 10000000);
}

bool isgarrison(int u)
{
    // Squad -1 alone is not enough, since commanders and group members can have it too; cnr and
    // master rule those out.
    const unitrec &r = unit[u];
    return r.hp > 0 && r.owner == pks.nation && r.lnr == pks.lnr && r.squad < 0 && r.cnr < 0 && r.master < 0;
}

// The units a select key over unit v adds: its squad's units that pass.
bool selecttest(int letter, int u, int v)
{
    // The letters 'a' and 'i' both pass every unit; what sets them apart is that selectkey toggles
    // on 'i'.
    const unitrec &r = unit[u];
    switch (letter) {
    case 'a': return true;
    case 'c': return (r.affl >> 24) & 1;
    case 'd': return r.affl & 1;
    case 'e': return r.xp >= 50;
    case 'i': return true;
    case 'l': return (r.affl >> 18) & 1;
    case 'm': {
        // The lowest map move in v's squad is found first and only units at that figure pass: with
        // moves of 12, 12 and 16, the two at 12 are picked. The whole unit table is walked again
        // for each unit tested.
        int slowest = 1 << 30;
        const int key = unit[v].squad;
        for (int w = 0; w <= highestunit && w < MAXUNITS; w++)
            if (unit[w].squad == key && unit[w].hp > 0 && unit[w].cnr < 0 && unit[w].master < 0)
                slowest = std::min(slowest, getmountedmapmove(w));
        return getmountedmapmove(u) == slowest;
    }
    case 's': return (r.affl >> 2) & 1;
    case 'w': return nbrafflictions(u) > 0;
    default: return false;
    }
}

void selectkey(int letter, int v)
{
    const int key = unit[v].squad;
    // A key over the squad already selected adds to the selection, so several letters can be
    // combined; over another squad it starts afresh.
    if (key != pks.selsquad) clearunitsel();
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        if (r.squad != key || r.hp <= 0 || r.cnr >= 0) continue;
        // Units without a squad share the key -1 wherever they stand, so for them the province has
        // to match as well.
        if (key < 0 && r.lnr != pks.lnr) continue;
        if (!selecttest(letter, u, v)) continue;
        // Inverts the choice: units already picked drop out and the rest of the squad is added.
        if (letter == 'i' && unitselindex(u) >= 0) {
            deselectunit(u);
            continue;
        }
        if (unitselindex(u) >= 0) continue;
        if (selectunit(u) >= 0) {
            // Set only once a unit has a place. It also repairs selsquad when deselectunit has
            // just emptied the selection and put it back to -2 during an invert.
            pks.selsquad = key;
            pks.selcom = key >= 0 ? squad2com(key) : -1;
        }
    }
}

void clickunit(int u)
{
    // Units of another squad than the selection's are dimmed: a click on
    // them does nothing until the selection is moved or cleared.
    if (pks.selcount >= 0 && unit[u].squad != pks.selsquad) return;
    // The first click of a pair has already selected the unit. Without the test of twice, the
    // second would drop it again instead of widening the choice to its kind.
    const bool twice = isdoubleclick();
    if (unitselindex(u) >= 0 && !twice) {
        deselectunit(u);
        return;
    }
    const int key = unit[u].squad;
    // With units selected the squads are known to match by now, so a difference here means that
    // the selection is empty.
    if (key != pks.selsquad) clearunitsel();
    pks.selsquad = key;
    pks.selcom = key >= 0 ? squad2com(key) : -1;
    const bool alt = input.keystate[key_lalt] || input.keystate[key_ralt];
    const bool shift = input.keystate[key_lshift] || input.keystate[key_rshift];
    // The rule for picking several units at once: same squad, alive, no commander and the nation's
    // own. Garrison units share the key -1, so they must also stand in the shown province.
    auto alike = [&](int w) {
        const unitrec &r = unit[w];
        return r.squad == key && r.hp > 0 && r.cnr < 0 && r.owner == pks.nation && (key >= 0 || r.lnr == pks.lnr);
    };
    if (twice || alt) {
        for (int w = 0; w <= highestunit && w < MAXUNITS; w++)
            if (alike(w) && unit[w].mnr == unit[u].mnr) selectunit(w);
    } else if (shift && pks.anchor >= 0) {
        // Shift takes the range of unit numbers between the anchor and the clicked unit, both ends
        // included: anchor 120 and a click on 112 try 112 to 120, and alike drops those of other
        // squads. The anchor stays put, so a further shift click measures from the same unit.
        const int lo = std::min(pks.anchor, u), hi = std::max(pks.anchor, u);
        fatalif(hi >= MAXUNITS, "trnsfuns");
        for (int w = lo; w <= hi; w++)
            if (alike(w)) selectunit(w);
    } else {
        selectunit(u);
        pks.anchor = u;
    }
}

void refusal(int res, int cnr, int u)
{
    if (res == tr_morale) {
        flashmessage(0, "mindless and non-mindless units cannot be in the same squad");
        return;
    }
    if (res == tr_toosmall) {
        flashmessage(0, "some unit(s) refuses to be led by that commander");
        return;
    }
    // The remaining refusals are explained from the commander's own figures: first no leadership
    // at all, then none for the unit's kind. A result that fits none of the tests shows no
    // message.
    int und = 0, mag = 0;
    const int ord = maxcomunits(cnr, &und, &mag);
    const uint32_t f = monster[unit[u].mnr].flags2;
    if (ord + und + mag <= 0) flashmessage(0, "this commander cannot lead any units");
    else if ((f & m2_almostundead) && und <= 0) flashmessage(0, "this commander cannot lead undead units");
    else if ((f & m2_magicbeing) && mag <= 0) flashmessage(0, "this commander cannot lead magic beings");
}

// Heights and widths of a row's parts at full zoom.
constexpr float TOKENW = 80, TOKENH = 64, PLACEW = 54, SQUADPLACEW = 36, SQUADH = 30, ORDERW = 330, UNITSW = 380;
constexpr float GARRISONPIC = 30, GARRISONW = 620, BOXW = 700, SQUADINFOW = 240, LEADW = 400;

// A drawing item of the height given on the current line.
void drawitem(float width, float height, int value, drawfn fn)
{
    // The item's height is passed as the text size, which is put back afterwards so that later
    // text in the box keeps its own size.
    const float keep = boxtextsize();
    settextsize(height);
    boxcallback3(width, value, fn);
    settextsize(keep);
}

// A line is as tall as the item that ends it: a tall line ends with an
// empty item of its height.
void endtall(float height)
{
    // The line is never lower than the current text: a height of 12 with text of 15 gives 15. Rows
    // set new line mode 0 before their items, and this call ends the line and sets the mode back
    // to 1.
    drawitem(1, std::max(height, boxtextsize()), 0, nullptr);
    setnewlinemode(1);
}

// Being in the turn screen's selection wins over being lit, so such a commander looks the same
// whether or not he could take the units.
void tokencb(float x, float y, float w, float h, int cnr)
{
    // Rows out of view return before the costly questions, such as counting the units a commander
    // leads. The other callbacks begin the same way.
    if (outsideclip(y, h)) return;
    // Lit when the selected units could follow him.
    const int state = onturnsel(cnr) ? tok_selected : pks.selcount >= 0 && cltu(cnr) ? tok_lit : tok_plain;
    drawcomtoken(cnr, x, y, w, h, state, C_COMPORTRAIT, 0);
}

void rowplacementcb(float x, float y, float w, float h, int cnr)
{
    if (outsideclip(y, h)) return;
    drawplacement(C_COMPLACE + cnr, x, y, w, h, pks.lnr, pks.dest, pks.nation, cnr, -1, 1);
}

void squadplacementcb(float x, float y, float w, float h, int key)
{
    if (outsideclip(y, h)) return;
    // A bodyguard squad stands by its commander: an empty frame, no click.
    const int c = squad2com(key);
    // A squad without a commander or slot gets the same empty frame as a bodyguard. The step
    // function repeats both tests before it opens the positioning, so the two places must agree.
    const int s = c >= 0 ? comsquadslot(c, key) : -1;
    if (s < 0 || com[c].batorder[s] == bo_guardcom) {
        framearea(x + 1, y + 1, w - 2, h - 2, 1, 0.4f, 0.4f, 0.4f, 1);
        return;
    }
    drawplacement(C_SQUADPLACE + key, x, y, w, h, pks.lnr, pks.dest, pks.nation, -1, key, 0);
}

void comorderscb(float x, float y, float w, float h, int cnr)
{
    if (!outsideclip(y, h)) drawcomorders(cnr, x, y, w, h);
}

void garrisoncb(float x, float y, float w, float h, int)
{
    if (outsideclip(y, h)) return;
    const float s = GARRISONPIC * pks.zoom;
    // Must give the same count as garrisonpanel, which sets the item's height from it. At full
    // zoom 620 / 30 gives 20 to a row, so unit 23 of the list lands in column 3 of the second row.
    const int perrow = std::max(1, static_cast<int>(w / s));
    // Garrison units are open to a click when nothing is selected or when the selection is itself
    // from the garrison (-1), matching the early return in clickunit.
    const bool open = pks.selcount < 0 || pks.selsquad == -1;
    for (int i = 0; i < pks.ngarrison; i++) {
        const int u = pks.garrison[i];
        const float ux = x + (i % perrow) * s, uy = y + h - (i / perrow + 1) * s;
        const bool on = unitselindex(u) >= 0;
        if (on) colorarea(0, ux, uy, s, s, 0.9f, 0.9f, 0.4f, 0.35f);
        const int shape = getshapeform(u);
        // A shape outside the monster table gives no sprite; the unit then gets a bare click area,
        // so it can still be picked.
        const int spr = shape >= 0 && shape < monstercap ? monster[shape].spr : -1;
        const float l = open ? 1.0f : 0.55f;
        const float ps = unitpicsize(u, on ? s : s * 0.9f);
        // Units that may not be picked now keep their code, dimmed: a
        // select key over one of them starts a new selection.
        if (spr >= 0) spritebuttonmidcol(C_UNIT + u, 33, spr, 4, ux + s / 2, uy + s / 2, ps, ps, l, l, l, 1);
        else clickarea(C_UNIT + u, ux, uy, s, s);
        drawunitmarks(u, ux, uy, std::max(5.0f, s * 0.35f));
    }
}

// "%d units" and the squad's order button (or "undisciplined").
void squadinfocb(float x, float y, float w, float h, int key)
{
    if (outsideclip(y, h)) return;
    const int c = squad2com(key);
    const int slot = c >= 0 ? comsquadslot(c, key) : -1;
    if (slot < 0) return;
    const float ts = std::min(15.0f, h), ty = y + h - ts;
    // Dead units and group members are left out of the number shown, even if the walk returns
    // them.
    int n = 0;
    for (int u = squadwalknext(key, -1); u >= 0; u = squadwalknext(key, u))
        if (unit[u].squad == key && unit[u].hp > 0 && unit[u].master < 0) n++;
    char buf[200];
    std::snprintf(buf, sizeof buf, "%d units", n);
    textbutton(0, x, ty, ts, 1, 1, 1, 1, "%s", buf);
    // Short counts put the order button at a fixed 60 so that squads line up; longer ones push it
    // on. A text 45 wide gives 60, one 70 wide gives 80.
    const float at = x + std::max(60.0f, textwidth(ts, buf) + 10);
    if (squadundisciplined(key)) {
        // Code 0 makes this plain text: an undisciplined squad has no order button to click or to
        // point an order key at.
        textbutton(0, at, ty, ts, 1, 1, 1, 1, "undisciplined");
    } else {
        squadordertext(c, slot, buf, sizeof buf);
        textbutton(C_SQUADORDER + key, at, ty, ts, 1, 1, 1, 1, "%s", cuttextsize(buf, x + w - at, ts));
    }
}

// The commander's leadership figures and his army's supply need, each with
// its help text.
void leadcb(float x, float y, float w, float h, int cnr)
{
    if (outsideclip(y, h)) return;
    const comrec &c = com[cnr];
    int und = 0, mag = 0, ledund = 0, ledmag = 0;
    const int lead = maxcomunits(cnr, &und, &mag);
    const int led = comunits(cnr, &ledund, &ledmag);
    const float ts = std::min(15.0f, h);
    float at = x;
    // Writes one figure and moves the pen to the right of it. A negative second number means there
    // is no limit to show. The help text call has to follow its own figure directly.
    auto figure = [&](int a, int b) {
        char buf[40];
        if (b < 0) std::snprintf(buf, sizeof buf, "%d", a);
        else std::snprintf(buf, sizeof buf, "%d/%d", a, b);
        textbutton(0, at, y, ts, 1, 1, 1, 1, "%s", buf);
        at += textwidth(ts, buf) + ts;
    };
    figure(comnbrsquads(cnr, 0), mxs(cnr));
    areatooltipf("%s can lead up to %d squads without getting morale penalties. Bodyguard squads do not count "
                 "against this limit.",
                 c.name, mxs(cnr));
    // Shown when either number is above zero, so units led beyond a limit of 0 still appear, as in
    // "3/0". The undead and magic figures follow the same rule.
    if (lead + led > 0) {
        figure(led, lead);
        areatooltipf("%s can lead up to %d living units", c.name, lead);
    }
    if (und + ledund > 0) {
        figure(ledund, und);
        areatooltipf("%s can lead up to %d undead units", c.name, und);
    }
    if (mag + ledmag > 0) {
        figure(ledmag, mag);
        areatooltipf("%s can lead up to %d magic beings", c.name, mag);
    }
    const int need = armysupply(cnr);
    figure(need, -1);
    areatooltipf("%s and %s units requires %d supplies", c.name, pron_his(c.unr), need);
    (void)w;
}

void squadline(int cnr, int slot)
{
    const comrec &c = com[cnr];
    const int key = c.squad[slot];
    const float z = pks.zoom;
    // Lit as a place to move to: units are selected, they come from another squad, and this
    // commander can lead the first one's kind.
    const bool lit = pks.selsquad != -2 && pks.selsquad != key && pks.selcount >= 0 && cltu(cnr);
    setnewlinemode(0);
    // The line's frame carries the squad's own code, so a click on it moves the selection into
    // this squad.
    boxrect(C_SQUADRECT + key, 8, lit ? 0.9f : 0.5f, lit ? 0.9f : 0.5f, 0.3f, 1);
    boxgap(5);
    // Commander and slot travel in one number: commander 5, slot 2 gives 82. This holds only while
    // a slot number stays below 16.
    drawitem(UNITSW, SQUADH * z, cnr * 16 + slot, drawsquadcb);
    boxgap(5);
    drawitem(SQUADPLACEW * z, SQUADPLACEW * z, key, squadplacementcb);
    boxgap(10);
    drawitem(SQUADINFOW, 15, key, squadinfocb);
    endtall(std::max(SQUADH, SQUADPLACEW) * z);
}

void comrow(int cnr)
{
    const comrec &c = com[cnr];
    const int u = c.unr;
    const float z = pks.zoom;
    boxline();
    // A commander on a sneaking order stands out from the others.
    if (issneaking(u)) boxband(0, 0.3f, 0.3f, 0.6f, 0.25f);
    setnewlinemode(0);
    drawitem(TOKENW * z, TOKENH * z, cnr, tokencb);
    boxgap(5);
    drawitem(PLACEW * z, PLACEW * z, cnr, rowplacementcb);
    boxgap(5);
    drawitem(ORDERW, 15, cnr, comorderscb);
    endtall(TOKENH * z);
    int und = 0, mag = 0;
    // A commander with no leadership of any kind gets no figures line, though squads he holds are
    // still listed below.
    if (maxcomunits(cnr, &und, &mag) + und + mag > 0) drawitem(LEADW, 15, cnr, leadcb);
    for (int s = 0; s < COMSQUADS; s++)
        if (c.squad[s] >= 0) squadline(cnr, s);
    // A band without colour or opacity ends the tint, so the next commander's row is not shaded
    // too.
    if (issneaking(u)) boxband(0, 0, 0, 0, 0);
}

// The province's fort when the nation has seen it, else a plain picture.
void fortpicture(int l)
{
    // Both pictures use 64 times the zoom, so the panel keeps its height whether or not the fort
    // is known. The fort number is checked against the table before it is used as an index.
    const float z = pks.zoom;
    if (l > 0 && (infolevel(l, pks.nation) & il_sees) && land[l].fortnr > 0 && land[l].fortnr < MAXFORTS)
        boxspritesize(0, 27, fort[land[l].fortnr].spr, 0, static_cast<int>(64 * z));
    else
        boxrect(0, 64 * z, 0.25f, 0.3f, 0.2f, 1);
}

void garrisonpanel()
{
    const int l = pks.lnr;
    // The full number of garrison units, which can be higher than the number drawn.
    const int n = pks.garrisontotal;
    const char *nat = nationname(pks.nation, 0);
    setnewlinemode(0);
    fortpicture(l);
    boxtextstr(0, "  ");
    if (infolevel(l, pks.nation) & il_supplies) {
        boxtext(0, "%d", pks.units);
        boxtooltip("There are %d units owned by %s in the province", pks.units, nat);
        boxtextstr(0, "  ");
        boxtext(0, "%d", pks.supplies);
        boxtooltip("%s has %d supplies", land[l].name, pks.supplies);
        boxtextstr(0, "  ");
        boxtext(0, "%d", pks.needs);
        boxtooltip("Units in %s requires %d supplies", land[l].name, pks.needs);
        boxtextstr(0, "  ");
        boxtext(0, "%d", pks.siege);
        if (pks.sieging >= 0)
            boxtooltip("Units in %s have a total siege strength of %d (Currently sieging units have %d)", land[l].name,
                       pks.siege, pks.sieging);
        else
            boxtooltip("Units in %s have a total siege strength of %d", land[l].name, pks.siege);
    }
    setnewlinemode(1);
    // Without this information bit the province's name is withheld and its number shown instead;
    // the title and the moving panel use the same test.
    if (infolevel(l, pks.nation) & 0x4000)
        boxtext(0, "%s, %d %s in garrison", land[l].name, n, n == 1 ? "unit" : "units");
    else
        boxtext(0, "??? (%d), %d %s in garrison", l, n, n == 1 ? "unit" : "units");
    const bool squadsel = pks.selsquad >= 0 && pks.selcount >= 0;
    // The bar that sends units back to the garrison. It has a code, and full brightness, only
    // while units of a real squad are selected; otherwise code 0 leaves it dead.
    boxrect(squadsel ? pk_garrison : 0, 30, 0.3f, 0.5f, 0.3f, squadsel ? 1.0f : 0.4f);
    const float s = GARRISONPIC * pks.zoom;
    const int perrow = std::max(1, static_cast<int>(GARRISONW / s));
    // Rounded up, and at least one row so that an empty garrison keeps its space: 45 units at 20
    // to a row take (45 + 19) / 20 = 3 rows.
    const int rows = std::max(1, (pks.ngarrison + perrow - 1) / perrow);
    drawitem(GARRISONW, rows * s, 0, garrisoncb);
}

void movingpanel()
{
    const int d = pks.dest;
    const bool known = infolevel(d, pks.nation) & 0x4000;
    setnewlinemode(0);
    fortpicture(d);
    boxtextstr(0, "  ");
    if (!known) boxtext(0, "Units moving to ??? (%d)", d);
    else if (pks.lnr == -2)
        boxtext(0, land[d].fortnr > 0 && land[d].fortowner == pks.nation && land[d].owner != pks.nation
                       ? "Units breaking siege or moving to %s"
                       : "Units patrolling %s",
                land[d].name);
    else boxtext(0, "Units moving to %s", land[d].name);
    setnewlinemode(1);
    boxtoggle(pk_tele, &pks.tele, "Include magic phase teleportations");
    // Only this view has figures: pknfigures leaves them at zero for -2, so nothing is printed
    // there.
    if (pks.lnr == -1) {
        const char *nat = nationname(pks.nation, 0);
        const char *where = known ? land[d].name : "???";
        setnewlinemode(0);
        boxtext(0, "%d", pks.units);
        boxtooltip("There will be %d units owned by %s ending up in this province", pks.units, nat);
        boxtextstr(0, "  ");
        boxtext(0, "%d", pks.needs);
        boxtooltip("%s units ending up in %s will require %d supplies", nat, where, pks.needs);
        boxtextstr(0, "  ");
        boxtext(0, "%d", pks.siege);
        boxtooltip("%s units ending up in %s will have a siege strength of %d", nat, where, pks.siege);
        setnewlinemode(1);
    }
}

void buildframe()
{
    squadlisthold lists;
    // Read before the box is cleared, so it is the code of an area in the frame just shown.
    pks.hovered = gethoverid();
    clearbox();
    if (pks.lnr > 0 && (infolevel(pks.lnr, pks.nation) & 0x4000)) boxtitle("Army Setup in %s", land[pks.lnr].name);
    else boxtitle("Army Setup");
    // Rows read from the left, as wide as a box may be without wrapping.
    setboxwidth(BOXW);
    boxcontrol(8);
    if (pks.lnr >= 0) garrisonpanel();
    else if (pks.dest >= 0) movingpanel();
    if (pks.lnr >= 0 && pks.hidres) {
        // Counted separately because pknfilter has already kept these commanders out of the list;
        // the line is then the way to bring them back.
        const int hidden = countcomsbyorder(pks.nation, pks.lnr, ORD_RESEARCH, ORD_RESEARCH);
        if (hidden > 0) boxtext(pk_hideres, "Hidden researchers: %d", hidden);
    }
    for (int i = 0; i < pks.ncoms; i++) comrow(pks.coms[i]);
    boxline();
    boxcontrol(9);
    boxtext(pk_exit, "Exit");
    addshortcut(pk_exit, key_esc);
    addshortcut(pk_exit, 't');
    addshortcut(pk_clearsel, key_return);
    addshortcut(pk_help, '?');
    addshortcut(pk_zoomout, '<');
    addshortcut(pk_zoomin, '>');
    // The second kind of shortcut gives a key another code: plain 's' is a select letter, while
    // this one opens the saved orders. The digits are split the same way between paste and copy.
    addshortcut2(pk_saved, 's');
    addshortcut2(pk_position, 'b');
    addshortcut(pk_hideres, 'z');
    addshortcut(pk_garrison, 'p');
    // One code per letter: what it does depends on what is under the
    // pointer when it is pressed (an order, or a unit).
    for (const char *l = selectletters; *l; l++) addshortcut(pk_letter + *l, *l);
    // Letters that serve only as order keys. They share the pk_letter range with the select
    // letters, and 'q' is picked out in step before the general case.
    for (const char *l = "nfyghrjNAVFCMRq"; *l; l++) addshortcut(pk_letter + *l, *l);
    addshortcut(pk_letter + int(key_delete), key_delete);
    for (int d = 0; d < 10; d++) {
        addshortcut(pk_digit + d, '0' + d);
        addshortcut2(pk_ctrldigit + d, '0' + d);
    }
    showbox(-1, -1);
}

// Acts on one answer; false when the screen is left.
bool step(int r)
{
    // Asked again now, as the pointer may have moved since the frame was built; letter and digit
    // keys act on what it is over at this moment.
    const int over = gethoverid();
    int slot = -1;
    const int overcom = isordercode(over) ? batordercodecom(over, &slot) : -1;
    if (r == pk_exit) return false;
    if (r == pk_garrison) {
        // Freed places inside the selection hold -1 and are passed over. Commander -1 with squad
        // -1 sends a unit to the garrison, which may leave its old squad empty; hence the clean-up
        // before the rebuild.
        for (int i = 0; i <= pks.selcount; i++)
            if (pks.sel[i] >= 0) transferunit(pks.sel[i], -1, -1, 0);
        removeemptysquads();
        clearunitsel();
        pknrebuild();
    } else if (r == pk_hideres) {
        pks.hidres = !pks.hidres;
        pknrebuild();
    } else if (r == pk_clearsel) {
        clearunitsel();
    } else if (r == pk_help) {
        textpages(HELP_ARMYSETUP);
    } else if (r == pk_zoomout) {
        // Zoom moves in steps of 0.2 and is held between 0.4 and 1.0, which also keeps the
        // garrison's cell size above zero for the divisions by it.
        pks.zoom = std::max(0.4f, pks.zoom - 0.2f);
    } else if (r == pk_zoomin) {
        pks.zoom = std::min(1.0f, pks.zoom + 0.2f);
    } else if (r == pk_saved) {
        viewsavedbatorders(pks.nation);
    } else if (r == pk_position) {
        positionarmy(pks.nation, -1, -1, pks.lnr, pks.dest, pks.tele);
        pknrebuild();
    } else if (r == pk_tele) {
        // The toggle was given the address of pks.tele, so only the list has to be worked out
        // again here.
        pknrebuild();
    } else if (r == pk_letter + 'q') {
        if (overcom >= 0) clearbatorders(overcom, slot);
        pknrebuild();
    } else if (r > pk_letter && r < pk_letter + 128) {
        // Over an order the letter sets that order; over a unit it selects from the unit's squad.
        // The range starts above pk_letter, so a zero character cannot reach strchr and match the
        // end of the string.
        const int v = batorderkeyvalue(r - pk_letter);
        if (overcom >= 0 && v >= 0) {
            setbatorder(overcom, slot, v);
            pknrebuild();
        } else if (overcom < 0 && over >= C_UNIT && over < C_UNIT + MAXUNITS && std::strchr(selectletters, r - pk_letter)) {
            selectkey(r - pk_letter, over - C_UNIT);
        }
    } else if (r >= pk_digit && r < pk_digit + 10) {
        if (overcom >= 0) pastebatorders(pks.nation, r - pk_digit, over);
        pknrebuild();
    } else if (r >= pk_ctrldigit && r < pk_ctrldigit + 10) {
        if (overcom >= 0) copybatorders(pks.nation, r - pk_ctrldigit, over);
    } else if (r >= C_UNIT && r < C_UNIT + MAXUNITS) {
        clickunit(r - C_UNIT);
    } else if (r <= -C_UNIT && r > -(C_UNIT + MAXUNITS)) {
        // The negated code of a unit asks for its information box: -200000045 shows unit 45.
        ustatbox(-r - C_UNIT, nullptr, 0, 0);
    } else if (r >= C_SCRIPT && r < C_SCRIPT + MAXCOMS * 10) {
        fatalif((r - C_SCRIPT) / 10 >= MAXCOMS, "trun 90000000");
        setbatorders((r - C_SCRIPT) / 10, -1);
        pknrebuild();
    } else if (r <= -C_SCRIPT && r > -(C_SCRIPT + MAXCOMS * 10)) {
        const int c = (-r - C_SCRIPT) / 10, k = (-r - C_SCRIPT) % 10;
        // Ten codes are set aside for each commander whatever SCRIPTLEN is, so the entry is
        // checked before squadval is read.
        const int e = k < SCRIPTLEN ? com[c].squadval[k] : -1;
        if (e > 0 && e < BADSPELLNR) setbatorders(c, -1);
    } else if (r >= C_SQUADORDER && r < C_SQUADORDER + 10000000) {
        int s = -1;
        const int c = batordercodecom(r, &s);
        if (c >= 0) setbatorders(c, s);
        pknrebuild();
    } else if (r >= C_SQUADPLACE && r < C_SQUADPLACE + 10000000) {
        const int c = squad2com(r - C_SQUADPLACE);
        const int s = c >= 0 ? comsquadslot(c, r - C_SQUADPLACE) : -1;
        if (s >= 0 && com[c].batorder[s] != bo_guardcom) positionarmy(pks.nation, c, s, pks.lnr, pks.dest, pks.tele);
        pknrebuild();
    } else if (r >= C_SQUADRECT && r < C_SQUADRECT + 10000000) {
        const int c = squad2com(r - C_SQUADRECT);
        if (c >= 0) movesel(c, r - C_SQUADRECT);
        pknrebuild();
    } else if (r >= C_COMPORTRAIT && r < C_COMPORTRAIT + 100000) {
        fatalif(r - C_COMPORTRAIT >= MAXCOMS, "cc900000");
        // Squad -1 asks for a new squad: a click on the portrait gathers the selected units into
        // one under this commander.
        movesel(r - C_COMPORTRAIT, -1);
        pknrebuild();
    } else if (r <= -C_COMPORTRAIT && r > -(C_COMPORTRAIT + MAXCOMS)) {
        const int c = -r - C_COMPORTRAIT;
        if (hascom(c)) ustatbox(com[c].unr, nullptr, 0, 0);
    } else if (r >= C_COMPLACE && r < C_COMPLACE + MAXCOMS) {
        positionarmy(pks.nation, r - C_COMPLACE, -1, pks.lnr, pks.dest, pks.tele);
        pknrebuild();
    } else if (r >= C_COMLINE && r < C_COMLINE + MAXCOMS) {
        setbatorders(r - C_COMLINE, -1);
        pknrebuild();
    }
    return true;
}

}  // namespace

int pknfilter(int cnr, int lnr, int dest, int, int tele)
{
    if (!hascom(cnr)) return 0;
    const comrec &c = com[cnr];
    const unitrec &u = unit[c.unr];
    // A hidden researcher skips the usual tests and, having no ritual order, ends at 0.
    if (!(pks.hidres && c.hostorder == ORD_RESEARCH)) {
        bool in = !pks.selonly || onturnsel(cnr);
        // Each condition can only take the commander out again, and a negative province or
        // destination leaves its condition open.
        if (in) in = lnr < 0 || u.lnr == lnr;
        if (in && dest >= 0) in = comdestination(cnr) == dest;
        // In the destination itself patrolling or breaking a siege counts; a commander standing
        // elsewhere must have the order to move there and patrol.
        if (in && lnr == -2) {
            const int o = c.hostorder;
            in = u.lnr == dest ? (o == ORD_PATROL || o == ORD_BREAKSIEGE) : o == ORD_MOVEPATROL;
        }
        if (in) return 1;
    }
    if (tele && (c.hostorder == ORD_RITUAL || c.hostorder == ORD_MONTHLYRITUAL) && c.orderarg[0] > 0) {
        // The ritual's target province is its second argument.
        const int at = c.orderarg[1];
        if ((lnr < 0 || at == lnr) && (dest < 0 || at == dest)) return 1;
    }
    return 0;
}

static void pknfigures()
{
    // Cleared first, so a view without figures of its own cannot show those of the one before. For
    // sieging, -1 means no siege, since 0 is a possible strength.
    pks.ngarrison = pks.garrisontotal = 0;
    pks.units = pks.supplies = pks.needs = pks.siege = 0;
    pks.sieging = -1;
    if (pks.lnr > 0 && pks.lnr < MAXLAND) {
        const int l = pks.lnr;
        for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
            const unitrec &r = unit[u];
            if (r.hp <= 0 || r.owner != pks.nation || r.lnr != l || r.master >= 0) continue;
            // Commanders and squad members count here too; the garrison is the part that passes
            // the next test.
            pks.units++;
            if (!isgarrison(u)) continue;
            pks.garrisontotal++;
            // Units past the limit are counted but not drawn: with 620 in garrison the total says
            // 620 and 500 pictures appear.
            if (pks.ngarrison < PKNGARRISON) pks.garrison[pks.ngarrison++] = u;
        }
        pks.supplies = getsupply(l, pks.nation, 1);
        pks.needs = landsupplyused(l, pks.nation, 0);
        pks.siege = siegestrength(pks.nation, l, 0);
        // Their own province with its fort held by another: a siege.
        if (land[l].owner == pks.nation && land[l].fortnr > 0 && land[l].fortowner != pks.nation)
            pks.sieging = siegestrength(pks.nation, l, 1);
    } else if (pks.lnr == -1 && pks.dest > 0 && pks.dest < MAXLAND) {
        // One call fills three figures: the supply need is returned, and the units and siege
        // strength are written through the pointers.
        pks.needs = armysiegesum(pks.nation, pks.dest, 1, 1, pks.tele, &pks.units, &pks.siege);
    }
}

void pknrebuild()
{
    // Every squad of every listed commander is walked: by the squads' own
    // lists, not the whole unit table each time.
    squadlisthold lists;
    squadindexhold index;
    // Every row asks how many units its commander leads, each a walk over
    // the province: the counts are kept from one rebuild to the next, and
    // a transfer forgets those of the commanders it touches.
    comunits_cache(1);
    armysupplycache(1);
    clearsquadmorale();
    clearsquadcache();
    // Runs before the list is built and drawn, so the rows are made from the corrected places.
    fixguardcompos();
    pks.ncoms = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS && pks.ncoms < PKNCOMS; c++) {
        if (!hascom(c)) continue;
        const unitrec &u = unit[com[c].unr];
        if (u.hp <= 0 || u.owner != pks.nation || u.master >= 0) continue;
        if (!pknfilter(c, pks.lnr, pks.dest, 0, pks.tele)) continue;
        pks.coms[pks.ncoms++] = c;
    }
    // A second pass, as these calls may alter the squads of the listed commanders. The unit counts
    // kept for them are therefore dropped, and the squad cache is cleared once more before the
    // figures are worked out.
    for (int i = 0; i < pks.ncoms; i++) {
        enforcesquadcomp(pks.coms[i]);
        fixsquadformations(pks.coms[i]);
        comunits_uncache(pks.coms[i]);
    }
    clearsquadcache();
    pknfigures();
}

void clearunitsel()
{
    // Puts the selection in its empty state: selcount -1 and selsquad -2, because -1 would mean
    // the garrison. The anchor for shift clicks is left alone.
    std::fill(std::begin(pks.sel), std::end(pks.sel), -1);
    pks.selcount = -1;
    pks.selsquad = -2;
    pks.selcom = -1;
}

int unitselindex(int unr)
{
    // The argument must be a real unit number: -1 would match a freed place inside the selection.
    for (int i = 0; i <= pks.selcount; i++)
        if (pks.sel[i] == unr) return i;
    return -1;
}

int selectunit(int unr)
{
    fatalif(unr < 0 || unr >= MAXUNITS, "vl: bad u");
    const int at = unitselindex(unr);
    if (at >= 0) return at;
    if (unit[unr].master >= 0 || unit[unr].homelnr == -2) return -1;
    for (int i = 0; i < PKNSEL; i++) {
        // The first free place is used, so gaps left by deselectunit are filled before the list
        // grows: with 7, -1, 9 a new unit takes place 1 and selcount stays 2.
        if (i <= pks.selcount && pks.sel[i] >= 0) continue;
        pks.sel[i] = unr;
        pks.selcount = std::max(pks.selcount, i);
        // A squad formed from these units starts as the one they came from.
        const int key = unit[unr].squad;
        // A unit without a squad, or whose squad has no commander's slot, sets the remembered
        // set-up back to its defaults. The last unit selected decides.
        const int c = key >= 0 ? squad2com(key) : -1;
        const int s = c >= 0 ? comsquadslot(c, key) : -1;
        if (s >= 0)
            newsquadsetup = {com[c].batorder[s], com[c].battarget[s], com[c].squadx[s], com[c].squady[s],
                             com[c].squadflag[s]};
        else
            newsquadsetup = {};
        return i;
    }
    return -1;
}

void deselectunit(int unr)
{
    const int at = unitselindex(unr);
    if (at < 0) return;
    // Leaves a gap rather than shifting the others, then trims free places off the end: dropping 9
    // from 7, -1, 9 takes selcount from 2 to 0.
    pks.sel[at] = -1;
    while (pks.selcount >= 0 && pks.sel[pks.selcount] < 0) pks.selcount--;
    // With nothing left the selection belongs to no squad, so a unit of another squad can be
    // clicked next.
    if (pks.selcount < 0) pks.selsquad = -2;
}

int countselunits()
{
    int n = 0;
    for (int i = 0; i <= pks.selcount; i++)
        if (pks.sel[i] >= 0) n++;
    return n;
}

int cltu(int cnr)
{
    int first = -1;
    // The first unit found stands for the whole selection; others of a different kind are not
    // looked at here, and transferunit judges each one during the move.
    for (int i = 0; i <= pks.selcount && first < 0; i++) first = pks.sel[i];
    if (first < 0 || !hascom(cnr)) return 0;
    const int mnr = unit[first].mnr;
    fatalif(mnr < 0 || mnr >= monstercap, "cltu: bad mnr");
    int und = 0, mag = 0;
    const int ord = maxcomunits(cnr, &und, &mag);
    const uint32_t f = monster[mnr].flags2;
    // The undead flag is tested first, so a unit with both flags needs undead leadership.
    if (f & m2_almostundead) return und > 0;
    if (f & m2_magicbeing) return mag > 0;
    return ord > 0;
}

void movesel(int cnr, int squad)
{
    if (!hascom(cnr)) return;
    int key = squad;
    for (int i = 0; i <= pks.selcount; i++) {
        const int u = pks.sel[i];
        if (u < 0) continue;
        const int res = transferunit(u, cnr, key, 0);
        // A refused unit stays where it is and the loop goes on. When no squad was given, the
        // first unit that gets through supplies the key of its new squad, and those after it join
        // that one instead of opening squads of their own.
        if (res < 0) refusal(res, cnr, u);
        else if (res == tr_done && key < 0) key = unit[u].squad;
    }
    if (key >= 0) {
        // The squad has just gained units, so what was remembered about it is dropped before its
        // slot is looked up and its position enforced.
        dropsquadcache(key);
        const int s = comsquadslot(cnr, key);
        if (s >= 0) enfpos(cnr, s);
    }
    // Only after the last transfer, when squads that gave up their units can be seen to be empty.
    // The list on screen is not rebuilt here; step does that after the call.
    removeemptysquads();
    clearunitsel();
}

void pknopen(int nation, int lnr, int dest, int selonly)
{
    fatalif(nation < 0 || nation >= MAXNATIONS, "pkn: bad nation");
    pks.nation = nation;
    pks.lnr = lnr;
    pks.dest = dest;
    pks.selonly = selonly;
    // Ritual arrivals start switched off at each opening, whereas zoom and hidden researchers are
    // not touched and carry over.
    pks.tele = 0;
    pks.anchor = -1;
    pks.hovered = -1;
    clearunitsel();
    pknrebuild();
}

void pknframe()
{
    buildframe();
}

void pkn(int nation, int lnr, int, int dest, int selonly)
{
    // Read before pknopen, whose rebuild switches the unit count cache on, so that the caller's
    // own setting can be put back at the end.
    const int cached = comunits_caching();
    pknopen(nation, lnr, dest, selonly);
    for (;;) {
        buildframe();
        const int r = modechange(1, 0);
        if (!step(r)) break;
    }
    // The supply cache is switched off outright, while the unit count cache returns to the state
    // found on entry. Leaving the loop any other way would keep both on.
    armysupplycache(0);
    comunits_cache(cached);
    clearbox();
}
