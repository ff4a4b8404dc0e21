/*
 * Chooses the place of a covert attack by trial: scene numbers are rolled until one fits the
 * victim's unit and province, with the first roll steered by his order, the kind asked for and the
 * attacker's item. The choice leaves through shared state, namely the battle's map name, its flags
 * and scenetext, which each call of tavernscene resets before anything else. The scene table
 * supplies map and flags, while a switch supplies the sentence. If nothing fits, the scene number
 * stays 0 and the fight has no map and the open-air text.
 */
#include "host/scenes/tavern.h"

#include <cstdio>

#include "battle/view/encmap.h"
#include "runtime/fileops.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/rng.h"
#include "runtime/folders.h"  // the data folder the scene maps lie in
#include "world/armies/commagic.h"
#include "world/armies/hostorder.h"
#include "world/provinces/land.h"
#include "world/tables/attrkeys.h"
#include "world/units/combatval.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"

char scenetext[SCENETEXTLEN];

namespace {

constexpr ukey ASSENCLOC = static_cast<ukey>(1095);
// Bounds the rolling. The outside fits any victim and comes up in one roll of five, so in practice
// the loop ends long before this.
constexpr int TRIES = 1000;

// The row index is the scene number. An empty map name means open ground, as in row 0 (no scene)
// and row 3 (outside).
struct scenerow {
    const char *map;
    int flags;
};
// Scenes 1..9; the outside keeps the open field.
constexpr scenerow scenes[10] = {
    {"", 0},
    {"pub.zemp", SCENE_INDOORS | SCENE_SPLITMOUNTS},
    {"courtyard.zemp", SCENE_NIGHT | SCENE_SPLITMOUNTS},
    {"", 0},
    {"bedroom.zemp", SCENE_INDOORS | SCENE_NIGHT | SCENE_BEDROOM | SCENE_SPLITMOUNTS},
    {"library.zemp", SCENE_INDOORS | SCENE_SPLITMOUNTS},
    {"house.zemp", SCENE_INDOORS | SCENE_SPLITMOUNTS},
    {"sumcircle.zemp", SCENE_INDOORS | SCENE_SPLITMOUNTS},
    {"ritchamber.zemp", SCENE_INDOORS | SCENE_SPLITMOUNTS},
    {"ruins.zemp", 0},
};

// Beings that never sleep (those that need no food) are awake at any hour.
int wakefulness(int u) { return needsfood(u) ? 0 : 100; }

// Keeps a unit with any positive heat out of the tavern and the library.
bool hot(int u) { return unitattr(u, ukey::heat, 1) > 0; }

// The unit's province must be a valid land index; the caller checks that first. Scenes without a
// case of their own, such as the outside or the house, fit everyone.
bool scenefits(int e, int victim, int u, int kind)
{
    const landrec &l = land[unit[u].lnr];
    const int nation = unit[u].owner;
    switch (e) {
    case scene_tavern: return needsfood(u) && kind != 4 && !hot(u) && getsize(u) <= 5;
    case scene_courtyard: return l.fortnr > 0 && l.fortowner == nation;
    // Courtyard and bedroom exclude each other: one needs a fort held by the victim's nation, the
    // other a province without any fort.
    case scene_bedroom: return l.fortnr == 0 && kind != 1 && kind != 4;
    case scene_library: return l.lab > 0 && l.fortowner == nation && comresearch(victim, 0) > 0 && !hot(u);
    default: return true;
    }
}

}  // namespace

const char *scenemap(int scene)
{
    return scene >= 1 && scene <= 9 ? scenes[scene].map : "";
}

int tavernscene(int attacker, int victim, int kind, char *out, int len)
{
    // The reset comes before the checks, so a call that fails with -1 or -2 leaves no scene behind
    // from an earlier battle.
    scenetext[0] = 0;
    setbatmapenc("");
    batmapencflags = 0;
    if (out && len > 0) out[0] = 0;
    if (victim < 0 || victim >= MAXCOMS) return -1;
    const int u = com[victim].unr;
    if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) return -2;
    const int lnr = unit[u].lnr;
    const char *name = com[victim].name;
    int scene = 0;
    if (lnr >= 0 && lnr < MAXLAND) {
        // An attacker outside the commander table counts as having no item, and 0 forces nothing.
        const int forced =
            attacker >= 0 && attacker < MAXCOMS ? static_cast<int>(getitemfx(attacker, ASSENCLOC, 1)) : 0;
        const int order = com[victim].hostorder;
        for (int t = 0; t < TRIES; t++) {
            // A plain roll gives only 1 to 5. House, summoning circle, ritual chamber and ruins
            // are reached only through the choices of the first try.
            int e = 1 + rndn(5);
            // Later choices override earlier ones: immobility beats the kind, the kind beats the
            // item, and the item beats the order. If the steered scene does not fit, say a library
            // without a lab, plain rolls follow from the second try.
            if (t == 0) {
                if (order == ho_research && rndn(100) < 50) e = scene_library;
                if ((order == ho_ritual || order == ho_monthlyritual) && rndn(100) < 50)
                    e = rndn(2) == 0 ? scene_library : scene_ritchamber;
                if (order == ho_empower && rndn(100) < 50) e = scene_ritchamber;
                // Leaves the scene at 0, which gives the open-air text without map or flags.
                if (kind == 2) break;
                if (isimmobile(u))
                    e = scene_courtyard;
                else if (kind == 5)
                    e = scene_house;
                else if (kind == 6 || kind == 7)
                    e = scene_sumcircle;
                else if (forced >= 1)
                    e = forced;
            } else if (t == 1 && isimmobile(u)) {
                // An immobile victim is found in the courtyard or nowhere in particular; he must
                // not be rolled into a tavern.
                break;
            }
            // Only the item can give a number outside 1 to 9. A value of 12, for instance, marks a
            // province with population below 10 as thin, then leaves the scene to plain rolls.
            if (e < 1 || e > 9) {
                if (land[lnr].population < 10) batmapencflags |= SCENE_THINLAND;
                continue;
            }
            if (scenefits(e, victim, u, kind)) {
                scene = e;
                break;
            }
        }
    }
    if (scene >= 1) {
        const char *map = scenes[scene].map;
        // Without its map in the data folder the scene is fought on open
        // ground rather than not at all.
        if (map[0] && fileexistsf("%s/%s", datapath, map))
            setbatmapenc(map);
        else if (map[0])
            dbg("*** tavernscene: scene map %s missing in %s\n", map, datapath);
        // Added with "or", so a thin-land mark set while rolling survives. The flags hold even
        // when the map is missing.
        batmapencflags |= scenes[scene].flags;
    }
    switch (scene) {
    case scene_tavern:
        std::snprintf(scenetext, sizeof scenetext, "while %s was eating at the local tavern.", name);
        break;
    case scene_courtyard:
        if (isimmobile(u))
            std::snprintf(scenetext, sizeof scenetext,
                          "when darkness had fallen and %s was alone in the middle of the courtard.", name);
        else
            std::snprintf(scenetext, sizeof scenetext, "while %s was walking through the courtyard at night.", name);
        break;
    case scene_outside:
        // The table gives the outside no flags; whether it is night is tossed here, so that flag
        // and text agree.
        if (rndn(2) == 0) {
            batmapencflags |= SCENE_NIGHT;
            std::snprintf(scenetext, sizeof scenetext, "when %s went outside during the night.", name);
        } else {
            std::snprintf(scenetext, sizeof scenetext, "while %s was outside, far away from prying ears.", name);
        }
        break;
    case scene_bedroom:
        if (wakefulness(u) > 49)
            std::snprintf(scenetext, sizeof scenetext, "while %s was alone in one of the mansion's bedrooms.", name);
        else
            std::snprintf(scenetext, sizeof scenetext, "while %s was sleeping in one of the mansion's bedrooms.",
                          name);
        break;
    case scene_library:
        std::snprintf(scenetext, sizeof scenetext, "while %s was reading in the library.", name);
        break;
    case scene_house: std::snprintf(scenetext, sizeof scenetext, "while %s was in a sturdy house.", name); break;
    case scene_sumcircle:
        std::snprintf(scenetext, sizeof scenetext, "while %s was at the summoning circle.", name);
        break;
    case scene_ritchamber:
        std::snprintf(scenetext, sizeof scenetext, "while %s was in the ritual chamber.", name);
        break;
    case scene_ruins:
        std::snprintf(scenetext, sizeof scenetext, "while %s was exploring an old building.", name);
        break;
    default:
        std::snprintf(scenetext, sizeof scenetext, "while %s was outside, far away from prying ears.", name);
        break;
    }
    dbg("tavernscene: scene %d map '%s' flags %d\n", scene, batmapenc, batmapencflags);
    if (out && len > 0) mystrcpy(out, scenetext, len);
    return 1;
}
