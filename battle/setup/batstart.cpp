/*
 * Builds the ground of a battle, puts both sides on it, gives them what they start with and judges
 * whether a side is far the stronger. The steps share state: batland names the province,
 * battlefield and the cell flags describe the field, and the unit and commander tables hold the
 * armies. batmapname picks the name that loadbatmap turns into ground; cetu and createfirewalls
 * work on the square flags and so come after it, since it clears the cell grid. Start-of-battle
 * summons and spells need units that already have squares. unitchecksum folds this state into one
 * number, which several steps log before and after their work.
 */
#include "battle/setup/batstart.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "world/armies/aivalues.h"
#include "world/battle/batdelay.h"
#include "world/battle/battlefield.h"
#include "battle/field/fire.h"
#include "battle/setup/atmosphere.h"
#include "battle/setup/bground.h"
#include "battle/setup/deploy.h"
#include "battle/units/batops.h"
#include "battle/units/battlecreate.h"
#include "units/commander.h"
#include "battle/view/batterrain.h"
#include "battle/view/encmap.h"
#include "world/battle/sqflags.h"
#include "world/host/hostquery.h"
#include "battle/magic/castspell.h"
#include "world/tables/item.h"
#include "world/tables/spell.h"
#include "world/tables/spellfind.h"
#include "battle/magic/spelleval.h"
#include "world/nations/bless.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/rng.h"
#include "scene3d/battlefx/movingspr.h"
#include "scene3d/relief/chunks.h"
#include "scene3d/relief/heightfield.h"
#include "scene3d/terrain/groundcolor.h"
#include "scene3d/terrain/randterrain.h"
#include "scene3d/terrain/terrgrid.h"
#include "runtime/exit.h"
#include "runtime/folders.h"
#include "world/magic/enchquery.h"
#include "world/armies/commagic.h"
#include "world/armies/squad.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/nations/nation.h"
#include "world/nations/teams.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/tables/monster.h"
#include "world/units/batroster.h"
#include "world/units/combatval.h"
#include "world/units/itemslots.h"
#include "world/units/unit.h"
#include "world/units/unitarmor.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/unitpred.h"
#include "world/units/unitstrat.h"

// One record per squad: its number and the largest size createsquadsizes has seen in this battle.
// A squad of -1 marks a free entry.
squadsizerec squadsizes[SQUADSIZES];
// Highest entry used so far, -1 for none. The lookups stop here, so whatever stands above it in
// the table is not taken for a record.
int squadsizehi = -1;
// Per nation, the last verdict of judgeoverkill: 1 when its side is overwhelmingly stronger, else
// 0. Nation numbers outside 0 to 499 are judged but not recorded.
int16_t overkill[500];

namespace {

constexpr ukey uk(int n) { return static_cast<ukey>(n); }
constexpr nkey nk(int n) { return static_cast<nkey>(n); }

constexpr int TEMP_SUMMON = 1;
constexpr int TEMP_DEF = 3;
constexpr uint64_t AFF_ASLEEP = uint64_t{1} << 53;  // found unready by the attack
constexpr int FIREWALL_ENCH = 73;

// A province number outside the map answers false, so callers may ask before they have checked it.
bool terrbit(int lnr, int bit)
{
    return lnr >= 0 && lnr < MAXLAND && (landmap[lnr].terrain & (uint64_t{1} << bit)) != 0;
}

bool startswith(const char *s, const char *p)
{
    return std::strncmp(s, p, std::strlen(p)) == 0;
}

// The fallen do not count, and with no battle province set nobody is in battle, not even a unit
// whose own province is negative.
bool inbattle(int i)
{
    const unitrec &u = unit[i];
    return u.hp > 0 && batland >= 0 && u.lnr == batland;
}

// Spell lookups by name for rules that name shipped spells: a mod may have
// removed the row, and then the cast is skipped instead of ending the game.
int spellbyname(const char *name)
{
    const int s = spellname2nbr(name);
    if (s < 1) dbg("*** no spell called %s, cast skipped\n", name);
    return s;
}

// The battle-AI's rough worth of a scripted spell when a side is judged.
int scriptvalue(int snr)
{
    const spellrec &s = spell[snr];
    // The first path level counts at least 1, and fatigue adds one point per full hundred: level 3
    // with fatigue 250 gives 30 + 2 = 32.
    return 10 * std::max<int>(1, s.pathlevel[0]) + std::max<int>(0, s.fatigue) / 100;
}

// Effects aimed by the AI when cast before the battle: they hit the enemy.
bool aimedeffect(int e)
{
    static constexpr int aimed[] = {2, 3, 4, 7, 10, 11, 23, 24, 25, 28, 29, 36, 66, 96, 103, 107, 108, 128, 600, 601};
    return std::find(std::begin(aimed), std::end(aimed), e) != std::end(aimed);
}

void summonon(int code, int count, int x, int y, int nation)
{
    for (int i = 0; i < count; i++) newtempunit(code, x, y, nation, -1, TEMP_SUMMON);
}

// The pre-battle spell snr of commander cnr, cast from his square (x, y).
void prebattlespell(int cnr, int snr, int x, int y)
{
    // Zero and negative numbers end here, so callers may pass on a failed name lookup or an absent
    // attribute without a test of their own.
    if (snr < 1 || snr >= MAXSPELLS) return;
    dbg("pre-autospell is %s\n", spell[snr].name);
    const bool sea = issea(batland) != 0;
    // Bit 25 marks a spell that needs a sea province, and a spell without bit 23 is refused in
    // one. Both tests come before evalspell, so a refused spell costs no search for a target.
    if ((spell[snr].sflags & (uint64_t{1} << 25)) && !sea) {
        dbg("  no water for autospell\n");
        return;
    }
    if (!(spell[snr].sflags & (uint64_t{1} << 23)) && sea) {
        dbg("  too much water for autospell\n");
        return;
    }
    int tx = x, ty = y;
    if (aimedeffect(spell[snr].effect)) {
        int ax = -1, ay = -1;
        // An aimed spell is dropped unless evalspell finds it worth casting and names a square
        // with both coordinates above 0. A spell that is not aimed keeps the caster's own square.
        if (evalspell(cnr, snr, 1, batround, 0, &ax, &ay) <= 0 || ax <= 0 || ay <= 0) return;
        tx = ax;
        ty = ay;
    }
    castspell(cnr, snr, 0, tx, ty, 2, batview_open);
}

}  // namespace

// ---- Temporary gems ----

void tmpgems(int lnr)
{
    dbg("tmpgems lnr %d\n", lnr);
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].lnr != lnr) continue;
        for (int g = 0; g < 9; g++) {
            // Attributes 344 to 352 stand for gem kinds 0 to 8. The clamp keeps the value within
            // the byte it is stored in: 300 becomes 255 and -2 becomes 0. The old count is
            // overwritten, and ibu empties these counts, so this has to run after ibu.
            const int v = static_cast<int>(std::clamp<int64_t>(comattr(c, uk(344 + g), 1), 0, 255));
            com[c].battlegems[g] = static_cast<uint8_t>(v);
            if (v > 0) dbg("tmpgems: %s got %d %d gems\n", com[c].name, v, g);
        }
    }
}

// ---- The battle map ----

const char *batmapname(int *planttrees, int *colorize)
{
    // Both out parameters may be null. They follow whether the battle is being viewed, and only
    // the empty map turns them off again. The tests below run from strongest to weakest: an empty
    // map wins over a castle, and a castle over the special provinces.
    const int open = batview_open ? 1 : 0;
    if (planttrees) *planttrees = open;
    if (colorize) *colorize = open;
    if (batland < 0 || batland >= MAXLAND) return "random";
    const char *name = land[batland].name;
    if (std::strcmp(landmap[batland].batmap, "empty") == 0) {
        if (planttrees) *planttrees = 0;
        if (colorize) *colorize = 0;
        // Set here and for the arena and the void, but not cleared on the other roads, so the
        // caller has to reset it between battles.
        groundhidden = 1;
        return "empty";
    }
    if (batcastle > 0) return "randomcastle";
    if (startswith(name, "The Arena")) {
        groundhidden = 1;
        return "randomarena";
    }
    const int cold = getscale(batland, sc_cold);
    // A province known by name gets its ground whatever its cold scale. With terrain bit 34 alone
    // the scale decides: 0 or less gives the inferno, 1 or more kokytos.
    if (startswith(name, "Inferno") || (terrbit(batland, 34) && cold <= 0)) return "randominferno";
    if (startswith(name, "Kokytos") || (terrbit(batland, 34) && cold > 0)) return "randomkokytos";
    if (startswith(name, "The Void") || std::strcmp(name, "Nexus") == 0) {
        groundhidden = 1;
        return "randomvoid";
    }
    return "random";
}

void loadbatmap(const char *name, int planttrees, int colorize)
{
    // The map draws from the game generator for its own looks; the battle's
    // sequence goes on from these two numbers afterwards.
    const int a = rndn(4096);
    // Drawn in a statement of its own so that the order of the two draws is fixed; the seed set at
    // the end depends on which number came first.
    const int b = rndn(4096);
    fatalif(batland < 0, "LBM: bad bl");
    const int hfseed = landmap[batland].mapint;
    // The province's own number seeds the generator, so what the ground draws from it does not
    // depend on how far the game's sequence had run.
    setgamernd(hfseed);
    // Flags are only ever set inside the world of their time: clearing the
    // present world's extent (at least a battle world's) clears them all.
    const int ext = std::clamp(std::max(hfdata.w, 512), 0, WORLDCELLS);
    clearcellgrid(ext, ext);
    // Only the part after the last slash or backslash is kept as the map's name: maps/old/ford
    // becomes ford.
    const char *base = name;
    for (const char *p = name; *p; p++)
        if (*p == '/' || *p == '\\') base = p + 1;
    mystrcpy(battlefield.mapname, base, BATMAPNAMELEN);
    dbg("loadbatmap: %s (%s) lnr %d, hfseed %d, planttrees %d\n", name, battlefield.mapname, batland, hfseed,
        planttrees);
    battlefield.cave = terrbit(batland, 12) ? 1 : 0;
    battlefield.noweather = (batmapencflags & 1) ? 1 : 0;
    // Stays -1 for names that do not fix it. The void and the arena also lose their trees here,
    // whatever the caller asked for.
    float rug = -1;
    if (std::strcmp(name, "empty") == 0) {
        rug = 0;
    } else if (std::strcmp(name, "randominferno") == 0 || std::strcmp(name, "randomkokytos") == 0) {
        rug = 0.3f;
    } else if (std::strcmp(name, "randomvoid") == 0 || std::strcmp(name, "randomarena") == 0) {
        rug = 0;
        planttrees = 0;
    }
    // The rules read only the flag grid and the battlefield's place in the
    // world, never the heights: a battle nobody watches stands on level
    // ground. The siege, arena and inferno grounds and an encounter map go
    // on drawing from where building the ground left the generator, so
    // they always get their ground.
    const bool builder = std::strcmp(name, "randomcastle") == 0 || std::strcmp(name, "randominferno") == 0 ||
                         std::strcmp(name, "randomarena") == 0 || batmapenc[0] != 0;
    const bool level = !batview_open && !builder;
    if (level)
        levelbatmap();
    else
        randbatmap(batland, 1, rug, nullptr);
    // The ground builder drops the old colours; the new ground gets its own.
    if (!hfdata.rgba) allocworldcolors();
    fatalif(batland < 0, "LBM: plant, bad batland");
    // One row and one column more than the field has are covered. An encounter map gets no trees
    // from this step, as its own file is laid over the ground next.
    randomterrain(bforiginx, bforiginy, battlefield.width + 1, battlefield.height + 1, getscale(batland, sc_cold),
                  getscale(batland, sc_death), landmap[batland].terrain, planttrees && !batmapenc[0]);
    if (batmapenc[0]) {
        // The random ground has to be cleared and flattened before the encounter map is read, or
        // its remains would show through the loaded one.
        clearground();
        flattenground();
        char path[folderlen + sizeof batmapenc + 2];
        std::snprintf(path, sizeof path, "%s/%s", datapath, batmapenc);
        loadencmap(path, 0);
    }
    if (std::strcmp(name, "randomcastle") == 0)
        CreateCastleWalls(batland, -1);
    else if (std::strcmp(name, "randominferno") == 0)
        scatterfire();
    else if (std::strcmp(name, "randomarena") == 0)
        CreateArena(batland);
    // Colouring comes after walls, fires and arena are in place. Without it all four bytes of each
    // world cell are zeroed, so that no colours of an earlier ground are left.
    if (colorize) {
        fatalif(batland < 0, "LBM: colorize, bad batland");
        colorizeworld(batland);
    } else {
        fatalif(!hfdata.rgba, "LBM: color array not inititated");
        std::memset(hfdata.rgba, 0, static_cast<size_t>(hfdata.w) * hfdata.h * 4);
    }
    rebuildworldchunks();
    // Measured only when ground was really built; the upper bound is then set 10 above the highest
    // point.
    if (!level) {
        heightrange(&batgroundlow, &batgroundhigh);
        batgroundhigh += 10;
    }
    dbg("loadbatmap: w%d d%d minh%f maxh%f\n", hfdata.w, hfdata.h, batgroundlow, batgroundhigh);
    // Hands the generator back to the battle, seeded from the two numbers drawn at the start: a =
    // 5 and b = 2 give 5 + 8192 = 8197. A draw from the game generator placed after this line
    // would shift the whole battle's sequence.
    setgamernd(a + b * 4096);
}

// ---- Bystanders and fire walls ----

void cetu(int defender, int attacker)
{
    // Fills the role squares of the map with sleeping or waking bystanders for the defender. It
    // needs the square flags of the loaded map, and does nothing without a defender or a battle
    // province.
    dbg("cetu: lnr%d, defp%d, batmapenc '%s'\n", batland, defender, batmapenc);
    if (defender < 0 || batland < 0) return;
    // The best value of attribute 461 among the attacker's units that have no master. It makes
    // bystanders rarer, and those of role 5 likelier to be found asleep.
    int p = 0;
    for (int i = 0; i <= highestunit && i < MAXUNITS; i++)
        if (inbattle(i) && unit[i].owner == attacker && unit[i].master < 0)
            p = std::max(p, static_cast<int>(unitattr(i, uk(461), 1)));
    // The squares are walked row by row and draw random numbers as they go, so another walking
    // order would give another set of bystanders from the same seed.
    for (int y = 0; y < battlefield.height; y++)
        for (int x = 0; x < battlefield.width; x++) {
            const int32_t flags = getsqflags(x, y);
            if (flags) dbg("cetu: %d,%d = 0x%x\n", x, y, static_cast<unsigned>(flags));
            const int role = (flags & SQF_ROLE) >> SQF_ROLESHIFT;
            if (role == 7 && !(batmapencflags & 16)) {
                // The chance in percent that the square is filled, never under 5: p = 2 gives 30,
                // and p = 5 gives 0, which is raised to 5.
                if (rndn(100) >= std::max(5, 50 - 10 * p)) continue;
                int type;
                if (rndn(100) < 90)
                    type = rndn(2) == 0 ? 3822 : 3823;
                else
                    type = rndn(2) == 0 ? 1565 : 3821;
                const int u = newtempunit(type, x, y, defender, -1, TEMP_DEF);
                if (u >= 0) unit[u].affl |= AFF_ASLEEP;
            } else if (role == 5) {
                if (rndn(100) >= std::max(5, 50 - 5 * p)) continue;
                int type = nationdefattr(defender, nk(348));
                int mult = nationdefattr(defender, nk(349));
                // Attributes 345 and 346 stand in only when 348 is 0; a type of -1 does not fall
                // back and leaves the square empty.
                if (type == 0) {
                    type = nationdefattr(defender, nk(345));
                    mult = nationdefattr(defender, nk(346));
                }
                if (type == 0 || type == -1) continue;
                // The number is a chance in tenths: 4 keeps the square when the draw is 0 to 3. An
                // absent value becomes 100, which lets every draw pass.
                if (mult == 0) mult = 100;
                if (rndn(10) >= mult) continue;
                const int u = newtempunit(type, x, y, defender, -1, TEMP_DEF);
                // With p = 2 the unit sleeps on a draw below 70, and from p = 4 on the threshold
                // is past 100, so it sleeps for certain. Units of fixed morale stay awake.
                if (u >= 0 && !isfixedmorale(u) && rndn(100) < 30 + 20 * p) unit[u].affl |= AFF_ASLEEP;
            }
        }
}

// Flags one column of squares when the nation has the enchantment in the battle province. The
// second lookup, for nation -1, serves the log alone.
void createfirewalls(int nation)
{
    if (batland < 0) return;
    const int e = findench(FIREWALL_ENCH, batland, nation);
    const int ee = findench(FIREWALL_ENCH, batland, -1);
    int flagged = 0, visited = 0;
    if (e >= 0) {
        // The column lies three squares left of the middle: a field 40 wide puts it at its origin
        // plus 17. The rows run 35 squares past the field at both ends.
        const int wx = static_cast<int>(bforiginx) + battlefield.width / 2 - 3;
        for (int y = -35; y <= battlefield.height + 34; y++) {
            const int wy = y + static_cast<int>(bforiginy);
            visited++;
            // Beyond the field's rows the wall runs on only over ground the
            // terrain grid has.
            if ((y < 0 || y >= battlefield.height) && getterraintile(wx, wy) < 0) continue;
            if (wx < 0 || wy < 0 || wx >= WORLDCELLS || wy >= WORLDCELLS) continue;
            orcellflags(wx, wy, SQF_FIREWALL);
            flagged++;
        }
    }
    dbg("create firewalls (%d/%d sq, e%d, ee%d)\n", flagged, visited, e, ee);
}

// ---- Squads and placement ----

void setupbtl(int lnr, int defender, int attacker)
{
    // Squads have to be complete before anything is placed: the squadless are gathered first, then
    // the blood slaves, for both sides. A scene from an encounter map deploys its own before
    // autoplacement runs for both nations.
    fatalif(lnr > 1989, "setupbtl: bad lnr");
    if (debuglevel >= 1) dbg("setupsquads0 (check=%d)\n", unitchecksum());
    gathersquadless(defender);
    gathersquadless(attacker);
    bloodslavesquads(defender);
    bloodslavesquads(attacker);
    if (batmapenc[0]) scenedeploy(attacker, defender);
    autoplacement(defender, lnr, 1);
    autoplacement(attacker, lnr, 0);
    if (debuglevel >= 1) dbg("setupsquads end (check=%d)\n", unitchecksum());
}

// Sets up a battle where the sides were not drawn up: mobplacement runs for both, and then
// autoplacement for the defender alone. Only the defender's mob is told about the castle; the
// attacker's always gets 0.
void setupsquadsatease(int lnr, int defender, int attacker, int incastle)
{
    fatalif(lnr > 1989, "setupbtl: bad lnr");
    if (debuglevel >= 1) dbg("setupsquadsatease (check=%d)\n", unitchecksum());
    gathersquadless(defender);
    gathersquadless(attacker);
    bloodslavesquads(defender);
    bloodslavesquads(attacker);
    mobplacement(defender, lnr, incastle);
    mobplacement(attacker, lnr, 0);
    autoplacement(defender, lnr, 1);
    if (debuglevel >= 1) dbg("setupsquadsatease end (check=%d)\n", unitchecksum());
}

// ---- Start-of-battle summons and pre-battle spells ----

void batstartsum(int nation)
{
    // Two passes, the units' summons first and then the commanders' guards, spirits and spells.
    // Units without a square are passed over, so placement must be done before this.
    if (batland < 0) return;
    // Only those on the field when the battle starts summon: a summoned
    // creature of the same kind does not call more in turn.
    const int hiunit = std::min(highestunit, MAXUNITS - 1);
    for (int i = 0; i <= hiunit; i++) {
        if (!inbattle(i) || unit[i].owner != nation) continue;
        int x, y;
        getbatpos(i, &x, &y);
        if (x < 0 || y < 0) continue;
        auto group = [&](int code, int count) {
            if (code == 0) return;
            dbg("batstartsum %d %d for %s\n", count, code, unittypename(i));
            summonon(code, count, x, y, nation);
        };
        // The attribute's number carries the count: 436 calls one creature, 440 calls five. Up to
        // three creature codes are read from each attribute.
        for (int k = 436; k <= 440; k++)
            for (int j = 0; j < 3; j++) group(static_cast<int>(unitattrnth(i, uk(k), 0, j)), k - 435);
        for (int k = 441; k <= 449; k++)
            for (int j = 0; j < 3; j++) {
                const int code = static_cast<int>(unitattrnth(i, uk(k), 0, j));
                // Tested before the call although group tests it too: the dice are an argument and
                // would be rolled first, moving the random sequence for units that summon nothing.
                if (code != 0) group(code, dnsum(6, k - 440));
            }
        for (int j = 0; j < 3; j++) {
            const int code = static_cast<int>(unitattrnth(i, uk(690), 0, j));
            if (code != 0) group(code, dn(3));
        }
    }
    // Fixed before the loop, so commanders that newtempcom adds above it do not take a turn of
    // their own.
    const int hicom = std::min(highestcom, MAXCOMS - 1);
    for (int c = 0; c <= hicom; c++) {
        const int cu = com[c].unr;
        // Asked anew for each commander, since a spell cast in an earlier turn of this loop may
        // have changed who is still alive.
        if (cu < 0 || cu >= MAXUNITS || !inbattle(cu) || unit[cu].owner != nation) continue;
        int x, y;
        getbatpos(cu, &x, &y);
        if (x < 0 || y < 0) continue;
        const int deaths = com[c].deaths;
        const int guard = static_cast<int>(unitattr(cu, uk(1140), 1));
        if (guard != 0 && deaths > 0) {
            dbg("deathguard %d %d for %s\n", deaths, guard, unittypename(cu));
            summonon(guard, deaths, x, y, nation);
        }
        for (int k = 1141; k <= 1144; k++) {
            const int g = static_cast<int>(unitattr(cu, uk(k), 1));
            if (g == 0 || deaths <= 0) continue;
            int n = 0;
            // One roll per death, added up: attribute 1142 with three deaths adds three rolls of
            // drnhalfsum(4, 2).
            for (int d = 0; d < deaths; d++) n += drnhalfsum(4, k - 1140);
            dbg("deathguard1d4 %d %d for %s\n", n, g, unittypename(cu));
            summonon(g, n, x, y, nation);
        }
        const int spirit = nationdefattr(nation, nk(313));
        if (spirit != 0) {
            int chance = 10 * gm(c, 9) + static_cast<int>(unitattr(cu, uk(486), 1));
            // Dominion helps only those who have some chance already. A gm of 2 gives 20, and fd 1
            // with domstr 5 raises it to 25. The draw below is made even when the chance is 0.
            if (chance > 0) chance += fd(nation, batland) * land[batland].domstr;
            if (rndn(100) < chance) newtempcom(spirit, x, y, nation, c, TEMP_SUMMON);
        }
        if (unit[cu].mnr == 446) {
            const int storm = spellbyname("Storm");
            if (storm > 0) castspell(c, storm, 0, x, y, 2, batview_open);
        }
        // The first ITEMSLOTS passes take the spells of the items worn, the later ones the spell
        // in attribute 209. Health is tested on each pass, so a caster killed by his own spell
        // casts no more.
        for (int k = 0; k < 24 && unit[cu].hp > 0; k++) {
            int snr;
            if (k < ITEMSLOTS) {
                const int inr = com[c].itemslot[k];
                if (inr <= 0 || inr >= MAXITEMS) continue;
                // An item with attribute 133 above 0 does not cast here, nor does one that names
                // no spell.
                if (itemattr(inr, uk(133)) > 0 || item[inr].autospell[0] == 0) continue;
                dbg("item %s casting pre-autospell %s\n", item[inr].name, item[inr].autospell);
                snr = spellbyname(item[inr].autospell);
            } else {
                snr = static_cast<int>(unitattr(cu, uk(209), 1));
            }
            prebattlespell(c, snr, x, y);
        }
    }
    if (debuglevel >= 1) dbg("afterprebatspells p%d (check=%d)\n", nation, unitchecksum());
}

// ---- Squad start sizes ----

void clearsquadsizes()
{
    // ibu calls this before each battle, so that sizes recorded in the last one cannot be taken
    // for this one's.
    for (squadsizerec &e : squadsizes) e = {-1, 0};
    squadsizehi = -1;
}

// May be called again during a battle. The first pass brings known squads up to date, the second
// adds squads on the field that have no record yet.
void createsquadsizes()
{
    for (int i = 0; i <= squadsizehi; i++) {
        squadsizerec &e = squadsizes[i];
        if (e.squad == -1) continue;
        const int n = squadsize(e.squad);
        // A size only grows: a squad recorded at 12 that now counts 9 stays at 12, and one that
        // counts 15 goes to 15. A squad with nobody left gives its entry back.
        e.size = std::max(e.size, n);
        if (n <= 0) e.squad = -1;
    }
    if (batland < 0) return;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        if (!inbattle(u)) continue;
        const int s = unit[u].squad;
        if (s == -1) continue;
        int at = -1;
        for (int i = 0; i <= squadsizehi; i++)
            if (squadsizes[i].squad == s) {
                at = i;
                break;
            }
        // Every member of a squad comes by here; the first one records it and the rest stop at
        // this test.
        if (at >= 0 && squadsizes[at].size != 0) continue;
        const int n = squadsize(s);
        dbg("Create squad size for %d (=%d) hsm%d\n", s, n, squadsizehi);
        if (n < 1) continue;
        // A squad recorded empty before keeps its entry; others take the
        // first free one.
        if (at < 0)
            for (int i = 0; i < SQUADSIZES; i++)
                if (i > squadsizehi || squadsizes[i].squad == -1) {
                    at = i;
                    break;
                }
        if (at < 0) {
            dbg("*** squad size table full, squad %d\n", s);
            continue;
        }
        squadsizes[at] = {s, n};
        squadsizehi = std::max(squadsizehi, at);
    }
}

// A unit without a squad counts as a squad of 1. A squad without a record, also one that found the
// table full, gives 0, so a caller that divides by the size has to test it first.
int squadstartsize(int squad)
{
    if (squad == -1) return 1;
    for (int i = 0; i <= squadsizehi; i++)
        if (squadsizes[i].squad == squad) return squadsizes[i].size;
    return 0;
}

// ---- Overkill ----

void clearoverkill()
{
    std::memset(overkill, 0, sizeof overkill);
}

namespace {

// The strengths of the units on the field: all of them, and of each of up to
// two nations. Asking them changes nothing, so each squad's morale is worked
// out once.
struct fieldstrength {
    long long all = 0, of[2] = {0, 0};
};
// The two nations may be the same, as calcoverkill passes them; both sums then hold the same
// value. Whatever is in the total but not in a nation's own sum counts as its enemies.
fieldstrength strengths(int a, int b)
{
    const squadmoralehold hold;
    const unitstrhold strs;
    fieldstrength s;
    for (int i = 0; i <= highestunit && i < MAXUNITS; i++) {
        if (!inbattle(i)) continue;
        const int v = unitstr(i);
        s.all += v;
        if (unit[i].owner == a) s.of[0] += v;
        if (unit[i].owner == b) s.of[1] += v;
    }
    return s;
}

// The judgement of one nation once its strength and its enemies' are known.
int judgeoverkill(int nation, long long own, long long enemy)
{
    // Each way out of the judgement goes through here, so the recorded verdict and the returned
    // one cannot differ.
    auto judged = [&](int r) {
        if (nation >= 0 && nation < 500) overkill[nation] = static_cast<int16_t>(r);
        return r;
    };
    int total = 0, gems = 0, items = 0;
    bool mage = false;
    for (int i = 0; i <= highestunit && i < MAXUNITS; i++) {
        if (!inbattle(i) || unit[i].owner == nation) continue;
        const int c = unit[i].cnr;
        if (c < 0 || c >= MAXCOMS || com[c].unr != i) continue;
        const comrec &cm = com[c];
        // 2 is a commander left out of the count, 0 one judged as free to act, 1 one bound by a
        // script with something in it. He stays 2 only when his script is empty and the test after
        // the loop does not make him 0.
        int kind = 2;
        if (getunitflags(i) & ufbit(8)) {
            kind = 0;
        } else {
            int count = 0;
            for (int k = 0; k < COMSQUADS; k++) {
                const int e = cm.squadval[k];
                // The script ends at -1 or at a spell of effect 15. An entry of 0 is worth 10
                // points, a spell what scriptvalue gives it: a 0 and a spell worth 32 make 42.
                if (e == -1) break;
                if (e == 0) {
                    count += 10;
                    kind = 1;
                    continue;
                }
                if (e < 0 || e >= MAXSPELLS) continue;
                const spellrec &s = spell[e];
                if (s.effect == 15) break;
                const uint64_t harmless = (uint64_t{1} << 58) | (uint64_t{1} << 60) | (uint64_t{1} << 62);
                if (s.effect == 23 && (s.sflags & harmless)) {
                    kind = 0;
                    break;
                }
                count += scriptvalue(e);
                kind = 1;
            }
            // The random number is drawn only when the two tests before it fail and the order is
            // 7, so reordering these conditions would change the battle's random sequence.
            if (!((getunitflags2(i) & ufbit(23)) || unitattr(i, uk(393), 1) > 0 ||
                  (cm.comorder == 7 && count < 100 + rndn(50))))
                kind = 0;
        }
        if (kind != 0 && kind != 1) continue;
        const int m = std::max(0, gm(c, 53));
        // Raises only this call's own copy of the enemy strength: a gm total of 6 adds 90, which
        // makes the final comparison harder to pass.
        enemy += 15 * m;
        total += m;
        if (m > 0 && kind == 1) mage = true;
        int g = 0;
        if (m > 0 && magicuser(c)) {
            // The ninth kind counts half, rounded down, and the sum is capped at five per level:
            // with m = 2, carrying 14 counts as 10.
            int carried = 0;
            for (int p = 0; p < 8; p++) carried += cm.gems[p] + cm.battlegems[p];
            carried += (cm.gems[8] + cm.battlegems[8]) / 2;
            g = std::min(5 * m, carried);
            gems += g;
        }
        // A single strong mage with gems settles the matter: with m = 4 and g = 1 the sum 5 is
        // enough when dn(3) gives 1. Leaving early also leaves the later draws unmade.
        if (m >= 4 && g >= 1 && m + g >= 4 + dn(3)) return judged(0);
        const int n = nbritems2(c);
        if (kind == 0) {
            items += n;
            if (n >= 3 + dn(2)) return judged(0);
        } else if (m > 0) {
            items += n;
        }
    }
    // Items weigh three each. With 3 items, t = 4 and 2 gems the sum is 15, which passes r + 13
    // for r = 0 or 1 and fails from 2 on. One scripted mage among the enemies takes 2 off t.
    const int r = rndn(5);
    const int t = mage ? total - 2 : total;
    if ((t >= r + 8 && gems >= 1) || 3 * items + t + gems > r + 13) return judged(0);
    // The strength must be more than five times the enemy's plus 2: against 100 it takes 511.
    // Above 1000 enemy points the answer is 0 however large the own side is.
    return judged(enemy <= 1000 && own > 5 * (enemy + 2) ? 1 : 0);
}

}  // namespace

// Without a battle province the nation's old verdict is wiped to 0 instead of being left standing.
int calcoverkill(int nation)
{
    if (batland < 0) {
        if (nation >= 0 && nation < 500) overkill[nation] = 0;
        return 0;
    }
    const fieldstrength s = strengths(nation, nation);
    return judgeoverkill(nation, s.of[0], s.all - s.of[0]);
}

// Measures the field once for both sides. The defender is judged first, and as both judgements
// draw random numbers, swapping them would change the results.
void calcoverkills(int defender, int attacker)
{
    if (batland < 0) {
        calcoverkill(defender);
        calcoverkill(attacker);
        return;
    }
    // Judging the defender draws random numbers but changes no strength.
    const fieldstrength s = strengths(defender, attacker);
    judgeoverkill(defender, s.of[0], s.all - s.of[0]);
    judgeoverkill(attacker, s.of[1], s.all - s.of[1]);
}

// ---- Blessing ----

void blessside(int nation, int lnr)
{
    // A negative lnr means all provinces and a negative nation all owners.
    for (int i = 0; i <= highestunit && i < MAXUNITS; i++) {
        unitrec &u = unit[i];
        if (u.hp <= 0) continue;
        if (lnr >= 0 && u.lnr != lnr) continue;
        if (nation >= 0 && u.owner != nation) continue;
        if (!issacred(i) || (u.flags & ufbit(0))) continue;
        // Units with bit 10 of flags2 are blessed only where fd is above 0 for their owner in the
        // province they stand in.
        if ((u.flags2 & ufbit(10)) && fd(u.owner, u.lnr) <= 0) continue;
        if (isblessed(i)) continue;
        // Has to be read before the flag is set, since the blessing may raise it. The unit gains
        // the difference: a maximum going from 10 to 14 takes 7 hit points to 11, capped at what
        // the 16-bit field holds.
        const int before = getmaxhp(i);
        u.flags |= ufbit(0);
        const int after = getmaxhp(i);
        if (after > before) u.hp = static_cast<int16_t>(std::min(32767, u.hp + after - before));
        // The same blessing and flag that prepunit sets for units already blessed at the battle's
        // start; those blessed later get it here.
        if (blessfx(u.owner, 541, 1, 0) > 0) u.flags2 |= ufbit(0);
        if (blessfx(u.owner, 547, 1, 0) > 0) u.flags2 |= ufbit(14);
        if (unitattr(i, uk(525), 1) > 0 && canberserk(i)) u.flags |= ufbit(8);
        const int lead = teamleader(u.owner);
        // The mark belongs to the team's leader, not to the unit's owner: 2 when the leader's
        // first blessing entry is set, else 3.
        if (lead >= 0 && lead < 500) blessmark[lead] = dominion[lead].blesses[0] != 0 ? 2 : 3;
    }
}

// ---- The set-up's fingerprint ----

namespace {

// The sum modulo 2^32 of the values, each sign-extended (or, unsigned,
// zero-extended) before it is cut to 32 bits: the same as adding each one
// cut alone.
template <class... T>
uint32_t wrapsum(T... v)
{
    return (static_cast<uint32_t>(v) + ...);
}

}  // namespace

namespace {

// Keeps the low 32 bits of the value, and the sum wraps: -1 takes one away, and 2^32 + 5 adds 5.
void addto(uint32_t &acc, int64_t v) { acc += static_cast<uint32_t>(static_cast<int32_t>(v)); }

// One living unit's share of the fingerprint (a fingerprint pass open).
uint32_t unitshare(int i)
{
    const unitrec &u = unit[i];
    uint32_t s = 0;
    addto(s, u.hp);
    addto(s, static_cast<int32_t>(u.affl >> 32));
    addto(s, 2 * (static_cast<int64_t>(static_cast<int32_t>(u.flags)) + static_cast<int32_t>(u.flags2 >> 32)));
    addto(s, static_cast<int32_t>(u.affl));
    s += wrapsum(u.mnr, u.lnr, u.homelnr, u.xp, u.owner, u.kills, u.meleekills, u.batstate, u.actionstate,
                 batdelay(u), firedelay(u), u.moralemod, u.fatigue, u.falsedamage, u.prepparam, u.order, u.facing,
                 u.ammo[0], u.ammo[1], u.ammo[2], u.ammo[3], u.poison, u.squad, u.ordtarget, u.master,
                 u.preptarget, u.ordpar, u.ordpar2, u.batx, u.baty);
    // Only a sample of units pays for the computed values: unit 40 adds them without morale, unit
    // 64 with it, unit 41 not at all.
    if (i % 8 == 0) {
        // The getters' values of every eighth unit, read together.
        const fingervals f = getfingervals(i, i % 32 == 0);
        for (int v : {f.maxhp, f.att, f.def, f.str, f.prec, f.mr, f.size, f.undying, f.prot}) addto(s, v);
        if (i % 32 == 0) addto(s, f.morale);
    }
    return s;
}

// The full count, with nothing kept from earlier calls; the shortcut in keptunits has to give the
// same number.
uint32_t plainunits()
{
    uint32_t c = 0;
    for (int i = 0; i <= highestunit && i < MAXUNITS; i++)
        if (unit[i].hp > 0) c += unitshare(i);
    return c;
}

// What a unit's values may read of the battle and the world that the
// battle itself can change: while it reads the same, the units off the
// roster read as they did.
struct fieldstate {
    uint32_t roster;
    int land, snow, rain, light, dusk, night, nofly, underwater, cave, month, highench;
    uint64_t enchs;
    bool operator==(const fieldstate &) const = default;
};

fieldstate fieldnow()
{
    fieldstate f{};
    f.roster = rosterserial;
    f.land = batland;
    f.snow = battlefield.snow;
    f.rain = battlefield.rain;
    f.light = battlefield.battlelight;
    // Only the side of each threshold is kept, so time passing from 110 to 120 does not force the
    // kept share to be summed anew.
    f.dusk = battlefield.battletime >= 100;
    f.night = battlefield.battletime >= 150;
    f.nofly = battlefield.nofly;
    f.underwater = battlefield.underwater;
    f.cave = battlefield.cave;
    f.month = getmonthofyear();
    f.highench = highestench;
    // Folds the enchantments into one number that depends on their order as well as their values;
    // the unsigned multiplication may wrap. A field that units' values come to depend on has to be
    // added to this list.
    uint64_t h = 1469598103934665603ull;
    for (int i = 0; i <= highestench && i < MAXENCH; i++) {
        const enchrec &e = ench[size_t(i)];
        for (int64_t v : {int64_t{e.enchnr}, int64_t{e.enchval}, int64_t{e.castnation}, int64_t{e.target},
                          int64_t{e.power}, int64_t{e.known}, int64_t{e.ench16}, int64_t{e.ench18},
                          int64_t{e.eint[0]}, int64_t{e.eint[1]}, int64_t{e.eint[2]}, int64_t{e.eint[3]},
                          int64_t{e.eint[4]}})
            h = (h ^ uint64_t(v)) * 1099511628211ull;
    }
    f.enchs = h;
    return f;
}

// The share of the units off the roster, as it was summed: each unit's
// own part, so that one that comes onto the roster later is taken out.
struct keptshare {
    // sum always equals the shares whose counted byte is 1; code that changes one has to change
    // the other.
    bool valid = false;
    fieldstate field{};
    int top = -1;
    uint32_t sum = 0;
    std::vector<uint32_t> share;   // per unit number up to top
    std::vector<uint8_t> counted;  // 1: share[u] is in sum
};
keptshare kept;

// Sums the living units off the roster once. They are not read again while the field reads the
// same, so a change to such a unit must show in fieldstate or bring it onto the roster.
void keepshare(const fieldstate &f)
{
    kept.valid = true;
    kept.field = f;
    kept.top = std::min(highestunit, MAXUNITS - 1);
    kept.sum = 0;
    kept.share.assign(size_t(kept.top) + 1, 0);
    kept.counted.assign(size_t(kept.top) + 1, 0);
    for (int i = 0; i <= kept.top; i++) {
        if (unit[i].hp <= 0 || rosterhas(i)) continue;
        const uint32_t s = unitshare(i);
        kept.share[size_t(i)] = s;
        kept.counted[size_t(i)] = 1;
        kept.sum += s;
    }
}

// The units' part of the fingerprint from the kept share and the roster.
uint32_t keptunits()
{
    const fieldstate f = fieldnow();
    // Summed afresh also when the unit table has shrunk below the kept top, as the shares of the
    // vanished numbers would otherwise stay in the sum.
    if (!kept.valid || !(kept.field == f) || highestunit < kept.top) keepshare(f);
    uint32_t c = 0;
    for (const int32_t *p = rosterfirst(); p != rosterlast(); ++p) {
        const int u = *p;
        // Stopping at the first number too high counts on the roster running in ascending order.
        if (u > highestunit) break;
        // A unit that came onto the roster since its share was kept is
        // summed as it stands now.
        if (u <= kept.top && kept.counted[size_t(u)]) {
            // Cleared so that later calls do not take the share out twice. With a kept sum of 900,
            // a unit kept at 200 that now reads 180 leaves 700 + 180 = 880.
            kept.counted[size_t(u)] = 0;
            kept.sum -= kept.share[size_t(u)];
        }
        if (unit[u].hp > 0) c += unitshare(u);
    }
    // Units above the kept top, off the roster, are summed as they stand.
    for (int i = kept.top + 1; i <= highestunit && i < MAXUNITS; i++)
        if (unit[i].hp > 0 && !rosterhas(i)) c += unitshare(i);
    checksumhits++;
    return c + kept.sum;
}

}  // namespace

// 0 uses the kept share, a negative value sums every unit anew, and a positive one does both,
// returns the full sum and counts a difference in checksummisses.
int checksummode = 0;
// Hits counts the sums taken through keptunits, including those made only for comparison.
int64_t checksumhits = 0, checksummisses = 0;

int32_t unitchecksum()
{
    // Unsigned sums wrap without undefined behaviour; every field enters
    // sign-extended.
    uint32_t c = static_cast<uint32_t>(highestcom + highestunit + rndnpeek(10000));
    // Nothing changes while the sum is taken: units read alike share their
    // values.
    const fingerpass pass;
    auto add = [](uint32_t &acc, int64_t v) { addto(acc, v); };
    if (!rosterkept || checksummode < 0) {
        // The kept share is dropped whenever it is not in use, so that a stale one cannot be
        // picked up when the roster is kept again.
        kept.valid = false;
        c += plainunits();
    } else if (checksummode > 0) {
        const uint32_t plain = plainunits();
        if (keptunits() != plain) checksummisses++;
        c += plain;
    } else {
        c += keptunits();
    }
    for (int k = 0; k <= highestcom && k < MAXCOMS; k++) {
        const comrec &cm = com[k];
        if (cm.unr < 0) continue;
        // The first term is 64 bits wide, which carries the whole addition in 64 bits before addto
        // cuts it.
        const int64_t v = int64_t{cm.unr} + cm.squadval[0] + cm.squadval[1] + cm.itemslot[0] + cm.itemslot[1] +
                          cm.itemflag[0] + cm.gems[0] + cm.battlegems[0] + cm.batcval[0] + cm.comorder +
                          cm.comtarget;
        add(c, 10 * v);
    }
    for (int i = 0; i <= firehi && i < FIRELISTMAX; i++) {
        const fireentry &f = firelist[i];
        // Level and place are weighted differently, so a fire that moves normally changes the sum:
        // level 2 at (3, 4) adds 100 * (2 + 30 + 12) = 4400.
        if (f.level > 0) add(c, 100 * (int64_t{f.level} + 10 * f.x + 3 * f.y));
    }
    add(c, 20 * getmonthofyear());
    if (batland >= 0 && batland < MAXLAND) {
        const landrec &l = land[batland];
        // Each scale has its own weight, so two scales trading values show up: a value of -1 in
        // scale 2 adds -3000.
        for (int k = 0; k < NSCALES; k++) add(c, (k + 1) * 1000 * l.scale[k]);
        add(c, int64_t{l.population} + 10 * l.domstr + l.domnation + l.lval4 + l.lval5);
    }
    add(c, mschecksum());
    // Equal numbers do not prove equal states, since different fields can cancel out in a sum;
    // different numbers do prove a difference.
    return static_cast<int32_t>(c);
}
