/*
 * Turns the choices of the Game Settings screen into changes of gameinfo and settings. Some
 * choices act at once through gisetcmd, while others wait in a gisetstate that gisetstart fills
 * and gisetok writes back. The four flag toggles travel apart from both: gisettoggles copies them
 * from the state into gameinfo.gameflags, and gisetok does not call it. The layouts outlive the
 * state in gslayout and gscavelayout, where the next gisetstart finds them. In mode 2 gisetok
 * stops before the random map's settings.
 */
#include "newgame/create/gisetrules.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "map/reader/mapfile.h"
#include "newgame/create/gameinfo.h"
#include "newgame/create/participants.h"
#include "runtime/arith.h"
#include "runtime/fileops.h"
#include "runtime/log.h"
#include "runtime/folders.h"
#include "runtime/rng.h"
#include "world/game/settings.h"
#include "world/provinces/land.h"
#include "world/provinces/terrain.h"
#include "world/tables/worldrecs.h"

int gslayout = GS_NOLAYOUT, gscavelayout = GS_NOLAYOUT;

namespace {

constexpr const char *RESEARCH[] = {"Magic research is very easy", "Magic research is easy", "Standard research",
                                    "Magic research is difficult", "Magic research is very difficult"};
constexpr const char *LAYOUTS[] = {"Standard (completely random map)",
                                   "Circle World",
                                   "Small Lakes (3 or more small lakes)",
                                   "One Sea",
                                   "Two Seas",
                                   "Twirling Sea",
                                   "No Mans Land (can only start on the west & east edges)",
                                   "Forbidden Center (no one can start in the center)"};
constexpr const char *CAVELAYOUTS[] = {"None (no underground plane will be created)",
                                       "Random (one or more caves of random size)",
                                       "Small Caves (4 or more small cave)",
                                       "One Cave",
                                       "Two Caves",
                                       "Circle Cave"};
// These counts bound the lookups by name and the blueprint search, so they must grow together with
// the two tables above.
constexpr int NLAYOUTS = 8, NCAVELAYOUTS = 6;

// A value stepped by one notch, going round from one end to the other.
int wrapstep(int v, int step, int lo, int hi)
{
    // Nothing is carried over past an end: with bounds 0 to 75 and a step of 5, 73 becomes 78 and
    // so 0, while 3 stepped down becomes -2 and so 75.
    v += step;
    if (v > hi) return lo;
    if (v < lo) return hi;
    return v;
}

void flipflag(int32_t bit) { gameinfo.gameflags ^= bit; }

// Every bit of the mask has to be set, so a mask of several bits does not match when only some of
// them are on.
bool hasflag(int32_t bit) { return (gameinfo.gameflags & bit) == bit; }

// Clearing comes first, so a bit named in both masks ends up set.
void setbits(int32_t clear, int32_t set) { gameinfo.gameflags = (gameinfo.gameflags & ~clear) | set; }

// Reads the layout number back out of the file name that gisetok builds: a blueprint ending in
// "maplayout3-7.tga" gives 3. A name without such a part counts as layout 0.
int layoutfromblueprint()
{
    for (int n = 0; n < NLAYOUTS; n++) {
        char want[20];
        std::snprintf(want, sizeof want, "maplayout%d", n);
        if (std::strstr(settings.blueprint, want)) return n;
    }
    return 0;
}

}  // namespace

const char *researchname(int difficulty)
{
    return difficulty >= 0 && difficulty <= 4 ? RESEARCH[difficulty] : RESEARCH[2];
}

const char *layoutname(int layout) { return layout >= 0 && layout < NLAYOUTS ? LAYOUTS[layout] : ""; }

const char *cavelayoutname(int layout)
{
    return layout >= 0 && layout < NCAVELAYOUTS ? CAVELAYOUTS[layout] : "";
}

// With 5, 3 and 1 thrones of the three levels this gives 5 + 6 + 3 = 14 points.
int totalap() { return gameinfo.thrones[0] + 2 * gameinfo.thrones[1] + 3 * gameinfo.thrones[2]; }

// The slider's top grows only past GS_MAXAP: 14 points leave it at 50, while 20, 15 and 10 thrones
// give 80 points and a top of 80.
int apmax() { return std::max(GS_MAXAP, totalap()); }

int clampap(int ap) { return iclamp(ap, 1, apmax()); }

int humanailevel() { return gameinfo.humanai == 255 ? -1 : gameinfo.humanai; }

// Whatever lies outside 1..6 is stored as 255, so the -1 that humanailevel returns can be handed
// back here and still means disabled.
void sethumanailevel(int level) { gameinfo.humanai = uint8_t(level < 1 || level > 6 ? 255 : level); }

int mapstartprovinces()
{
    for (int s : specstart)
        if (s > 0) return 1;
    return 0;
}

void clearstartmarks()
{
    for (int p = 0; p <= highestland && p < MAXLAND; p++) {
        landmaprec &m = landmap[p];
        // Both terrain words carry the marks, so both are cleared; otherwise one copy would still
        // hold the old start bits.
        for (uint64_t *t : {&m.terrain, &m.mapterrain}) {
            *t = clearterrainbit(*t, tb_goodstart);
            *t = clearterrainbit(*t, tb_nostart);
        }
        m.teamstart = -1;
    }
    // The start province a map names for a nation is a start mark too:
    // keeping it would honour the hand-made starts the creator turned off.
    for (int &s : specstart) s = 0;
}

void gisetstart(gisetstate &s, int mode)
{
    const int32_t f = gameinfo.gameflags;
    s.mode = mode;
    s.tab = GS_TABWORLD;
    s.disciples = (f & gf_disciples) != 0;
    s.anyone = (f & gf_anyonestarts) != 0;
    s.randres = (f & gf_randres) != 0;
    s.renaming = (f & gf_renaming) != 0;
    s.specstart = 1;
    // A layout kept from an earlier showing wins over the one read from the blueprint's name.
    s.layout = gslayout != GS_NOLAYOUT ? gslayout : layoutfromblueprint();
    s.cavelayout = gscavelayout != GS_NOLAYOUT ? gscavelayout : 1;
    s.mapchoice = 2;
    if (mode >= 3) {
        if (settings.mapfile[0])
            s.mapchoice = 9;
        else if (settings.randmap >= 1)
            s.mapchoice = iclamp((settings.randmap - 5) / 5, 1, 4);
        settings.randmap = 0;
        for (int &p : specstart) p = 0;
    }
    s.rivers = settings.riverpart != 0;
    s.wrapew = settings.hwrap != 0;
    s.wrapns = settings.vwrap != 0;
    // The victory value counts as points only under the throne victory; with another victory the
    // slider starts at 1.
    s.ap = gameinfo.victory == vc_thrones ? std::max(1, int(gameinfo.victoryval)) : 1;
    s.cataclysm = gameinfo.cataclysm > 0;
    // Even with the cataclysm off a limit is kept ready, so switching the toggle on has a turn
    // number to show.
    s.turnlimit = gameinfo.cataclysm > 0 ? gameinfo.cataclysm : 91;
    dbg("choosegameinfo: defmode %d [wrap %d %d]\n", mode, s.wrapew, s.wrapns);
}

void gisettoggles(const gisetstate &s)
{
    auto put = [](int on, int32_t bit) { setbits(bit, on ? bit : 0); };
    put(s.disciples, gf_disciples);
    put(s.anyone, gf_anyonestarts);
    put(s.randres, gf_randres);
    put(s.renaming, gf_renaming);
}

// Lines with a range are stepped first, as they alone accept a negated id; the others answer 0 to
// it. Ids that need a further question or only a toggle in the state, such as GS_HUMANAI or
// GS_RIVERS, also fall through to 0 and are left to the caller.
int gisetcmd(gisetstate &s, int id)
{
    gameinforec &g = gameinfo;
    const int back = id < 0;
    const int a = back ? -id : id;
    const int step = back ? -1 : 1;
    // Any of the five research ids steps the current difficulty; the id's own offset does not pick
    // one.
    if (a >= GS_RESEARCH && a <= GS_RESEARCH + 4) {
        g.research = uint8_t(wrapstep(g.research, step, 0, 4));
        return 1;
    }
    switch (a) {
    // The strength can come in above 9, since lgload accepts up to 20. Cutting it to 9 first makes
    // a step down from 20 give 8; without that, 19 would count as past the end and jump to 0.
    case GS_INDEP: g.indepstr = uint8_t(wrapstep(std::min<int>(g.indepstr, 9), step, 0, 9)); return 1;
    case GS_SITES: g.sitefreq = uint8_t(wrapstep(g.sitefreq, 5 * step, 0, 75)); return 1;
    case GS_HOF: g.hofsize = uint8_t(wrapstep(g.hofsize, 5 * step, 5, 20)); return 1;
    case GS_STARTPROV: g.startprov = uint8_t(wrapstep(g.startprov, step, 1, 9)); return 1;
    case GS_GLOBALS: g.globslots = uint8_t(wrapstep(g.globslots, 2 * step, 3, 15)); return 1;
    // This line and the mercenary one stop at their ends instead of going round.
    case GS_YEARNING: g.yearning = int16_t(iclamp(g.yearning + 5 * step, 0, 100)); return 1;
    case GS_MERCS: g.mercslots = uint8_t(iclamp(g.mercslots + step, 0, 10)); return 1;
    default: break;
    }
    if (back) return 0;
    switch (a) {
    case GS_EVENTSCOMMON: g.eventfreq = 2; return 1;
    case GS_EVENTSRARE: g.eventfreq = 1; return 1;
    case GS_NATINFOOFF:
    case GS_GRAPHSON:
    case GS_GRAPHSOFF:
        // All three ids turn the same wheel: neither flag, then score graphs, then no nation info,
        // then neither again. Each step clears the other flag, so the two are not left on
        // together.
        if (hasflag(gf_nonationinfo))
            setbits(gf_nonationinfo | gf_scoregraphs, 0);
        else if (hasflag(gf_scoregraphs))
            setbits(gf_scoregraphs, gf_nonationinfo);
        else
            setbits(0, gf_scoregraphs);
        return 1;
    case GS_STARTOFF: s.specstart = 1; return 1;
    case GS_STARTON: s.specstart = 0; return 1;
    case GS_ARTLIMIT:
    case GS_ARTFREE: flipflag(gf_artrest); return 1;
    case GS_LVL9LIMIT:
    case GS_LVL9FREE: flipflag(gf_lvl9rest); return 1;
    case GS_DIPLOMACY:
        if (hasflag(gf_weakdiplo))
            setbits(gf_weakdiplo | gf_nodiplo, gf_nodiplo);
        else if (hasflag(gf_nodiplo))
            setbits(gf_weakdiplo | gf_nodiplo, 0);
        else
            setbits(gf_nodiplo, gf_weakdiplo);
        return 1;
    case GS_CHEATS: flipflag(gf_nocheatdet); return 1;
    case GS_DISCIPLES:
        // The team wishes of the command line and the network belong to
        // the disciple game that was just switched.
        std::fill(std::begin(newteam), std::end(newteam), 0);
        std::fill(std::begin(newdisciple), std::end(newdisciple), 0);
        // Reads the toggle without changing it, so s.disciples must already hold its new value
        // when this command arrives.
        settings.teamgame = s.disciples;
        return 1;
    case GS_STARTPOS:
        if (hasflag(gf_clustered))
            setbits(gf_clustered | gf_edgestart, gf_edgestart);
        else if (hasflag(gf_edgestart))
            setbits(gf_clustered | gf_edgestart, 0);
        else
            setbits(gf_edgestart, gf_clustered);
        return 1;
    case GS_STORY:
        // The wheel runs from none to minor to all and back to none. The full mask is tested
        // first, before the narrower one can match.
        if (hasflag(gf_storyall))
            setbits(gf_storyall, 0);
        else if (hasflag(gf_storyminor))
            setbits(gf_storyall, gf_storyall);
        else
            setbits(gf_storyall, gf_storyminor);
        return 1;
    case GS_FEWWATER: settings.seapart = 35; return 1;
    case GS_NORMALWATER: settings.seapart = 45; return 1;
    case GS_MANYWATER: settings.seapart = 55; return 1;
    case GS_TABWORLD:
    case GS_TABTHRONES: s.tab = a; return 1;
    case GS_TABGEOGRAPHY: s.tab = s.mode >= 3 ? a : GS_TABWORLD; return 1;
    case GS_SMALLMAP:
    case GS_SMALLMAP + 1:
    case GS_SMALLMAP + 2:
    case GS_ENORMOUSMAP:
        // The ids 81 to 84 become choices 1 to 4. Emptying the file name drops a loaded map in
        // favour of the random one.
        s.mapchoice = a - GS_SMALLMAP + 1;
        settings.mapfile[0] = 0;
        return 1;
    case GS_CONQUER: g.victory = vc_conquer; return 1;
    case GS_DOMINION: g.victory = vc_dominion; return 1;
    case GS_PROVINCES: g.victory = vc_provinces; return 1;
    case GS_RESEARCHWIN: g.victory = vc_research; return 1;
    case GS_THRONES: g.victory = vc_thrones; return 1;
    default: return 0;
    }
}

void gisetok(const gisetstate &s)
{
    gameinforec &g = gameinfo;
    // The cataclysm survives only under the throne victory; for any other victory it is written as
    // 0 even if the toggle is on.
    g.cataclysm = int16_t(g.victory == vc_thrones && s.cataclysm ? s.turnlimit : 0);
    if (!s.specstart) clearstartmarks();
    if (g.gmode == 0) g.gmode2 = 0;
    if (g.victory == vc_thrones) {
        g.victoryval = int16_t(clampap(s.ap));
    } else {
        g.thrones[0] = g.thrones[1] = g.thrones[2] = 0;
        g.victoryval = 0;
    }
    gslayout = s.layout;
    gscavelayout = s.cavelayout;
    if (s.mode < 3) return;
    // Cleared before the loaded-map exit below, so wrap flags from an earlier random map do not
    // stay on beside a map file.
    setbits(gf_randwrapew | gf_randwrapns, 0);
    if (s.mapchoice == 9) {
        settings.randmap = 0;
        return;
    }
    settings.mapfile[0] = 0;
    // Choices 1 to 4 become 10, 15, 20 and 25.
    settings.randmap = s.mapchoice * 5 + 5;
    settings.hwrap = s.wrapew;
    settings.vwrap = s.wrapns;
    setbits(0, (s.wrapew ? gf_randwrapew : 0) | (s.wrapns ? gf_randwrapns : 0));
    // A river share already set is kept; 100 is used only when rivers are wanted and the share was
    // 0.
    if (!s.rivers)
        settings.riverpart = 0;
    else if (settings.riverpart == 0)
        settings.riverpart = 100;
    settings.blueprint[0] = 0;
    if (s.layout > 0) {
        // Draws a variant number until a file with that name exists. The limit ends the search
        // when a layout has no usable picture, and the blueprint then stays empty.
        for (int i = 0; i < 1000; i++) {
            char p[sizeof settings.blueprint + 64];
            std::snprintf(p, sizeof p, "%s/maplayout%d-%d.tga", datapath, s.layout, rndn(10));
            // A name longer than the setting holds is never taken cut short.
            if (std::strlen(p) < sizeof settings.blueprint && fileexists(p)) {
                std::memcpy(settings.blueprint, p, std::strlen(p) + 1);
                settings.blueacc = 1;
                break;
            }
        }
    }
}
