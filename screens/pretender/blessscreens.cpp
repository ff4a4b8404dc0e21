/*
 * Shows the bless table as lists to pick from, and sums up a nation's blessing in a box. The two
 * list screens walk the table through eachlisted, draw each row with blessreqtext and rebuild the
 * box after every event until a row or Cancel is chosen. The summary box walks the fixed LINES
 * table instead and asks blessfxtext or blessflagtext for each text, which also compare the asked
 * level with level 2 to mark what only an incarnate god gives. Both read blessgrey, so it must be
 * set before the lines are made.
 */
#include <cstdio>
#include <cstring>

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/controls/sprites.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "magic/spells/research.h"
#include "newgame/pretender/blesslist.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "screens/pretender/pretender.h"
#include "world/nations/bless.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/tables/dscr.h"
#include "world/units/unit.h"

namespace {

constexpr int GUISHEET = 27;     // the interface sprite sheet
constexpr int PATHSPRITE = 98;   // + path
constexpr int SCALESPRITE = 136; // + 2 x (code mod 6), + 1 for codes 0..5
constexpr int ICONSIZE = 16;
constexpr float DIM = 0.4f;
constexpr int BLESSCANCEL = 1, BLESSEXIT = 9, BLESSROWS = 1000;
constexpr nkey nk_templepic = static_cast<nkey>(138);
constexpr int AIRSHIELDKEY = 208, AIRSHIELDSHOWN = 90;
constexpr const char *INCARNATE = "  (incarnate only)";
constexpr const char *SCALENAMES[] = {"Order", "Productivity", "Heat",  "Growth", "Fortune", "Magic",
                                      "Turmoil", "Sloth",        "Cold", "Death",  "Misfortune", "Drain"};

// Set by the "Blessing" box: a god not yet awake dims what needs it awake.
int blessgrey = 0;

// A bless row's place in the lists: by first path, then its points there;
// rows needing more than 10 points, and row 0, are never listed.
bool inpath(int b, int path, int points) { return bless[b].path0 == path && bless[b].cost0 == points; }

// nbrbless is taken as the number of the last row, not as a count, so walks include it. The clamp
// keeps them inside bless[] when nbrbless reaches MAXBLESSTYPES.
int lastrow() { return nbrbless < MAXBLESSTYPES ? nbrbless : MAXBLESSTYPES - 1; }

// One line of the Blessing box, in one of two kinds told apart by key: a nonzero key shows a
// number looked up by key and kkey, a zero key tests the masks a and b. A line with key 0 and both
// masks 0 would pass the flag test for every nation.
struct line {
    const char *label;
    int key;         // effect key; 0 for a flag line
    int kkey;        // kingdom key, 0 none
    blessform form;
    uint64_t a, b;   // flag masks of a flag line
};

constexpr line fx(const char *l, int key, blessform f, int kkey = 0) { return {l, key, kkey, f, 0, 0}; }
constexpr line flagsa(const char *l, uint64_t m) { return {l, 0, 0, blessform::plain, m, 0}; }
constexpr line flagsb(const char *l, uint64_t m) { return {l, 0, 0, blessform::plain, 0, m}; }

constexpr blessform PLAIN = blessform::plain, PLUS = blessform::plus, FMT = blessform::format;

// The box lists its lines in this order. The label of an FMT line is itself a printf format: it
// needs exactly one %d, and a percent sign must be doubled, so "Missile range +%d%%" with 25 reads
// "Missile range +25%". PLAIN and PLUS labels are printed as they stand.
constexpr line LINES[] = {
    fx("Morale", 308, PLUS, 1000),
    fx("Inspirational Presence", 103, PLUS),
    fx("Attack Skill", 1057, PLUS, 1001),
    fx("Flaming weapons (%d AP dmg)", 545, FMT),
    fx("Death weapons (%d AN/MR dmg)", 540, FMT),
    fx("Vitriol weapons (%d AP dmg)", 1034, FMT),
    fx("Draining weapons (%d AN lifedrain)", 1032, FMT),
    fx("Shock weapons (%d AN dmg + stun)", 546, FMT),
    fx("Solar weapons", 543, PLAIN),
    fx("Magic weapons", 542, PLAIN),
    fx("Cold weapons (%d dmg)", 549, FMT),
    fx("Unholy weapons", 544, PLAIN),
    fx("Poison weapons (%d poison dmg)", 538, FMT),
    fx("Slowing weapons", 1035, PLAIN),
    fx("Withering weapons", 539, PLAIN),
    fx("Frost Mist Weapons", 1028, PLAIN),
    fx("Precision", 181, PLUS, 1016),
    fx("Missile range +%d%%", 548, FMT, 1017),
    fx("Air shield %d", 208, FMT, 1012),
    fx("Shock resistance", 199, PLUS, 1009),
    fx("Poison resistance", 200, PLUS, 1010),
    fx("Fire resistance", 198, PLUS, 1007),
    fx("Cold resistance", 201, PLUS, 1008),
    fx("Defence Skill", 377, PLUS, 1002),
    flagsb("Blur", 0x40000000000ull),
    flagsb("Displacement", 0x80000000000ull),
    flagsa("Quickness", 0x40000ull),
    fx("Reinvigoration", 117, PLUS, 1011),
    flagsa("Barkskin", 0x10ull),
    flagsa("Stoneskin", 0x10000ull),
    flagsa("Natural Protection +5", 0x400000000000ull),
    fx("Magic Resistance", 161, PLUS, 1003),
    fx("Penetration Bonus %d", 162, FMT),
    fx("Fateweaving", 601, PLAIN),
    fx("Twist Fate", 541, PLAIN),
    fx("Undying", 415, PLUS, 1004),
    fx("HP", 305, PLUS, 1005),
    fx("Regeneration", 1065, PLUS),
    fx("Undead Regeneration", 1068, PLUS),
    fx("Reconstruction", 1069, PLUS),
    fx("Strength", 1058, PLUS, 1006),
    fx("Enchanted Blood", 1037, PLAIN),
    fx("Blood Surge", 554, PLAIN),
    fx("Blood Bond (range %d)", 555, FMT),
    fx("Blood Vengeance", 414, PLUS),
    fx("Righteous Wrath", 1030, PLAIN),
    fx("Unbearable Splendour", 244, PLAIN),
    fx("Dark Vision", 281, PLUS, 1015),
    fx("True Sight", 1011, PLAIN),
    fx("Spirit Sight", 607, PLAIN),
    fx("Awe", 105, PLUS),
    fx("Animal Awe", 646, PLUS, 1013),
    fx("Fire Shield %d", 652, FMT),
    fx("Heat Aura %d", 316, FMT),
    fx("Chill Aura %d", 220, FMT),
    fx("Death Explosion %d", 297, FMT),
    flagsa("Fortitude", 0x1000000000ull),
    fx("Berserker", 190, PLUS),
    fx("Forest Survival", 422, PLAIN),
    fx("Swamp Survival", 424, PLAIN),
    fx("Mountain Survival", 421, PLAIN),
    fx("Waste Survival", 423, PLAIN),
    fx("Reanimator (%d)", 514, FMT),
    fx("Fear", 183, PLUS),
    fx("Dread", 1089, PLUS),
    fx("Charged Bodies", 547, PLAIN),
    flagsa("Luck", 0x2ull),
    flagsa("Ethereal", 0x8000000ull),
    flagsa("Larger", 0x80000000ull),
    fx("Affliction resistance %d", 406, FMT),
    fx("Map Speed", 426, PLUS),
    fx("Reconstruction", 614, PLUS),
    fx("Water Breathing", 110, PLAIN),
    fx("Recuperation", 568, PLAIN),
    fx("Combat Speed +%d%%", 595, FMT),
    fx("Invulnerability %d", 382, FMT),
    fx("Combat Far Caster +%d%%", 556, FMT),
    fx("Unaging", 479, PLAIN, 1020),
    fx("Inspirational", 368, PLUS),
    fx("Leadership", 160, PLUS),
    fx("Undead leadership", 159, PLUS),
    fx("Magic leadership", 158, PLUS),
    flagsa("Flight", 0x20000ull),
    fx("Storm Flight", 175, PLAIN),
    fx("Weightlessness", 1027, PLAIN),
    fx("Undreaming", 1088, PLAIN),
    fx("Mending Bones", 569, PLAIN),
    fx("Heroism +%d%%", 1137, FMT),
    fx("Awareness", 573, PLAIN),
};

// Draws one icon per point and moves the caller's x on by 5 for each, so the next run can follow.
// A path out of range, or points of 0 or less, draws nothing and leaves x alone.
void pathicons(int path, int points, int cost, float &x, float brightness)
{
    if (path < 0 || path >= NPATHS) return;
    for (int i = 0; i < points; i++, x += 5) {
        boxtab(x);
        boxspritesizecol(0, GUISHEET, PATHSPRITE + path, 0, ICONSIZE, brightness, brightness, brightness, 1);
        boxtooltip("Costs %d Bless Points and requires a pretender with at least %s %d", cost, pathname(path),
                   points);
    }
}

// The rows of the lists, in their order: by first path 0..8, then points
// 1..10. fn answers for each row.
template <typename F> void eachlisted(F fn)
{
    // Scans the whole table once per path and points pair, which sorts without a second array;
    // rows equal in both keep their table order. A row has one path0 and one cost0, so fn gets it
    // at most once.
    for (int path = 0; path < 9; path++)
        for (int points = 1; points <= 10; points++)
            for (int b = 1; b <= lastrow(); b++)
                if (inpath(b, path, points)) fn(b);
}

// The value of a line before the mark: the kingdom's part and the
// blessings' part.
struct lineval {
    int kpart, bpart;
};

// The two parts are kept apart because blessfxtext must know whether the kingdom gives anything by
// itself, whatever the bless level.
lineval linevalue(int nation, int level, int key, int kkey, int sum)
{
    const int k = kkey ? kingdomattr(nation, static_cast<nkey>(kkey)) : 0;
    return {k, gpbfx(nation, level, 0, key, sum)};
}

}  // namespace

// Draws one row: path icons, scale icons, then the name. An idbase of 0 gives the name id 0, which
// the list screens do not take as a choice; otherwise the id is idbase + row. A row outside the
// table draws nothing.
void blessreqtext(int row, int count, float x, float brightness, int idbase)
{
    if (row < 0 || row >= MAXBLESSTYPES) return;
    const blessrec &r = bless[row];
    // A negative cost counts as 0, so costs of 4 and -1 make a total of 4 and not 3.
    const int cost = std::max<int>(0, r.cost0) + std::max<int>(0, r.cost1);
    float at = x;
    setnewlinemode(0);
    pathicons(r.path0, r.cost0, cost, at, brightness);
    at += 5;
    pathicons(r.path1, r.cost1, cost, at, brightness);
    at += 5;
    for (int q = 0; q < BLESSDOMREQS; q++) {
        const int code = r.domreq[q][0], level = r.domreq[q][1];
        // A negative code ends the list of requirements, while an entry with no level or a code
        // past the twelve names is skipped and the ones after it are still read.
        if (code < 0) break;
        if (level <= 0 || code > 11) continue;
        // Opposite scales are six codes apart and share a pair of sprites. Heat, code 2, gives 136
        // + 4 + 1 = 141; Cold, code 8, gives 136 + 4 + 0 = 140.
        const int spr = SCALESPRITE + 2 * (code % 6) + (code < 6 ? 1 : 0);
        for (int i = 0; i < level; i++, at += 5) {
            boxtab(at);
            boxspritesizecol(0, GUISHEET, spr, 0, ICONSIZE, brightness, brightness, brightness, 1);
            boxtooltip("Requires a dominion with a %s scale of level %d or more", SCALENAMES[code], level);
        }
    }
    // The name has a fixed place, however many icons were drawn, so names line up down the list.
    boxtab(x + 110);
    const int id = idbase > 0 ? idbase + row : 0;
    if (count == 1)
        boxtextaligned(id, brightness, brightness, brightness, 1, "%s", r.name);
    else
        boxtextaligned(id, brightness, brightness, brightness, 1, "%d x %s", count, r.name);
    const int d = getdscrf("bless %s", r.name);
    if (d)
        boxtooltip("%s", dscrtext(d));
    else
        dbg("no descr for %s\n", r.name);
    // Only the points in the first path count here: 5 or more bring the note, while 4 there and 6
    // in the second path do not.
    if (r.cost0 > 4) {
        boxtab(x + 250);
        boxtextaligned(0, brightness, brightness, brightness, 1, "(incarnate only)");
        boxtooltip("This effect will only apply when the Pretender God has awakened and while he is alive.");
    }
    setnewlinemode(1);
    boxvspace(2);
}

// Returns the chosen row, or -1 on Cancel. With a god given, rows are hidden or dimmed by what the
// god and its nation can take; without one (god out of range or having no unit) every listed row
// is bright and can be chosen.
int chooseblessfx(int god)
{
    const bool hasgod = god >= 0 && god < MAXCOMS && com[god].unr >= 0;
    const int nation = hasgod ? unit[com[god].unr].owner : -1;
    int level[NPATHS] = {};
    if (hasgod)
        for (int p = 0; p < NPATHS; p++) level[p] = com[god].path[p];
    // The path levels were read once above, but the blessings held, the forbidden rows and the
    // scales are asked again each time the box is rebuilt.
    for (;;) {
        clearbox();
        boxtitle("Choose Bless Effect");
        setboxwidth(350);
        int band = 0;
        eachlisted([&](int b) {
            const blessrec &r = bless[b];
            float bright = 1.0f;
            if (hasgod) {
                const bool p0 = r.path0 >= 0 && r.path0 < NPATHS, p1 = r.path1 >= 0 && r.path1 < NPATHS;
                // A needed path the god lacks altogether hides the row; the return leaves only the
                // lambda, and the walk goes on with the next row.
                if ((p0 && r.cost0 > 0 && level[r.path0] < 1) || (p1 && r.cost1 > 0 && level[r.path1] < 1)) return;
                // Some skill but too little dims the row: level 3 against a need of 5 shows it
                // dimmed, level 0 would have hidden it. Such a row skips the checks below, so it
                // stays listed even if it is held or forbidden.
                if ((p0 && level[r.path0] < r.cost0) || (p1 && level[r.path1] < r.cost1)) {
                    bright = DIM;
                } else {
                    const int held = cntb(nation, b);
                    // A row already held is hidden unless it has the repeat effect, and then it is
                    // offered until five are held.
                    if (held > 0 && (blessrowfx(b, BLESSREPEATKEY, 0) == 0 || held >= 5)) return;
                    if (blessforbidden(nation, b)) return;
                    if (!blessscales(nation, b)) bright = DIM;
                }
            }
            // band grows only for rows that get this far, so the bars alternate over what is shown
            // and hidden rows leave no break in the pattern.
            boxheadbar(band++ % 2, 350);
            // Only a fully bright row gets a click id; a dimmed one can be read but not chosen.
            blessreqtext(b, 1, 0, bright, bright >= 1.0f ? BLESSROWS : 0);
        });
        boxtext(BLESSCANCEL, "Cancel");
        addshortcut(BLESSCANCEL, key_esc);
        addshortcut(BLESSCANCEL, key_return);
        showbox(-1, -1);
        // Row ids start at 1000, clear of Cancel's 1, so a click on 1042 returns row 42. Any other
        // id falls through and the box is built again.
        const int id = modechange(1, 0);
        if (id == BLESSCANCEL) {
            clearbox();
            return -1;
        }
        if (id >= BLESSROWS && id < BLESSROWS + MAXBLESSTYPES) {
            clearbox();
            return id - BLESSROWS;
        }
    }
}

// The same list with no god to judge by: every row is bright and clickable, and the caller gets
// the row clicked or -1 on Cancel.
int viewblessfx()
{
    for (;;) {
        clearbox();
        boxtitle("View Bless Effects");
        setboxwidth(350);
        int band = 0;
        eachlisted([&](int b) {
            boxheadbar(band++ % 2, 350);
            blessreqtext(b, 1, 0, 1.0f, BLESSROWS);
        });
        boxtext(BLESSCANCEL, "Cancel");
        addshortcut(BLESSCANCEL, key_esc);
        addshortcut(BLESSCANCEL, key_return);
        showbox(-1, -1);
        const int id = modechange(1, 0);
        if (id == BLESSCANCEL) {
            clearbox();
            return -1;
        }
        if (id >= BLESSROWS && id < BLESSROWS + MAXBLESSTYPES) {
            clearbox();
            return id - BLESSROWS;
        }
    }
}

// Writes one effect line to out and returns 1, or returns 0 with out empty when there is nothing
// to show. Since out[0] is written first, size must be at least 1. dim is set only along with the
// incarnate mark, and only while blessgrey is set.
int blessfxtext(int nation, int level, int key, int kkey, int sum, const char *label, blessform form, char *out,
                int size, int *dim)
{
    out[0] = 0;
    *dim = 0;
    const lineval v = linevalue(nation, level, key, kkey, sum);
    int value = v.kpart + v.bpart;
    // The sum is what counts: a kingdom part of 2 and a blessing part of -2 cancel out and the
    // line is left off.
    if (value == 0) return 0;
    const char *mark = "";
    // The mark means that level 2 would give nothing from either part. An effect worth 0 at level
    // 2 and 3 at level 5 is marked; one worth 1 at level 2 is not, even though it is stronger at
    // 5.
    if (level > 2 && v.kpart == 0 && gpbfx(nation, 2, 0, key, sum) == 0) {
        mark = INCARNATE;
        *dim = blessgrey;
    }
    // Caps only the number printed, so 110 reads as 90; the value itself is not stored anywhere.
    if (key == AIRSHIELDKEY && value > AIRSHIELDSHOWN) value = AIRSHIELDSHOWN;
    switch (form) {
    case blessform::plain: std::snprintf(out, size_t(size), "%s%s", label, mark); break;
    case blessform::plus: std::snprintf(out, size_t(size), "%s +%d%s", label, value, mark); break;
    case blessform::format: {
        char f[120];
        // Joins label and mark without reading the label as a format, so its %d and %% survive for
        // the next call. "Fire Shield %d" with 8 becomes "Fire Shield 8", followed by the mark if
        // there is one; the mark must stay free of percent signs.
        std::snprintf(f, sizeof f, "%s%s", label, mark);
        // The label is one of the box's own texts, with one number at most.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        std::snprintf(out, size_t(size), f, value);
#pragma GCC diagnostic pop
        break;
    }
    }
    return 1;
}

// The flag counterpart of blessfxtext, with the same use of out, dim and the return value. It
// reads the blessings' bits only and has no kingdom part.
int blessflagtext(int nation, int level, uint64_t maska, uint64_t maskb, const char *label, char *out, int size,
                  int *dim)
{
    out[0] = 0;
    *dim = 0;
    uint64_t a = 0, b = 0;
    gpbb(nation, level, 0, &a, &b);
    // Every bit of both masks must be set. A zero mask always passes, which is how a line made by
    // flagsa tests the first word alone and one made by flagsb the second.
    if ((a & maska) != maska || (b & maskb) != maskb) return 0;
    const char *mark = "";
    // Below level 5 no comparison is made, so a flag line carries no mark there; from 5 up it is
    // marked when the level 2 bits do not cover the masks.
    if (level >= 5) {
        uint64_t a2 = 0, b2 = 0;
        gpbb(nation, 2, 0, &a2, &b2);
        if ((a2 & maska) != maska || (b2 & maskb) != maskb) {
            mark = INCARNATE;
            *dim = blessgrey;
        }
    }
    std::snprintf(out, size_t(size), "%s %s", label, mark);
    return 1;
}

// Shows the blessing of a nation at a bless level until Exit is chosen. A level of -9 lets the box
// pick the level itself.
void blessinfobox(int nation, int level)
{
    fatalif(nation < 0 || nation >= MAXNATIONS, "bib: bad p");
    const int t = kingdom[nation].nationnr;
    fatalif(t < 0 || t > 499, "bib: bad tp");
    // A list holding a number the bless table has no row for is refused
    // before any row is looked up: the box then lists nothing.
    bool badlist = dominion[t].nbless < 0 || dominion[t].nbless > MAXBLESS;
    // The count is checked before the loop, so a bad count never leads to reading past blesses[];
    // the loop then stops at the first bad number.
    for (int i = 0; !badlist && i < dominion[t].nbless; i++)
        badlist = dominion[t].blesses[i] < 0 || dominion[t].blesses[i] >= MAXBLESSTYPES;
    if (badlist) dbg("blessinfobox p%d: bless list of %d refused\n", nation, t);
    const int prison = dominion[t].prison;
    // The picked level is 2 for a nation with prison set and 3 otherwise. Neither reaches 5, so a
    // box opened with -9 has no dimmed lines.
    if (level == -9) level = prison != 0 ? 2 : 3;
    // Must come before the lines are built, because the text functions copy it into dim. With
    // prison set, level 5 dims the incarnate lines and level 3 does not.
    blessgrey = level >= 5 && prison != 0;
    dbg("blessinfobox p%d, level %d, grey %d, prison %d\n", nation, level, blessgrey, prison);
    // A picture number of 0 or less draws no temple; one above 1000 ends the program.
    const int temple = nationdefattr(nation, nk_templepic);
    fatalif(temple > 1000, "bad templepic");
    for (;;) {
        clearbox();
        boxtitle("Blessing");
        setboxwidth(400);
        if (temple > 0) boxspritescaled(0, GUISHEET, temple, 0, 3.5f);
        boxtextbig(0, "Bless Effects");
        for (const line &l : LINES) {
            // With a refused list no line is asked for, not even those the kingdom alone would
            // fill; the title, picture, heading and Exit still appear.
            if (badlist) break;
            char text[160];
            int dim = 0;
            // The key picks the kind of line. Both functions reset text and dim themselves, so
            // nothing carries over from the line before.
            const int shown = l.key ? blessfxtext(nation, level, l.key, l.kkey, 1, l.label, l.form, text,
                                                  sizeof text, &dim)
                                    : blessflagtext(nation, level, l.a, l.b, l.label, text, sizeof text, &dim);
            if (!shown) continue;
            const float c = dim ? DIM : 1.0f;
            boxtextaligned(0, c, c, c, 1, "%s", text);
        }
        boxtext(BLESSEXIT, "Exit");
        addshortcut(BLESSEXIT, key_esc);
        addshortcut(BLESSEXIT, key_return);
        showbox(-1, -1);
        if (modechange(1, 0) == BLESSEXIT) break;
    }
    clearbox();
}
