/*
 * Runs the screen on which an army is placed before battle. Each turn of the loop in positionarmy
 * lays out the frame, takes an answer, lets followdrag claim it if a drag has just ended, and
 * otherwise hands it to step. The selection lives in bsel; panel derives onesquad and onecom from
 * it, and the button and formation code relies on those two. drawbattlefield records where the
 * field lies, and fieldcell needs those values to turn a mouse position into a cell.
 */
#include "screens/armysetup/posarmy.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "gui/areas/areas.h"
#include "gui/areas/buttons.h"
#include "gui/areas/primitives.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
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
#include "screens/armysetup/bsel.h"
#include "screens/dialogs/textpages.h"
#include "screens/info/ustatbox.h"
#include "screens/tokens/comtoken.h"
#include "world/armies/batorder.h"
#include "world/armies/commagic.h"
#include "world/armies/squad.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/tables/monster.h"
#include "world/units/combatval.h"
#include "world/units/unitstrat.h"
#include "world/units/unit.h"

namespace {

// Formations take 10 to 14, so the next code may not start below 15. Keys answer 1000 plus the
// key, and step accepts 1001 to 1127.
enum poscode : int {
    pa_all = 1,
    pa_field = 5,
    pa_comorders = 6,
    pa_squadorders = 7,
    pa_formation = 10,  // + formation
    pa_ctrlall = 30,
    pa_space = 31,
    pa_clear = 32,
    pa_gather = 33,
    pa_up = 40,
    pa_left = 41,
    pa_down = 42,
    pa_right = 43,
    pa_letter = 1000,   // + key: an order or target key
    pa_help = 998,
    pa_exit = 999,
};
// Each mark answers a base plus its number, with separate bases for field and panel because Ctrl
// works differently on them: commander 5 is 1000005 on the field and 2000005 in the panel. Squads
// have ten million numbers per range.
constexpr int C_FIELDCOM = 1000000;
constexpr int C_PANELCOM = 2000000;
constexpr int C_FIELDSQUAD = 10000000;
constexpr int C_PANELSQUAD = 20000000;
constexpr int HELP_POSITION = 7;
// An odd number puts cell 0 in the middle, with 13 cells on either side. At FIELDSIZE 405 a cell
// is 15 units wide.
constexpr int CELLS = 27;
constexpr float FIELDSIZE = 405;

// The screen's single selections, set while the panel is laid out.
int onesquad = -1, onecom = -1;
// The field as last drawn: its top left corner (y up) and cell size.
float fx = 0, ftop = 0, fcell = 1;

// A rectangle dragged with the left button held, in virtual units.
struct dragrec {
    bool down = false, dragging = false;
    float sx = 0, sy = 0;
};
dragrec drag;

bool ctrlheld()
{
    return input.keystate[key_lctrl] || input.keystate[key_rctrl];
}

void squadpoints(int cnr, int slot, float *w, float *h)
{
    const comrec &c = com[cnr];
    // At least 10 points, so a tiny squad in the default formation still covers one full cell.
    int pts = std::max(10, squadsizesum(c.squad[slot]));
    // Bodyguards share their commander's place, so his size is added to theirs.
    if (c.batorder[slot] == bo_guardcom) pts += getmountedsize(c.unr);
    switch (c.squadflag[slot]) {
    case fm_line: *w = 0.1f * pts; *h = 1; break;
    case fm_sparseline: *w = 0.2f * pts; *h = 1; break;
    case fm_doubleline: *w = 0.05f * pts; *h = 2; break;
    case fm_skirmish: *w = *h = std::sqrt(0.2f * pts); break;
    default: *w = *h = std::sqrt(0.1f * pts); break;
    }
}

constexpr float TOKW = 64, TOKH = 52, PANELW = 560;

// The selection as tokens: commanders in their battle variant, squads as
// squad tokens; eight to a row.
void panelcb(float x, float y, float w, float h, int)
{
    const int perrow = std::max(1, static_cast<int>(w / TOKW));
    int k = 0;
    for (int i = 0; i <= bsel.count; i++) {
        const bselentry e = bsel.e[i];
        // Only drawn tokens advance k, so freed entries leave no gaps in the rows.
        if (e.cnr < 0 && e.squad < 0) continue;
        // y grows upwards, so rows are counted down from the top. With eight to a row, token 9
        // lands in column 1 of the second row, at y + h - 104.
        const float tx = x + (k % perrow) * TOKW, ty = y + h - (k / perrow + 1) * TOKH;
        if (e.cnr >= 0) drawcomtoken(e.cnr, tx + 1, ty + 1, TOKW - 2, TOKH - 2, tok_selected, C_PANELCOM, -1);
        else drawsquadtoken(e.squad, tx + 1, ty + 1, TOKW - 2, TOKH - 2, 1, C_PANELSQUAD + e.squad);
        k++;
    }
}

void panel()
{
    int squads = 0, coms = 0;
    for (int i = 0; i <= bsel.count; i++) {
        const bselentry x = bsel.e[i];
        if (x.cnr >= 0) coms++;
        else if (x.squad >= 0) squads++;
    }
    if (squads + coms > 0) {
        const int perrow = std::max(1, static_cast<int>(PANELW / TOKW));
        const float keep = boxtextsize();
        // The text size serves as the height of the next item, so it is set to the height of all
        // token rows and put back afterwards. Nine tokens need two rows, or 104 units. The row
        // length must agree with the one panelcb works out.
        settextsize(TOKH * ((squads + coms + perrow - 1) / perrow));
        boxcallback3(PANELW, 0, panelcb);
        settextsize(keep);
    }
    // Cleared on every build, so that a changed selection cannot leave the order buttons acting on
    // an earlier squad or commander.
    onesquad = onecom = -1;
    char buf[200];
    if (squads == 1 && coms == 0) {
        for (int i = 0; i <= bsel.count; i++)
            if (bsel.e[i].squad >= 0) onesquad = bsel.e[i].squad;
        const int c = squad2com(onesquad);
        const int s = c >= 0 ? comsquadslot(c, onesquad) : -1;
        // A squad without a commander slot has no orders to show, and resetting onesquad makes
        // setformation and the order branch in step ignore it.
        if (s < 0) {
            onesquad = -1;
            return;
        }
        // An undisciplined squad gets plain text in place of the order button, and skirmish is the
        // only formation offered to it.
        const bool wild = squadundisciplined(onesquad) != 0;
        if (wild) {
            boxtext(0, "undisciplined");
        } else {
            squadordertext(c, s, buf, sizeof buf);
            boxtextstr(pa_squadorders, buf);
        }
        const int f = com[c].squadflag[s];
        auto button = [f](int form, const char *text) {
            // The current formation is white and the others are grey.
            const float l = f == form ? 1.0f : 0.5f;
            boxtextcolstr(pa_formation + form, l, l, l, 1, text);
        };
        if (!wild) button(fm_box, "Box formation");
        button(fm_skirmish, "Skirmish formation");
        if (cuaf(c) && !wild) {
            button(fm_line, "Line formation");
            button(fm_sparseline, "Sparse line formation");
            button(fm_doubleline, "Double line formation");
        }
    } else if (coms == 1 && squads == 0) {
        for (int i = 0; i <= bsel.count; i++)
            if (bsel.e[i].cnr >= 0) onecom = bsel.e[i].cnr;
        const comrec &c = com[onecom];
        std::string line;
        // Strings the script entries and the main order together on one button, which opens the
        // dialog for all of them.
        for (int k = 0; k < SCRIPTLEN && c.squadval[k] != bs_empty; k++) {
            batscripttext(onecom, k, buf, sizeof buf);
            line += buf;
        }
        batordertext(c.comorder, c.comtarget, buf, sizeof buf);
        line += buf;
        boxtextstr(pa_comorders, line.empty() ? "<set battle orders>" : line.c_str());
    }
}

// The selection's mean position, false when it is empty.
bool meanpos(float *mx, float *my)
{
    // Every commander and every squad weighs the same, whatever its size. Freed entries and squads
    // without a slot are left out.
    float sx = 0, sy = 0;
    int n = 0;
    for (int i = 0; i <= bsel.count; i++) {
        const bselentry x = bsel.e[i];
        if (x.cnr >= 0) {
            sx += com[x.cnr].comx;
            sy += com[x.cnr].comy;
            n++;
        } else if (x.squad >= 0) {
            const int c = squad2com(x.squad);
            const int s = c >= 0 ? comsquadslot(c, x.squad) : -1;
            if (s < 0) continue;
            sx += com[c].squadx[s];
            sy += com[c].squady[s];
            n++;
        }
    }
    if (n == 0) return false;
    *mx = sx / n;
    *my = sy / n;
    return true;
}

void moveall(int dx, int dy)
{
    movebsel(dx, dy);
    // Runs once, after all entries have their new positions.
    fixguardcompos();
}

void setformation(int form)
{
    // The Ctrl shortcuts are bound whatever is selected, so this test is what limits them to a
    // single squad.
    if (onesquad < 0 || onecom >= 0) return;
    const int c = squad2com(onesquad);
    const int s = c >= 0 ? comsquadslot(c, onesquad) : -1;
    if (s < 0) return;
    // The shortcuts can also name a formation that panel shows no button for. fixsquadformations
    // then goes over the commander's squads after the write.
    com[c].squadflag[s] = static_cast<uint8_t>(form);
    fixsquadformations(c);
}

void gather()
{
    // Has to be known before anything moves. If the selection holds any squad, only selected
    // squads go to their commanders; if it holds commanders alone, all of their squads do.
    bool anysquad = false;
    for (int i = 0; i <= bsel.count; i++) anysquad = anysquad || bsel.e[i].squad >= 0;
    for (int i = 0; i <= bsel.count; i++) {
        const bselentry x = bsel.e[i];
        if (anysquad && x.squad >= 0) {
            const int c = squad2com(x.squad);
            const int s = c >= 0 ? comsquadslot(c, x.squad) : -1;
            if (s < 0) continue;
            com[c].squadx[s] = com[c].comx;
            com[c].squady[s] = com[c].comy;
            enfpos(c, s);
        } else if (!anysquad && x.cnr >= 0) {
            for (int s = 0; s < COMSQUADS; s++) {
                if (com[x.cnr].squad[s] < 0) continue;
                com[x.cnr].squadx[s] = com[x.cnr].comx;
                com[x.cnr].squady[s] = com[x.cnr].comy;
                enfpos(x.cnr, s);
            }
        }
    }
    fixguardcompos();
}

void buildframe()
{
    clearbox();
    boxtitle("Position Army");
    panel();
    // The field is laid out as one tall item that draws its own areas.
    const float keep = boxtextsize();
    settextsize(FIELDSIZE);
    boxcallback3(FIELDSIZE, 0, drawbattlefield);
    settextsize(keep);
    boxline();
    boxtext(pa_exit, "Exit");
    addshortcut(pa_exit, key_esc);
    addshortcut(pa_exit, key_return);
    addshortcut(pa_help, '?');
    addshortcut2(pa_all, 'a');
    // Ctrl with the formation's letter: Box, Line, sParse, Skirmish, Double.
    for (int f = 0; f < 5; f++) addshortcut2(pa_formation + f, "blpsd"[f]);
    addshortcut2(pa_gather, 'c');
    addshortcut(pa_space, ' ');
    addshortcut(pa_clear, '.');
    addshortcut(pa_clear, ',');
    addshortcut(pa_up, key_up);
    addshortcut(pa_left, key_left);
    addshortcut(pa_down, key_down);
    addshortcut(pa_right, key_right);
    // These plain letters give orders, while the same letters with Ctrl do other things: 'a' is
    // Attack, but Ctrl with 'a' selects all.
    for (const char *l = "nafycgrhesjdNAVFCMR"; *l; l++) addshortcut(pa_letter + *l, *l);
    addshortcut(pa_letter + int(key_delete), key_delete);
    showbox(-1, -1);
}

void selectone(int cnr, int squad)
{
    if (!ctrlheld()) clearbsel();
    addbsel(cnr, squad);
}

// Acts on one answer; false when the screen is left.
bool step(int r)
{
    if (r == pa_exit) return false;
    if (r == pa_help) {
        textpages(HELP_POSITION);
    } else if (r == pa_all) {
        // Adds to whatever is already selected; nothing is cleared first.
        bselall();
    } else if (r >= C_FIELDCOM && r < C_FIELDCOM + MAXCOMS) {
        dbg("addbsel: %s\n", com[r - C_FIELDCOM].name);
        selectone(r - C_FIELDCOM, -1);
    } else if (r >= C_FIELDSQUAD && r < C_FIELDSQUAD + 10000000) {
        dbg("addbsel: snr %d\n", r - C_FIELDSQUAD);
        selectone(-1, r - C_FIELDSQUAD);
    } else if (r >= C_PANELCOM && r < C_PANELCOM + MAXCOMS) {
        // On the panel Ctrl takes a token out of the selection, and without Ctrl the selection
        // narrows to that token. On the field Ctrl adds instead.
        if (ctrlheld()) removebsel(r - C_PANELCOM, -1);
        else selectone(r - C_PANELCOM, -1);
    } else if (r >= C_PANELSQUAD && r < C_PANELSQUAD + 10000000) {
        if (ctrlheld()) removebsel(-1, r - C_PANELSQUAD);
        else selectone(-1, r - C_PANELSQUAD);
    } else if (r <= -C_PANELCOM && r > -(C_PANELCOM + MAXCOMS)) {
        const int c = -r - C_PANELCOM;
        if (com[c].unr >= 0) ustatbox(com[c].unr, nullptr, 0, 0);
    } else if (r == pa_comorders && onecom >= 0) {
        setbatorders(onecom, -1);
    } else if (r == pa_squadorders && onesquad >= 0) {
        const int c = squad2com(onesquad);
        if (c >= 0) setbatorders(c, comsquadslot(c, onesquad));
    } else if (r >= pa_formation && r < pa_formation + 5) {
        setformation(r - pa_formation);
    } else if (r == pa_space) {
        // Space opens the orders of the panel token under the mouse and leaves the selection
        // alone.
        const int h = gethoverid();
        if (h >= C_PANELCOM && h < C_PANELCOM + MAXCOMS) setbatorders(h - C_PANELCOM, -1);
        if (h >= C_PANELSQUAD && h < C_PANELSQUAD + 10000000) {
            const int c = squad2com(h - C_PANELSQUAD);
            if (c >= 0) setbatorders(c, comsquadslot(c, h - C_PANELSQUAD));
        }
    } else if (r == pa_clear) {
        clearbsel();
    } else if (r == pa_gather) {
        gather();
    } else if (r >= pa_up && r <= pa_right) {
        // The entries follow the codes pa_up, pa_left, pa_down and pa_right. Up is -1 because
        // field rows count downwards.
        static constexpr int dx[] = {0, -1, 0, 1}, dy[] = {-1, 0, 1, 0};
        moveall(dx[r - pa_up], dy[r - pa_up]);
    } else if (r == -pa_field || (r <= -C_FIELDCOM && r > -(C_FIELDSQUAD + 10000000))) {
        float mx = 0, my = 0;
        if (meanpos(&mx, &my)) {
            int cx = 0, cy = 0;
            fieldcell(framestate.lastmx, framestate.lastmy, &cx, &cy);
            // Moves everything by one offset, so that the mean position lands on the clicked cell
            // and the arrangement is kept. A mean of (2.5, 0) and a click on (6, -3) give dx 4 and
            // dy -3.
            const int dx = static_cast<int>(std::lround(cx - mx)), dy = static_cast<int>(std::lround(cy - my));
            dbg("xy %f %f (%d %d) xxyy %d %d, dxdy %d %d\n", mx, my, cx, cy, cx, cy, dx, dy);
            moveall(dx, dy);
        }
    } else if (r > pa_letter && r < pa_letter + 128) {
        const int v = batorderkeyvalue(r - pa_letter);
        if (v >= 0) applybatordtosel(v);
    }
    return true;
}

// Follows the left button: a press that moves more than 5 units starts a
// drag, and its release selects what lies in the rectangle (adding to the
// selection with Ctrl). True on the frame a drag ends.
bool followdrag()
{
    const bool held = getmousebuttons() & 1;
    const float mx = framestate.lastmx, my = framestate.lastmy;
    if (held && !drag.down) {
        drag = {true, false, mx, my};
        return false;
    }
    if (held) {
        // Once set, this stays on until release, even if the mouse returns to where it started.
        if (!drag.dragging && std::hypot(mx - drag.sx, my - drag.sy) > 5) drag.dragging = true;
        return false;
    }
    if (!drag.down) return false;
    const dragrec was = drag;
    drag = dragrec{};
    // A press that never became a drag returns false, so its answer reaches step as an ordinary
    // click.
    if (!was.dragging) return false;
    int ax = 0, ay = 0, bx = 0, by = 0;
    fieldcell(was.sx, was.sy, &ax, &ay);
    fieldcell(mx, my, &bx, &by);
    // A drag can run in any direction, while bseladdarea needs the lower bound first.
    const int x1 = std::min(ax, bx), x2 = std::max(ax, bx), y1 = std::min(ay, by), y2 = std::max(ay, by);
    dbg("sel area %f,%f - %f,%f\n", float(x1), float(y1), float(x2), float(y2));
    if (!ctrlheld()) clearbsel();
    bseladdarea(x1, y1, x2, y2);
    return true;
}

}  // namespace

// Valid only after drawbattlefield has set the corner and the cell size. With 15-unit cells, a
// point 240 units from the left edge gives 16 - 13.5 = 2.5, which rounds to cell 3. Points outside
// the field are pulled to the nearest edge cell.
void fieldcell(float px, float py, int *cx, int *cy)
{
    // Rows grow downwards on the screen, from the field's top edge.
    const float gx = (px - fx) / fcell - CELLS / 2.0f;
    const float gy = (ftop - py) / fcell - CELLS / 2.0f;
    *cx = std::clamp(static_cast<int>(std::floor(gx + 0.5f)), -13, 13);
    *cy = std::clamp(static_cast<int>(std::floor(gy + 0.5f)), -13, 13);
}

void drawbattlefield(float x, float y, float w, float h, int)
{
    // The lower limit of 1 also keeps fieldcell from dividing by zero.
    fcell = std::max(1.0f, std::min(w, h) / CELLS);
    fx = x;
    ftop = y + fcell * CELLS;
    const float mid = CELLS / 2.0f;
    // The ground carries pa_field, so a click that misses the marks still gets an answer, and it
    // is drawn first so that the rest lies on top.
    colorarea(pa_field, x, y, fcell * CELLS, fcell * CELLS, 0.15f, 0.25f, 0.1f, 1);
    for (int g = -10; g <= 10; g += 5)
        colorarea(0, x + (mid + g) * fcell, y, 1, fcell * CELLS, 0.3f, 0.4f, 0.2f, 1);
    // Takes a centre and a size in cells and draws the rectangle around that centre, never thinner
    // than one unit.
    auto rect = [&](int id, float cx, float cy, float rw, float rh, float r, float g, float b, float a) {
        rw = std::max(rw * fcell, 1.0f);
        rh = std::max(rh * fcell, 1.0f);
        colorarea(id, x + (mid + cx) * fcell - rw / 2, ftop - (mid + cy) * fcell - rh / 2, rw, rh, r, g, b, a);
    };
    if (drag.dragging) {
        const float x1 = std::min(drag.sx, framestate.lastmx), x2 = std::max(drag.sx, framestate.lastmx);
        const float y1 = std::min(drag.sy, framestate.lastmy), y2 = std::max(drag.sy, framestate.lastmy);
        framearea(x1, y1, x2 - x1, y2 - y1, 1, 1, 1, 1, 1);
    }
    // Two passes: first the unselected marks in their order colours, then the selected ones in
    // white, so that a selected mark is not covered by its neighbours.
    for (int pass = 0; pass < 2; pass++)
        for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
            if (!bselarmy(c)) continue;
            const comrec &m = com[c];
            for (int s = 0; s < COMSQUADS; s++) {
                if (m.squad[s] < 0) continue;
                const bool on = bselindex(-1, m.squad[s]) >= 0;
                if (on != (pass == 1)) continue;
                float rw = 1, rh = 1, r = 1, g = 1, b = 1, a = 1;
                squadpoints(c, s, &rw, &rh);
                if (!on) squadordercolor(c, s, &r, &g, &b, &a);
                // Selected squads and bodyguards get no code of their own on the field. Guards are
                // chosen through their commander.
                const int id = on || m.batorder[s] == bo_guardcom ? 0 : C_FIELDSQUAD + m.squad[s];
                rect(id, m.squadx[s], m.squady[s], rw, rh, r, g, b, a);
            }
            const bool on = bselindex(c, -1) >= 0;
            if (on != (pass == 1)) continue;
            float r = 1, g = 1, b = 1, a = 1;
            if (!on) comordercolor(c, &r, &g, &b, &a);
            // A size of 6 gives exactly one cell: 6 / 16 + 0.625 = 1.
            const float side = getmountedsize(m.unr) / 16.0f + 0.625f;
            rect(on ? 0 : C_FIELDCOM + c, m.comx, m.comy, side, side, r, g, b, a);
        }
    // Names on the squads, the commanders' pictures on their marks.
    const float ts = std::max(6.0f, fcell * 0.6f);
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        if (!bselarmy(c)) continue;
        const comrec &m = com[c];
        for (int s = 0; s < COMSQUADS; s++) {
            if (m.squad[s] < 0 || m.batorder[s] == bo_guardcom) continue;
            int t[3] = {-1, -1, -1}, n[3] = {0, 0, 0};
            sqc(-1, 1, m.squad[s], &t[0], &n[0], &t[1], &n[1], &t[2], &n[2]);
            const float lx = x + (mid + m.squadx[s]) * fcell, ly = ftop - (mid + m.squady[s]) * fcell;
            for (int k = 0; k < 3; k++) {
                // The list ends at the first type without a valid number or count, so a squad of
                // one type gets one line.
                if (t[k] < 0 || t[k] >= monstercap || n[k] <= 0) break;
                textbutton(0, lx, ly - k * ts, ts, 1, 1, 1, 0.9f, "%d %s", n[k], monster[t[k]].name);
            }
        }
        const int shape = getshapeform(m.unr);
        // The same formula as for the mark, so the picture covers it exactly.
        const float side = std::max(1.0f, (getmountedsize(m.unr) / 16.0f + 0.625f) * fcell);
        if (shape >= 0 && shape < monstercap && monster[shape].spr >= 0)
            spritebuttonmid(0, 33, monster[shape].spr, 4, x + (mid + m.comx) * fcell, ftop - (mid + m.comy) * fcell, side,
                            side);
    }
}

void positionarmy(int nation, int cnr, int slot, int lnr, int dest, int tele)
{
    fatalif(nation < 0 || nation >= MAXNATIONS, "positionarmy: bad nation");
    (void)tele;
    // Set before the first frame is built, because bselarmy reads these three to decide whom to
    // draw and select.
    bsel.nation = nation;
    bsel.lnr = lnr;
    bsel.dest = dest;
    clearbsel();
    if (cnr >= 0 && cnr < MAXCOMS && com[cnr].unr >= 0) {
        // Opens with the commander selected when slot is negative, or with the squad in that slot.
        // An empty slot leaves nothing selected.
        if (slot < 0) addbsel(cnr, -1);
        else if (slot < COMSQUADS && com[cnr].squad[slot] >= 0) addbsel(-1, com[cnr].squad[slot]);
    }
    // Drops a press left over from an earlier visit, which would otherwise end as a drag here.
    drag = dragrec{};
    for (;;) {
        buildframe();
        // One frame at a time: a drag gives no answer of its own.
        const int r = modechange(0, 0);
        // Must be called on every frame to follow the button. When a drag ends the answer is
        // thrown away, so the release does not also act as a click and replace the new selection.
        if (followdrag()) continue;
        if (r != 0 && !step(r)) break;
    }
    clearbsel();
    clearbox();
}
