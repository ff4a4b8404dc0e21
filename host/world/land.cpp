// Thrones sensed by living gods, the land turned by death and growth, and
// units promoted when their experience is enough.
#include "host/world/land.h"

#include <algorithm>

#include "scene3d/progress.h"
#include "host/phases/phases.h"
#include "units/heroes.h"
#include "battle/units/monchange.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/messages/newmsg.h"
#include "world/nations/disciple.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/provinces/scales.h"
#include "world/provinces/sitelookup.h"
#include "world/provinces/sites.h"
#include "world/provinces/terrain.h"
#include "world/tables/monster.h"
#include "world/tables/plural.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

namespace {

constexpr ukey K(int k) { return static_cast<ukey>(k); }
constexpr nkey N(int k) { return static_cast<nkey>(k); }

constexpr ukey uk_promoxp = K(1145);
constexpr ukey uk_labpromoxp = K(1146);
constexpr ukey uk_promoto = K(1147);
constexpr ukey uk_promoxploss = K(1148);
constexpr ukey uk_altshape = K(193);
constexpr nkey sk_swamppush = N(500), sk_wastepush = N(501), sk_growpush = N(502);
constexpr int bit_warm = 62, bit_cold = 61;
constexpr int FIRSTNATION = 5;

// The reference goes straight into landmap, so set and clear change the province itself and not a
// copy.
uint64_t &terr(int lnr) { return landmap[lnr].terrain; }
bool has(int lnr, int bit) { return (terr(lnr) & tmask(bit)) != 0; }
void set(int lnr, int bit) { terr(lnr) |= tmask(bit); }
void clear(int lnr, int bit) { terr(lnr) &= ~tmask(bit); }

// The bits that make a province more than plain land.
constexpr uint64_t notplain = tmask(tb_sea) | tmask(tb_highlands) | tmask(tb_swamp) | tmask(tb_waste) |
                              tmask(tb_forest) | tmask(tb_farm) | tmask(tb_cave) | tmask(tb_infernal);

// The slot of the province's first throne, -1 none. Thrones of ascension
// are the sites of rarity 11..13 (the game data keeps their search level at
// 0); a site searched for above level 10 counts as one too.
int throneslot(int lnr)
{
    // The first matching slot answers, so a province with two thrones is known by the lower slot
    // alone.
    for (int i = 0; i < LANDSITES; i++) {
        const int s = land[lnr].sites[i];
        if (s > 0 && s < MAXSITES && (site[s].rarity > 10 || site[s].level > 10)) return i;
    }
    return -1;
}

int sitesum(int lnr, nkey k) { return gf2(lnr, k, 1, 1, 0, 0); }

// The land dies: farms go first, then forests, then the sites' push.
void wither(int lnr, int c, int w)
{
    // The branches exclude each other, so one call takes one step: a province with both farm and
    // forest loses its farm now and its forest only when the counter runs out again.
    const bool sea = has(lnr, tb_sea);
    if (has(lnr, tb_farm)) {
        dbg("changeterr: kill farm %d\n", lnr);
        clear(lnr, tb_farm);
    } else if (has(lnr, tb_forest)) {
        dbg("changeterr: kill forest %d\n", lnr);
        clear(lnr, tb_forest);
        // A lost forest can leave a swamp, but only on land whose own cold scale is exactly 0,
        // when the roll is below 40.
        if (land[lnr].scale[sc_cold] == 0 && rndn(100) < 40 && !sea) set(lnr, tb_swamp);
    } else if (c >= 1 && !sea) {
        dbg("changeterr: make swamp %d\n", lnr);
        set(lnr, tb_swamp);
        // Swamp and waste replace each other, here and in the next branch, so a province is not
        // left with both bits.
        for (int b : {tb_forest, tb_farm, tb_waste}) clear(lnr, b);
    } else if (w > 0 && !sea) {
        dbg("changeterr: make waste %d\n", lnr);
        set(lnr, tb_waste);
        for (int b : {tb_forest, tb_farm, tb_swamp}) clear(lnr, b);
    } else if (!(terr(lnr) & notplain)) {
        // Reached only without a bit of notplain. Land that is already waste or swamp therefore
        // stays as it is when no site pushes it.
        dbg("changeterr: kill plain %d\n", lnr);
        set(lnr, tb_waste);
    }
}

// The land grows: kelp under the sea, forests over old farms in a land of
// strong growth, and plains turning to forest or farmland.
void grow(int lnr, int s3, int g)
{
    if (has(lnr, tb_sea)) {
        // Under the sea the forest bit stands for kelp, and deep sea does not get it.
        if (!has(lnr, tb_deepsea) && rndn(100) < 50) {
            dbg("changeterr: grow kelp forest %d\n", lnr);
            set(lnr, tb_forest);
        }
    } else if (terr(lnr) & notplain) {
        // Among provinces that are not plain, only farms change, and only at a death scale of -5
        // or lower.
        if (has(lnr, tb_farm) && s3 < -4 && rndn(100) < 50) {
            clear(lnr, tb_farm);
            set(lnr, tb_forest);
        }
    } else {
        dbg("changeterr: grow plain %d\n", lnr);
        // A turmoil scale of -3 gives farmland when the roll is 3 or less and g is not above 0.
        // Any growth push from the sites makes it forest whatever the roll.
        if (-land[lnr].scale[sc_turmoil] < rndn(10) || g > 0)
            set(lnr, tb_forest);
        else
            set(lnr, tb_farm);
    }
}

// The month's promotions of one nation, summed up for a single message. In lnr and mnr, -1 means
// either nothing yet or several different ones; count tells the two apart.
struct promoted {
    int count, lnr, mnr;
};

// One promotion of the unit, with the experience it costs.
void promoteunit(int u, int x)
{
    // A type that names no target is promoted to the next type number.
    int to = static_cast<int>(unitattr(u, uk_promoto, 1));
    if (to == 0) to = unit[u].mnr + 1;
    const int loss = static_cast<int>(unitattr(u, uk_promoxploss, 1));
    if (loss > 0) {
        // The loss is a percentage of x, the experience the unit had when it was tested. With x 60
        // and a loss of 50 the unit keeps 30; the result does not go below 0.
        const int xp = unit[u].xp - x * loss / 100;
        unit[u].xp = static_cast<int16_t>(std::max(0, xp));
    }
    promote(u, to);
}

void tellpromotions(int n, const promoted &p)
{
    char plural[PLURALLEN];
    const char *name = p.mnr >= 0 ? monster[p.mnr].name : "";
    // Only this case needs a singular form: a province or type is marked as mixed by a second
    // promotion, so the other counts are at least 2.
    if (p.lnr >= 0 && p.mnr >= 0) {
        if (p.count == 1)
            t2msg(newmsg(-1, n, 1, p.lnr), "A %s was promoted in %s.", name, land[p.lnr].name);
        else
            t2msg(newmsg(-1, n, 1, p.lnr), "%d %s were promoted in %s.", p.count, pluralname(p.count, name, plural),
                  land[p.lnr].name);
    } else if (p.mnr >= 0) {
        t2msg(newmsg(-1, n, 0, 0), "%d %s were promoted in various provinces.", p.count,
              pluralname(p.count, name, plural));
    } else if (p.lnr >= 0) {
        t2msg(newmsg(-1, n, 1, p.lnr), "%d units were promoted in %s.", p.count, land[p.lnr].name);
    } else {
        t2msg(newmsg(-1, n, 0, 0), "%d units were promoted in various provinces.", p.count);
    }
}

}  // namespace

void sensethrones()
{
    dbg("  sensethrones\n");
    for (int n = FIRSTNATION; n < MAXNATIONS; n++) {
        if (kingdom[n].controller == 0 || isdisciple(n) || dominion[n].dint != 0) continue;
        showprogress("");
        int found = 0, last = -1;
        for (int l = 1; l <= highestland && l < MAXLAND; l++) {
            const int slot = throneslot(l);
            // The siteknown mark is what keeps a throne from being announced to the same nation
            // twice; found counts only those marked in this pass.
            if (slot < 0 || land[l].siteknown[n][slot]) continue;
            land[l].siteknown[n][slot] = 1;
            found++;
            last = l;
        }
        if (found > 0)
            t2msg(newmsg(-1, n, 1, last), "%s has sensed the location of %d previously undiscovered thrones.",
                  nationtitle(n, 0, 0), found);
    }
}

// Moves the counter by scales, dominion and sites, and changes the terrain when it passes either
// end. The warm and cold bits are set afresh from the scales on each call.
void changeterr(int lnr)
{
    int n = terrchange(lnr);
    const int s3 = land[lnr].scale[sc_death], d = land[lnr].domstr;
    const int c = sitesum(lnr, sk_swamppush), w = sitesum(lnr, sk_wastepush), g = sitesum(lnr, sk_growpush);
    // At a death scale of 4 the roll must be below 3, at 5 below 4. The next line mirrors this for
    // growth.
    if (s3 > 3 && rndn(6) < s3 - 1) n -= 10;
    if (s3 < -3 && rndn(6) < -s3 - 1) n += 10;
    // Sites push in proportion to dominion strength: strength 5 with g 2, c 1 and w 0 adds 5.
    n += d * (g - w - c);
    const bool rock = has(lnr, tb_cave) || has(lnr, tb_highlands);
    if (n < -99) {
        // The counter starts over even where rock forbids the change. A counter of -95 that loses
        // 10 comes to -105, and is stored as 0.
        n = 0;
        if (!rock) wither(lnr, c, w);
    }
    if (n >= 100) {
        n = 0;
        if (!rock && !has(lnr, tb_forest)) grow(lnr, s3, g);
    }
    terrchange(lnr) = static_cast<int16_t>(std::min(n, 100));
    // The cached scales must go before landscale is asked, as the terrain may just have changed.
    clearscalecache(lnr);
    const int heat = landscale(lnr, sc_cold, 0);
    // From -2 to 1 neither branch runs, so the province keeps the bits it had.
    if (heat > 1) {
        set(lnr, bit_warm);
        clear(lnr, bit_cold);
    } else if (heat < -2) {
        clear(lnr, bit_warm);
        set(lnr, bit_cold);
    }
}

void changeterrains()
{
    dbg2("host: changeterrains\n");
    for (int l = 1; l <= highestland && l < MAXLAND; l++) changeterr(l);
    clearallscales();
}

void host_promotions()
{
    dbg2("host: promotions\n");
    static promoted seen[MAXNATIONS];
    // The array is static and holds last call's sums until it is reset here.
    for (promoted &p : seen) p = {0, -1, -1};
    const int top = std::min(highestunit, MAXUNITS - 1);
    for (int u = 0; u <= top; u++) {
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.owner < 0 || r.owner >= MAXNATIONS || r.lnr < 0) continue;
        // Copies are taken first because r refers to the live record, which promoteunit changes.
        // The message needs the type from before, and both tests below compare the same x.
        const int t = r.mnr, x = r.xp, owner = r.owner, lnr = r.lnr;
        bool done = false;
        const int need = static_cast<int>(unitattr(u, uk_promoxp, 1));
        if (need >= 1 && x >= need) {
            promoteunit(u, x);
            done = true;
        }
        const int labneed = static_cast<int>(unitattr(u, uk_labpromoxp, 1));
        if (labneed > 0 && x >= labneed && lnr < MAXLAND && land[lnr].lab > 0 && land[lnr].fortowner == owner) {
            promoteunit(u, x);
            done = true;
        }
        if (!done) continue;
        promoted &p = seen[owner];
        if (p.count == 0) {
            p.lnr = lnr;
            p.mnr = t;
        } else {
            // Once -1, the field stays so, since lnr is not negative here. The type below works
            // alike.
            if (p.lnr != lnr) p.lnr = -1;
            if (p.mnr != t) p.mnr = -1;
        }
        // Counts units, not promotions: one that meets both needs adds 1.
        p.count++;
    }
    for (int n = FIRSTNATION; n < MAXNATIONS; n++)
        if (seen[n].count > 0) tellpromotions(n, seen[n]);
}

void weakershapes()
{
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        // Commanders are passed over; only troops change shape.
        if (r.hp <= 0 || r.cnr >= 0) continue;
        const int alt = static_cast<int>(unitattr(u, uk_altshape, 1));
        if (alt <= 0 || alt >= monstercap || monster[alt].hp >= monster[r.mnr].hp) continue;
        setunitmonster(u, alt, 1);
    }
}

int sitevisits(int lnr, int slot)
{
    fatalif(lnr < 0 || lnr >= MAXLAND || slot < 0 || slot >= LANDSITES, "sitevisits: bad slot");
    // Read as unsigned, so that shifting the upper half down brings in no sign bits. Slot 5 is the
    // upper half of lint[2].
    const uint32_t v = static_cast<uint32_t>(land[lnr].lint[slot / 2]);
    return static_cast<int>(slot % 2 ? v >> 16 : v & 0xffff);
}

void addsitevisit(int lnr, int slot)
{
    const int n = sitevisits(lnr, slot);
    // One more would no longer fit in 16 bits and would spill from a lower half into its
    // neighbour.
    if (n >= 0xffff) return;
    uint32_t v = static_cast<uint32_t>(land[lnr].lint[slot / 2]);
    const int shift = slot % 2 ? 16 : 0;
    // Only this slot's half is replaced: for slot 5, 0x0003002A becomes 0x0004002A.
    v = (v & ~(uint32_t{0xffff} << shift)) | (static_cast<uint32_t>(n + 1) << shift);
    land[lnr].lint[slot / 2] = static_cast<int32_t>(v);
}
