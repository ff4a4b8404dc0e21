// The nations pass of the map reader: what a scenario puts into the world
// besides its geography. Two cursors carry through the commands: the
// current province ("land", "setland"), which every province command acts
// on, and the population calls' current commander ("commander", "god"),
// which every commander command acts on. Game creation runs it once per
// plane after it made the nations and the independents, so the scenario
// overrides them; the map checker runs it in check mode, without replacing
// any pretender.
#include <algorithm>
#include <cstring>

#include "battle/units/monchange.h"
#include "world/tables/spellattrs.h"
#include "magic/spells/spellbook.h"
#include "runtime/cmdread.h"
#include "map/reader/mapfile.h"
#include "map/reader/passes.h"
#include "world/tables/namefind.h"
#include "newgame/population/population.h"
#include "newgame/setup/thrones.h"
#include "orders/textfix.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/sites.h"
#include "world/provinces/terrain.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/units/xpitem.h"

namespace {

// Of the words that share a beginning the longer comes first.
constexpr std::string_view nationwords[] = {
    "vrn2title", "imagefile", "wraparound", "hwraparound", "vwraparound", "nodeepcaves", "vrnversion",
    "landname", "setland", "land", "knownfeature", "features", "feature", "killfeatures", "skybox", "batmap",
    "groundcol", "rockcol", "fogcol", "fort", "temple", "lab", "owner", "unrest", "population", "poptype",
    "defence", "defense", "nostart",
    "god", "commander", "comname", "bodyguards", "units", "clearmagic",
    "mag_astral", "mag_nature", "mag_death", "mag_glamour", "mag_blood", "mag_fire", "mag_water", "mag_air",
    "mag_earth", "mag_priest", "xp", "randomequip", "additem",
    "zovudaveztr", "scale_chaos", "scale_lazy", "scale_cold", "scale_death", "scale_unluck", "scale_unmagic",
    "victorycondition", "cannotwin", "saildist", "allies", "nonamefilter", "startspell",
};

enum word : int {
    w_title, w_imagefile, w_wrap, w_hwrap, w_vwrap, w_nodeepcaves, w_version,
    w_landname, w_setland, w_land, w_knownfeature, w_features, w_feature, w_killfeatures, w_skybox, w_batmap,
    w_groundcol, w_rockcol, w_fogcol, w_fort, w_temple, w_lab, w_owner, w_unrest, w_population, w_poptype,
    w_defence, w_defense, w_nostart,
    w_god, w_commander, w_comname, w_bodyguards, w_units, w_clearmagic,
    w_magastral, w_magnature, w_magdeath, w_magglamour, w_magblood, w_magfire, w_magwater, w_magair,
    w_magearth, w_magpriest, w_xp, w_randomequip, w_additem,
    w_zovudaveztr, w_scalechaos, w_scalelazy, w_scalecold, w_scaledeath, w_scaleunluck, w_scaleunmagic,
    w_victory, w_cannotwin, w_saildist, w_allies, w_nonamefilter, w_startspell,
};
static_assert(std::size(nationwords) == w_startspell + 1);

// The path each "mag_" word sets, in the order of the words.
constexpr int magpaths[] = {4, 6, 5, 7, 8, 0, 2, 1, 3, 9};

constexpr int maxmonster = 19999;
constexpr int maxmaglevel = 19;
constexpr int maxxp = 900;
constexpr int maxguards = 100;
constexpr int maxunits = 999;
constexpr int permanentallies = 157;  // the war level -99, as the matrix keeps it
constexpr int32_t gf_nonamefilter = 4;
constexpr int throneless = 11;        // sites below this rarity are no thrones

bool validland(long long l)
{
    return l >= 1 && l <= 1988;
}

bool playable(int n)
{
    return n >= 5 && n <= 499;
}

// A command whose numbers are missing or unreadable does nothing.
bool gotnums(const char *arg, int n, int *v, int w)
{
    if (mapints(arg, n, v) == n) return true;
    mess("*** map: #%.*s needs %d numbers, ignored\n", static_cast<int>(nationwords[w].size()),
         nationwords[w].data(), n);
    return false;
}

struct npass {
    int plane;
    int offset;
    bool check;
    int cur = 0;           // the current province, 0 for none
    int godcom = -1;       // the pretender of the last "god" of this pass
    int godnation = -1;
    int result = 0;
};

bool havecom()
{
    return curcom >= 0 && curcom < MAXCOMS && com[curcom].unr >= 0;
}

// A province number of the file, with the plane's offset; outside the map
// it is no province at all.
int mapland(int p, int offset)
{
    const long long l = static_cast<long long>(p) + offset;
    return validland(l) ? static_cast<int>(l) : 0;
}

// A monster given by quoted name (when the line holds one) or else by the
// number at position k of the numbers on the line; -1 when none.
int monsterarg(const char *arg, int k, int w, bool *given)
{
    char name[quotednamecap];
    *given = false;
    if (getquotedname(arg, name) > 0) {
        *given = true;
        const int m = findmonster(name);
        if (m < 0) mess("Nonexisting unit type: %s\n", name);
        return m;
    }
    int v[2];
    if (!gotnums(arg, k + 1, v, w)) return -1;
    *given = true;
    return v[k];
}

// A site by quoted name or number into the current province; the slot it
// took, or -1.
int sitearg(const char *arg, int lnr)
{
    char name[quotednamecap];
    if (getquotedname(arg, name) > 0) return addfeatname(lnr, name);
    int s = 0;
    if (mapints(arg, 1, &s) != 1) return -1;
    if (s < 1) return -1;
    // A number from the file is no row we can trust: past the table it is
    // none at all.
    if (s >= MAXSITES) {
        mess("*** map: site %d is no site, ignored\n", s);
        return -1;
    }
    return addfeatnr(lnr, s, 0);
}

void colour(const char *arg, int16_t *rgb, int w)
{
    int v[3];
    if (!gotnums(arg, 3, v, w)) return;
    for (int i = 0; i < 3; i++) rgb[i] = static_cast<int16_t>(v[i]);
}

int godcommand(npass &n, const char *arg)
{
    int nat = -1, m = -1;
    char name[quotednamecap];
    if (getquotedname(arg, name) > 0) {
        if (mapints(arg, 1, &nat) != 1) nat = -1;
        m = findmonster(name);
        if (m < 0) mess("Nonexisting god type: %s\n", name);
    } else {
        int v[2];
        if (!gotnums(arg, 2, v, w_god)) return 0;
        nat = v[0];
        m = v[1];
    }
    if (n.check || !playable(nat) || m < 0) return 0;
    if (m > maxmonster) {
        mess("*** map: #god %d %d is no monster type, ignored\n", nat, m);
        return 0;
    }
    dbg("Replacing god: %d %d\n", nat, m);
    // A scenario for nations the game does not have cannot be played: the
    // map is refused and the game is not made.
    if (kingdom[nat].controller == 0) return maprefuse("#god: this nation is not in play");
    const int c = kingdom[nat].god;
    fatalif(c < 0 || c >= MAXCOMS, "bad god cnr");
    const int u = com[c].unr;
    fatalif(u < 0 || u >= MAXUNITS, "bad god unr");
    curcom = c;
    setunitmonster(u, m, 1);
    n.godcom = c;
    n.godnation = nat;
    for (int p = 0; p <= 8; p++) com[c].path[p] = 0;
    return 0;
}

void comname(const npass &n, const char *arg)
{
    char name[quotednamecap];
    if (getquotedname(arg, name) <= 0 || !havecom()) return;
    mystrcpy(com[curcom].name, name, COMNAMELEN);
    stripformat(com[curcom].name);
    if (curcom == n.godcom && n.godnation >= 0)
        mystrcpy(kingdom[n.godnation].godname, com[curcom].name, sizeof kingdom[n.godnation].godname);
}

void startspell(const char *arg)
{
    int nat = -1;
    char name[quotednamecap];
    if (mapints(arg, 1, &nat) != 1 || !playable(nat)) return;
    if (getquotedname(arg, name) <= 0) return;
    // An unknown spell is the map's mistake, not the game's: it is left out.
    const int s = spellname2nbr(name);
    if (s < 1) {
        mess("*** map: #startspell %d, no spell called '%s', ignored\n", nat, name);
        return;
    }
    addtospellbook(s, nat);
}

// One command of the pass; MAPREFUSED for a map that cannot be used.
int command(npass &n, int w, const char *arg)
{
    int v[4];
    landrec *l = validland(n.cur) ? &land[n.cur] : nullptr;
    landmaprec *lm = validland(n.cur) ? &landmap[n.cur] : nullptr;
    switch (w) {
    case w_title:
        n.result = 1;
        break;
    case w_imagefile: {
        char name[restoflinecap];
        getrestofline(arg, name);
        if (plainmapname(name)) mystrcpy(mapimagefile, name, MAPTEXTLEN);
        else mess("*** map: imagefile '%.200s' is not a plain file name, ignored\n", name);
        break;
    }
    case w_wrap:
        plane[n.plane].wrap = 3;
        break;
    case w_hwrap:
        plane[n.plane].wrap = 1;
        break;
    case w_vwrap:
        plane[n.plane].wrap = 2;
        break;
    case w_nodeepcaves:
        plane[n.plane].pflags |= pf_nodeepcaves;
        break;
    case w_version:
        return mapversiontest(arg);
    case w_landname: {
        if (!gotnums(arg, 1, v, w)) break;
        const int p = mapland(v[0], n.offset);
        char name[quotednamecap];
        if (p == 0 || getquotedname(arg, name) <= 0) break;
        mystrcpy(land[p].name, name, sizeof land[p].name);
        mystrcpy(land[p].name2, name, sizeof land[p].name2);
        stripformat(land[p].name);
        break;
    }
    case w_setland:
    case w_land:
        if (!gotnums(arg, 1, v, w)) break;
        n.cur = mapland(v[0], n.offset);
        if (w == w_land && n.cur != 0) killand(n.cur);
        break;
    case w_knownfeature:
        if (l) {
            const int slot = sitearg(arg, n.cur);
            if (slot >= 0) setsiteknown(-1, n.cur, slot);
        }
        break;
    case w_features:
        break;
    case w_feature:
        dbg("map #feature in lnr %d\n", n.cur);
        if (l) sitearg(arg, n.cur);
        break;
    case w_killfeatures:
        if (l)
            for (int16_t &s : l->sites)
                if (s > 0 && s < MAXSITES && site[s].rarity < throneless) s = 0;
        break;
    case w_skybox:
    case w_batmap:
        if (lm) {
            char name[quotednamecap];
            getquotedname(arg, name);
            char *dst = w == w_skybox ? lm->skybox : lm->batmap;
            mystrcpy(dst, name, sizeof lm->skybox);
        }
        break;
    case w_groundcol:
        if (lm) colour(arg, lm->groundcol, w);
        break;
    case w_rockcol:
        if (lm) colour(arg, lm->rockcol, w);
        break;
    case w_fogcol:
        if (lm) colour(arg, lm->fogcol, w);
        break;
    case w_fort:
        if (l && gotnums(arg, 1, v, w) && v[0] >= 0 && v[0] <= 49) l->fortnr = static_cast<uint8_t>(v[0]);
        break;
    case w_temple:
        if (l) l->temple = 1;
        break;
    case w_lab:
        if (l) l->lab = 1;
        break;
    case w_owner:
        if (l && gotnums(arg, 1, v, w) && v[0] >= 0 && v[0] <= 499) {
            if (v[0] < 5) l->pd = 0;
            l->owner = static_cast<int16_t>(v[0]);
            l->fortowner = static_cast<int16_t>(v[0]);
        }
        break;
    case w_unrest:
        if (l && gotnums(arg, 1, v, w) && v[0] >= 0 && v[0] <= 500) l->unrest = static_cast<int16_t>(v[0]);
        break;
    case w_population:
        if (l && gotnums(arg, 1, v, w) && v[0] >= 0 && v[0] <= 250000)
            l->population = static_cast<int16_t>(v[0] / 10);
        break;
    case w_poptype:
        // Only rows of the population-type table, or -1 for none.
        if (l && gotnums(arg, 1, v, w) && v[0] >= -1 && v[0] <= 249) l->popnr = static_cast<int16_t>(v[0]);
        break;
    case w_defence:
    case w_defense:
        if (!gotnums(arg, 1, v, w)) break;
        if (l && l->owner < 500) l->pd = static_cast<uint8_t>(std::clamp(v[0], 0, 100));
        break;
    case w_nostart: {
        if (!gotnums(arg, 1, v, w)) break;
        const int p = mapland(v[0], n.offset);
        if (p != 0) landmap[p].terrain |= tmask(tb_nostart);
        break;
    }
    case w_god:
        return godcommand(n, arg);
    case w_commander: {
        bool given = false;
        const int m = monsterarg(arg, 0, w, &given);
        if (m >= 0 && m <= maxmonster) popgang(0, m, 0, land[n.cur].fortowner, n.cur);
        break;
    }
    case w_comname:
        comname(n, arg);
        break;
    case w_bodyguards:
    case w_units: {
        if (!gotnums(arg, 1, v, w)) break;
        bool given = false;
        const int m = monsterarg(arg, 1, w, &given);
        const int c = std::min(v[0], w == w_bodyguards ? maxguards : maxunits);
        if (m < 0 || m > maxmonster || c < 1) break;
        if (w == w_bodyguards) addbodyguards(m, c);
        else addunits(m, c);
        break;
    }
    case w_clearmagic:
        if (havecom())
            for (uint8_t &p : com[curcom].path) p = 0;
        break;
    case w_magastral:
    case w_magnature:
    case w_magdeath:
    case w_magglamour:
    case w_magblood:
    case w_magfire:
    case w_magwater:
    case w_magair:
    case w_magearth:
    case w_magpriest: {
        if (!gotnums(arg, 1, v, w)) break;
        const int level = std::min(v[0], maxmaglevel);
        if (level >= 0 && havecom()) com[curcom].path[magpaths[w - w_magastral]] = static_cast<uint8_t>(level);
        break;
    }
    case w_xp: {
        if (!gotnums(arg, 1, v, w)) break;
        const int xp = std::min(v[0], maxxp);
        if (xp >= 0 && havecom()) unit[com[curcom].unr].xp = static_cast<int16_t>(xp);
        break;
    }
    case w_randomequip:
        if (gotnums(arg, 1, v, w) && v[0] >= 0 && v[0] <= 4 && havecom()) randcomboost(v[0]);
        break;
    case w_additem: {
        char name[quotednamecap];
        if (getquotedname(arg, name) > 0 && havecom()) additem(name, 100);
        break;
    }
    case w_zovudaveztr:
        if (gotnums(arg, 2, v, w) && playable(v[0])) {
            const int c = kingdom[v[0]].god;
            if (c >= 0 && c < MAXCOMS && com[c].unr >= 0) com[c].domstr = static_cast<uint8_t>(std::clamp(v[1], 0, 10));
        }
        break;
    case w_scalechaos:
    case w_scalelazy:
    case w_scalecold:
    case w_scaledeath:
    case w_scaleunluck:
    case w_scaleunmagic:
        if (gotnums(arg, 2, v, w) && playable(v[0]) && v[1] >= -3 && v[1] <= 3)
            dominion[v[0]].scale[w - w_scalechaos] = static_cast<int8_t>(v[1]);
        break;
    case w_victory:
        if (gotnums(arg, 2, v, w) && v[0] >= 0 && v[0] <= 6) {
            gameinfo.victory = static_cast<int16_t>(v[0]);
            gameinfo.victoryval = static_cast<int16_t>(v[1]);
        }
        break;
    case w_cannotwin:
        if (gotnums(arg, 1, v, w) && playable(v[0])) kingdom[v[0]].kval4 = 0;
        break;
    case w_saildist:
        if (gotnums(arg, 1, v, w)) gameinfo.saildist = std::clamp(v[0], 0, 100);
        break;
    case w_allies:
        if (gotnums(arg, 2, v, w) && playable(v[0]) && playable(v[1])) {
            warmatrix[v[0]][v[1]] = permanentallies;
            warmatrix[v[1]][v[0]] = permanentallies;
        }
        break;
    case w_nonamefilter:
        gameinfo.gameflags |= gf_nonamefilter;
        break;
    case w_startspell:
        startspell(arg);
        break;
    }
    return 0;
}

}  // namespace

int nationspass(mapscan &s, int p, int check)
{
    fatalif(p < 0 || p >= MAXPLANES, "pmn: bad pn");
    const planerec &pl = plane[p];
    npass n{p, pl.first > 1 ? pl.first - 1 : 0, check != 0};
    dbg("parse_mapnations plane %d, offs %d%s (len %d)\n", p, n.offset, check ? " (check)" : "", s.len);
    const char *arg = nullptr;
    for (int k; (k = nextmapcmd(s, nationwords, &arg)) >= 0;)
        if (command(n, k, arg) == MAPREFUSED) return MAPREFUSED;
    thrones2vp();
    return n.result;
}
