/*
 * Fights out an attack by monsters on a single commander, away from the rest of his province.
 * Province 0 serves as a stage: it is set up from the victim's province, the attackers are created
 * in it, the victim is moved in, the battle is run and he is moved back. Reports are written
 * before the battle and receive its seed afterwards. Since the stage is shared, each way out after
 * it has been set up must clear it with killand(0).
 */
#include "host/scenes/monass.h"

#include <cstdio>
#include <cstring>

#include "battle/setup/aftermath.h"
#include "units/commander.h"
#include "battle/view/encmap.h"
#include "host/armies/comstats.h"
#include "host/hostbattle.h"
#include "host/mounts/groups.h"
#include "host/provinces/landzero.h"
#include "host/scenes/tavern.h"
#include "units/horrors.h"
#include "newgame/gangs.h"
#include "runtime/log.h"
#include "world/messages/msgstore.h"
#include "world/messages/newmsg.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/tables/attrkeys.h"
#include "world/tables/monster.h"
#include "world/tables/plural.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"

namespace {

constexpr uint64_t SPECIALLAND = uint64_t{1} << 29;

// Returns the message slot, or -1 when the nation is out of range or no message could be made;
// later steps accept that -1.
int report(int nation, const char *text, int seed, int lnr)
{
    if (nation < 0 || nation >= MAXNATIONS) return -1;
    const int m = newmsg(-1, nation, 4, seed);
    if (m < 0) return -1;
    // The finished text is passed as an argument, so a percent sign inside it is not read as a
    // format.
    t2msg(m, "%s", text);
    msg[m].ref[0] = seed;
    msg[m].ref[1] = lnr;
    return m;
}

// Does nothing for slot -1, which lets the caller skip the question whether a report exists. Text
// beyond the message length is cut off.
void append(int m, const char *fmt, const char *arg)
{
    if (m < 0) return;
    const size_t n = std::strlen(msg[m].text);
    std::snprintf(msg[m].text + n, MSGTEXTLEN - n, fmt, arg);
}

// The range is tested first so that monattr is never asked about a number outside the table.
bool isunique(int mnr) { return mnr >= 0 && mnr < monstercap && monattr(mnr, ukey::unique) > 0; }

}  // namespace

// Returns 0 on every path, so the outcome has to be read from the units and messages. A negative
// mnr is a category for randhorror to draw from rather than a monster type.
int monass(int cnr, int mnr, int count, const char *text, int attnation, int batparam, int scene)
{
    if (cnr < 0 || cnr >= MAXCOMS) return 0;
    const int vu = com[cnr].unr;
    if (vu < 0 || vu >= MAXUNITS || unit[vu].hp <= 0) return 0;
    const int lnr = unit[vu].lnr;
    const int vnat = unit[vu].owner;
    // Monsters without a nation of their own fight for the independents.
    if (attnation < 0) attnation = 0;
    dbg2("Monsterassassination cnr %d mnr %d nbr %d lnr %d player %d\n", cnr, mnr, count, lnr, attnation);
    if (lnr < 1 || lnr >= MAXLAND || !replicateland(lnr)) return 0;
    landmap[0].terrain |= SPECIALLAND;
    if (mnr < 0) {
        int n = 0;
        mnr = randhorror(vu, lnr, mnr, &n);
        if (mnr <= 0 || mnr >= monstercap) {
            dbg("*** monass: bad mnr\n");
            killand(0);
            return 0;
        }
        // The drawn horror may come in numbers: a count of 1 becomes 3 when randhorror sets n to
        // 3.
        if (n >= 1) count = n;
    }
    if (mnr >= monstercap) {
        dbg("*** monass: bad mnr\n");
        killand(0);
        return 0;
    }
    int last = -1;
    for (int i = 0; i < count; i++) {
        const int c = newcom(mnr, attnation, 0);
        // A failed creation ends the loop but not the attack: those already made still fight, and
        // the last one stands for them in the scene.
        if (c < 0) break;
        last = c;
    }
    if (last < 0) {
        killand(0);
        return 0;
    }
    land[0].owner = land[0].fortowner = static_cast<int16_t>(vnat);
    const int lu = com[last].unr;
    // At sea an attacker that is not aquatic cannot fight. No report or battle follows, but the
    // clean-up below still runs.
    if (!issea(lnr) || unitaquatic(lu)) {
        char where[SCENETEXTLEN];
        tavernscene(last, cnr, scene, where, sizeof where);
        const char *vname = com[cnr].name;
        const char *tname = monster[mnr].name;
        char t[1200];
        if (text && text[0])
            std::snprintf(t, sizeof t, "%s The incident happened %s", text, where);
        else if (count == 1 && isunique(mnr))
            std::snprintf(t, sizeof t, "%s was suddenly attacked by the %s. The attacked happened %s", vname, tname,
                          where);
        else if (count == 1)
            std::snprintf(t, sizeof t, "%s was suddenly attacked by a %s. The attacked happened %s", vname, tname,
                          where);
        else
            std::snprintf(t, sizeof t, "%s was suddenly attacked by %d %s. The attacked happened %s", vname, count,
                          pluralname_buf(tname, count), where);
        // The seed is not known yet, so 0 holds its place until the battle has returned one.
        const int mv = report(vnat, t, 0, lnr);
        int ma = -1;
        // Attackers of nations 0 to 4 get no report, and ma stays -1.
        if (attnation >= 5) {
            std::snprintf(t, sizeof t, "%s was attacked by a %s. The attacked happened %s", vname, tname, where);
            ma = report(attnation, t, 0, lnr);
        }
        movetoland(cnr, lnr, 0, 1);
        encmount_split(0);
        savecomstats(cnr);
        // Reset before the battle so that a find from an earlier one is not credited to this
        // fight.
        batfinder = -1;
        const int seed = host_battle(0, batparam, 0, lnr);
        setbatmapenc("");
        batmapencflags = 0;
        scenetext[0] = 0;
        // The preparations are undone in reverse: stats restored, mounts rejoined, then the victim
        // moved home.
        restorecomstats();
        encmount_rejoin(0);
        movetoland(cnr, 0, lnr, 2);
        for (int m : {mv, ma})
            if (m >= 0) msg[m].ref[0] = seed;
        // Whoever found something decides which report is extended, the victim's or the
        // attacker's.
        if (batfinder == vnat && batfinder >= 0)
            append(mv, "\n\nAfter the attack was taken care of something interesting was found. %s", batfoundtext);
        if (batfinder == attnation && batfinder >= 0)
            append(ma, "\n\nThe victim carried something of interest. %s", batfoundtext);
    }
    // Unique attackers live on to come again.
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        // This must happen before killand(0) empties the stage, or surviving unique attackers
        // would go with it.
        if (r.hp > 0 && r.lnr == 0 && r.owner == attnation && isunique(r.mnr)) fleeunitandmount(u, PLACE_UNIQUEHOLD);
    }
    killand(0);
    return 0;
}
