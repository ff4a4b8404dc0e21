/*
 * Decides what becomes of a unit whose hit points fell to 0. dyingsequence tries the ways out in a
 * fixed order: another shape, rebirth, a spare life, then, after the death explosions, reforming.
 * Since any step may put the unit back on its feet, the next ones ask again whether it is dead. If
 * nothing saves it, placeofdeath picks where it goes and burydead clears it from the field. The
 * deathstate keeps the square, flags and size from the moment of the blow, because the unit itself
 * may have moved or changed by then. battleshape also serves living units that change shape when
 * wounded.
 */
#include "battle/combat/death.h"

#include <algorithm>
#include <cstdlib>

#include "battle/batsound.h"
#include "world/battle/combatkeys.h"
#include "battle/combat/damage.h"
#include "battle/combat/onhit.h"
#include "battle/combat/swallow.h"
#include "world/battle/battlefield.h"
#include "battle/setup/aftermath.h"
#include "units/batitems.h"
#include "battle/setup/deploy.h"
#include "battle/units/batops.h"
#include "battle/units/battlecreate.h"
#include "units/create.h"
#include "units/remove.h"
#include "world/battle/shape.h"
#include "world/battle/batlog.h"
#include "world/battle/sqflags.h"
#include "units/conditions.h"
#include "units/afflictions.h"
#include "world/host/hostquery.h"
#include "battle/magic/blast.h"
#include "battle/magic/communion.h"
#include "world/magic/enchquery.h"
#include "magic/items/itemuse.h"
#include "units/unitfx.h"
#include "magic/spells/undeadforms.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "scene3d/battlefx/battlespr.h"
#include "scene3d/battlefx/movingspr.h"
#include "world/armies/comlinks.h"
#include "world/armies/squad.h"
#include "world/nations/names.h"
#include "world/nations/nationteams.h"
#include "world/provinces/deadpools.h"
#include "world/provinces/scales.h"
#include "world/tables/worldrecs.h"
#include "world/tables/monster.h"
#include "world/units/affliction.h"
#include "world/units/combatval.h"
#include "world/units/monage.h"
#include "world/units/montype.h"
#include "world/units/batroster.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/unitpred.h"
#include "world/units/unitweapons.h"
#include "world/units/unitindex.h"

shapechgrec shapechg[SHAPECHGMAX];
// Index of the last entry in use, so -1 means the list is empty.
int hshapechg = -1;

namespace {

constexpr bool has(uint64_t word, int bit) { return ((word >> bit) & 1) != 0; }

constexpr int hf_soulslay = 8;
constexpr int mnr_bloodslave = 326;
constexpr int ench_deathharvest = 55;

int64_t ua(int unr, ukey k) { return unitattr(unr, k, 1); }

// Takes -1 for a unit without a commander and does nothing then, so callers need not test. The
// count stops at 100.
void bumpdeaths(int cnr)
{
    if (cnr >= 0 && com[cnr].deaths < 100) com[cnr].deaths++;
}

bool soulslain(const unitrec &u) { return has(u.affl, af_slayedsoul); }

// A revived unit rises somewhere on the field, unless it may not be moved
// by magic, rides in a group, or the Void holds it.
void revivalmove(int unr)
{
    const unitrec &u = unit[unr];
    // A unit that may not be moved keeps its square and has still been revived by the caller.
    if (ua(unr, bk::k(376)) > 0 || u.master != -1 || lacksvoidsanity(unr)) return;
    unsquare(unr);
    const int x = 1 + rndn(battlefield.width - 2);
    const int y = 1 + rndn(battlefield.height - 2);
    deploy_nf(unr, x, y);
}

void itemcheck(int unr)
{
    if (u2c(unr) >= 0) itemusability(unr);
}

// Removes the worn item in the slot for good.
void destroyslotitem(int cnr, int slot)
{
    // A slot of -1, an item effect that was not found, ends here before it can index the slots.
    if (cnr < 0 || slot < 0 || slot >= ITEMSLOTS) return;
    const int inr = com[cnr].itemslot[slot];
    if (inr <= 0) return;
    removeitemflags(cnr, inr);
    com[cnr].itemslot[slot] = 0;
    com[cnr].itemflag[slot] = 0;
}

void deathblast(const deathstate &ds, int dmg, int area, int effect, uint64_t flags, int spr, int nspr, int pen,
                int value)
{
    // Explosions can kill units that explode in turn. Past the depth limit the blast is dropped,
    // which ends such a chain before damage would stop the program.
    if (dmgreclevel >= DMGBLASTLEVEL || !onfield(ds.x, ds.y)) return;
    blastsquare(ds.unr, ds.x, ds.y, 0, dmg, area, effect, flags, 0, spr, nspr, pen, value, 0, 0, 0, 0, 0);
}

void deathweapon(const deathstate &ds, int weapon, int64_t v)
{
    if (dmgreclevel >= DMGBLASTLEVEL || !onfield(ds.x, ds.y)) return;
    // Larger bodies burst harder: size 6 with a value of 3 gives 7. The floor of 1 matters for
    // small ones, as size 1 with a value of 1 would give 0.
    addweaponms(ds.x, ds.y, ds.unr, weapon, 0, 0, static_cast<int>(std::max<int64_t>(ds.size - 2 + v, 1)));
}

void deathcry(const deathstate &ds)
{
    const unitrec &u = unit[ds.unr];
    // Creatures with a morale of 50 or more die without a cry.
    if (monster[u.mnr].mor >= 50) return;
    int s = 0;
    // The sample is picked with rndn, which the damage rolls use too, so adding or dropping a draw
    // here shifts later rolls of the battle.
    if (isfemale(ds.unr))
        s = 80 + rndn(2);
    else if (rndn(100) > 49)
        s = 82;
    else
        s = 33 + rndn(5);
    batsound(s, bv_soundvol(), soundpan(ds.x), 50);
}

void martyrdom(const deathstate &ds)
{
    const unitrec &u = unit[ds.unr];
    if (ua(ds.unr, bk::martyrdom) <= 0 || batland < 0) return;
    // The dying unit is passed over because its hit points are gone. With an owner of -1 the units
    // of both sides qualify.
    for (int i = battlewalknext(-1); i >= 0; i = battlewalknext(i)) {
        unitrec &o = unit[i];
        if (o.hp <= 0 || o.lnr != batland) continue;
        if (u.owner != -1 && o.owner != u.owner) continue;
        int x = -1, y = -1;
        getbatpos(i, &x, &y);
        // The reach is 2 squares in any direction, diagonals included: for a death at 10,10 a
        // sacred unit at 12,8 is stirred and one at 13,10 is not.
        if (x < 0 || std::max(std::abs(x - ds.x), std::abs(y - ds.y)) > 2) continue;
        if (issacred(i)) o.flags2 |= ufbit(uf2_righteouswrath);
    }
}

// Sets off what the dead unit carries, one after another, so several can fire for one death. The
// unit stands in the middle of its own blasts unharmed, since damage returns at once for a unit
// without hit points.
void explosions(const deathstate &ds)
{
    const int unr = ds.unr;
    unitrec &u = unit[unr];
    const char *name = unitname(unr);
    if (has(u.flags2, uf2_innersun)) {
        // Cleared before the blast so that a unit that comes back does not burst from the same
        // spell again.
        u.flags2 &= ~ufbit(uf2_innersun);
        batlog(unr, -1, 3, "%s explodes in an aura of sunlight", name);
        deathblast(ds, 15, 35, 2, 4232, 10183, 9, 1, 0);
    }
    const int c = u2c(unr);
    // At most two exploding items go off. Each is destroyed before the next search, or the search
    // could find the same one twice.
    for (int n = 0; n < 2 && c >= 0; n++) {
        const int64_t v = getitemfx(c, bk::explodeitem, 0);
        // getitemfx leaves the slot it found in itemfxslot, so it is copied at once, before
        // another search can overwrite it.
        const int slot = itemfxslot;
        if (v <= 0 || slot < 0) break;
        batlog(unr, -1, 3, "%s explodes in a ball of fire", name);
        destroyslotitem(c, slot);
        deathblast(ds, 20, static_cast<int>(v), 2, 96, 10133, 5, 1, 0);
    }
    if (int64_t v = ua(unr, bk::deathfire); v > 0) {
        batlog(unr, -1, 3, "%s explodes in a ball of fire", name);
        deathweapon(ds, 762, v);
    }
    if (int64_t v = ua(unr, bk::deathdisease); v > 0) {
        batlog(unr, -1, 3, "%s explodes in a putrid cloud", name);
        deathblast(ds, 1, static_cast<int>(v), 11, 4224, 10222, 5, 5, 5);
    }
    if (int64_t v = ua(unr, bk::deathpoison); v > 0) {
        batlog(unr, -1, 3, "%s explodes in a poisonous cloud", name);
        deathblast(ds, 64, static_cast<int>(v), 145, 0, 10222, 5, 5, 6);
    }
    if (int64_t v = ua(unr, bk::deathparalyze); v > 0) {
        batlog(unr, -1, 3, "%s emits an outworldly shriek", name);
        // The shriek is the one blast here whose penetration grows with the unit's own.
        deathblast(ds, 20, static_cast<int>(v), 66, 4224, 10153, 5, static_cast<int>(ua(unr, ukey::pen)) + 1, 4);
    }
    if (int64_t v = ua(unr, bk::deathshock); v > 0) {
        batlog(unr, -1, 3, "%s explodes in a burst of lightning", name);
        deathweapon(ds, 804, v);
    }
    if (int64_t v = ua(unr, bk::deathslime); v > 0) {
        batlog(unr, -1, 3, "%s explodes in a burst of slime", name);
        deathweapon(ds, 805, v);
    }
    if (int64_t v = ua(unr, bk::deathgrab); v > 0) {
        batlog(unr, -1, 3, "%s explodes in an earth magic discharge", name);
        deathweapon(ds, 806, v);
    }
    if (ua(unr, bk::horrorseeds) > 1) {
        addunitfx(unr, bk::horrorseeds, -1, fx_add);
        newtempunit(308, ds.x, ds.y, 3, -1, TEMP_SUMMONED);
    }
}

bool reforms(const deathstate &ds)
{
    const int unr = ds.unr;
    unitrec &u = unit[unr];
    const int64_t chance = ua(unr, bk::reform);
    // A unit with no chance fails for any draw, yet the draw is still made and must stay for the
    // random sequence to hold.
    if (rndn(100) >= chance) return false;
    // The added fatigue counts against the next time, because dyingsequence lets a unit reform
    // only below 100 fatigue.
    addfatigue(unr, drn(6) + 6, 0);
    u.hp = static_cast<int16_t>(std::clamp(getmaxhp(unr), 1, 32000));
    const int c = u2c(unr);
    if (c >= 0) {
        bumpdeaths(c);
        // The new body comes back without the commander's items, and the death counts on the
        // record.
        loseallitems(c);
    }
    revivalmove(unr);
    return true;
}

void bugreform(const deathstate &ds, int64_t n)
{
    const int unr = ds.unr;
    unitrec &u = unit[unr];
    dbg("bugreform %s perished", unitname(unr));
    addfatigue(unr, drn(6) + 6, 0);
    batlog(ds.attacker, unr, 3, "%s dissolved into a swarm of bugs", unitname(unr));
    // The old type is kept in the bugformer effect further down, so it must be read before the
    // type is overwritten.
    const int old = u.mnr;
    u.mnr = static_cast<int16_t>(batland >= 0 && issea(batland) ? 3012 : 3007);
    // Read after the type has changed, so that the life is that of the bug form.
    u.hp = static_cast<int16_t>(std::clamp(getmaxhp(unr), 1, 32000));
    const int c = u2c(unr);
    if (c >= 0) loseallitems(c);
    setunitfx(unr, bk::bugformer, old);
    u.affl |= afflmask(af_feebleminded);
    unsquare(unr);
    // The swarm gathers within a square of the death and is then drawn 2 squares towards its own
    // side. For the left player a death at column 20 gives columns 17 to 19.
    int x = ds.x - 1 + rndn(3);
    int y = ds.y - 1 + rndn(3);
    if (u.owner == leftplayer)
        x -= 2;
    else if (u.owner == rightplayer)
        x += 2;
    deploy_nf(unr, x, y);
    newsquadunits(-9, u.owner, static_cast<int>(n), batland, -1, x, y);
    dbg("bugreformed to %s, %d hp", unitname(unr), u.hp);
}

// Returns true when the unit came back as a soul and the dying is over.
bool placeofdeath(const deathstate &ds, int *place)
{
    const int unr = ds.unr;
    unitrec &u = unit[unr];
    const uint64_t fa = getunitflags(unr);
    const uint64_t fb = getunitflags2(unr);
    // Places are negative numbers, and 0 leaves the unit where it fell. The tests run from weak to
    // strong and the last match wins: an immortal that is also a guru in its own dominion gets
    // -17, not -6.
    int f = 0;
    if (has(fa, uf1_simulacrum)) f = -18;
    if (canreform(unr, nullptr, nullptr) > 0) {
        dbg("immortal %s died, but might come back", unitname(unr));
        f = -6;
    }
    // The returns by twiceborn and rebirth need a living body with its soul: not undead, inanimate
    // or a plant.
    const bool fleshly = !soulslain(u) && !isinanimate(unr) && !isundead(unr) && ua(unr, bk::plant) <= 0;
    if (has(fb, uf2_twiceborn) && fleshly) f = -21;
    if (has(fb, uf2_rebirth) && fleshly) f = -18;

    if (!(monster[u.mnr].flags & mf_undead) && has(fa, 21)) {
        const int c = u2c(unr);
        const int nt = c >= 0 ? deathreturn(unr) : soult(unr);
        if (nt > 0 && nt < monstercap) {
            u.mnr = static_cast<int16_t>(nt);
            u.fatigue = 0;
            // The overkill carries over to the soul: a form with 10 hit points rising from a unit
            // at -4 starts with 6. The clamp keeps at least 1, so the unit counts as alive.
            u.hp = static_cast<int16_t>(std::clamp(monster[nt].hp + u.hp, 1, 32000));
            fullammo(unr);
            u.affl &= ~(afflmask(2) | afflmask(3) | afflmask(af_blind));
            u.flags &= ~(ufbit(uf1_blessed) | ufbit(uf1_lucky));
            u.poison = 0;
            if (c >= 0) {
                // Commanders pay for the return: the mind is lost for certain, speech and sanity
                // by chance.
                u.affl |= afflmask(af_feebleminded);
                if (rndn(100) < 75) u.affl |= afflmask(af_mute);
                if (rndn(100) < 50) u.affl |= afflmask(af_dementia);
            }
            // place is left unset on this way out, and the caller returns before reading it.
            return true;
        }
    }
    if (u.lnr > 0 && ua(unr, bk::mummify) > 0 && !soulslain(u)) {
        dbg("Mummify %s", unitname(unr));
        // Only a commander is mummified; others keep the place found so far.
        if (u2c(unr) >= 0) f = -16;
    }
    if (ua(unr, bk::guru) > 0 && u.lnr >= 0 && fd(u.owner, u.lnr) > 0 && !soulslain(u)) {
        dbg("guru %s died in own dominion", monster[u.mnr].name);
        f = -17;
    }
    *place = f;
    return false;
}

void laycorpse(int x, int y, int size)
{
    if (!onfield(x, y)) return;
    int16_t *t = battlefield.corpse[x][y];
    battlefield.corpsecol[x] = 1;
    // The size is paid off 3 at a time, one corpse for each payment, so size 3 leaves one corpse
    // and size 4 leaves two.
    int z = size;
    for (int i = 0; i < BFCORPSES && z > 0; i++) {
        if (t[i] < 1) {
            t[i] = 3750;
            z -= 3;
            if (i + 1 < BFCORPSES) t[i + 1] = 0;
        }
    }
    // Reached with something left when the empty entries ran out. Older corpses are then made
    // fresh again, and once all are fresh the rest is dropped.
    for (int i = 0; i < BFCORPSES && z > 0; i++) {
        if (t[i] < 3750) {
            t[i] = 3750;
            z -= 3;
        }
    }
}

// The dead unit leaves the field and the battle's books.
void burydead(const deathstate &ds, int place)
{
    const int unr = ds.unr;
    unitrec &u = unit[unr];
    u.falsedamage = 0;
    dropsquadcache(u.squad);
    const uint64_t mf = monster[u.mnr].flags;
    if (!(mf & (mf_undead | mf_ethereal | mf_inanimate | 0x4 | 0x100)) && batland >= 0) addbattledead(batland);
    // Units in a temporary shape and those of type 326 do not enter the count of losses.
    if (u.tmpshape != 1 && u.mnr != mnr_bloodslave) {
        if (u.owner == leftplayer)
            leftdead++;
        else if (u.owner == rightplayer)
            rightdead++;
    }
    if (batland >= 0 && u.lnr == batland) {
        if (u.squad >= 0) {
            const int key = u.squad;
            // Each living squad mate takes 100 morale trouble. This needs the dead unit's squad
            // number, which is why it is cleared further down and not at the start.
            for (int i = squadwalknext(key, -1); i >= 0; i = squadwalknext(key, i)) {
                unitrec &o = unit[i];
                if (i == unr || o.hp <= 0 || o.squad != u.squad) continue;
                o.moraleproblems = static_cast<int16_t>(std::min(o.moraleproblems + 100, 25000));
            }
        }
        if (!clearingobjects) laycorpse(ds.x, ds.y, ds.size);
        // A unit that blocked its square frees it by dying, or the square would stay closed with
        // nothing in it.
        if (unitattr_nofx(unr, bk::blocksquare, 1) > 0 && onfield(ds.x, ds.y)) {
            dbg2("remove blocksquare %s %d,%d", unitname(unr), ds.x, ds.y);
            clearsqflags(ds.x, ds.y, SQF_BLOCKED);
        }
        dbg2("remove dead %s from bg (%d,%d)", unitname(unr), ds.x, ds.y);
        if (clearingobjects)
            unsquare(unr);
        else if (u.batx >= 0)
            unsquare2(unr);
        // From here on the square is known only from ds, which the steps below use.
        u.batx = u.baty = -1;
        vfx_unlink(unr);
        const int e = findench(ench_deathharvest, -1, -1);
        if (e >= 0 && !isundead(unr) && !isinanimate(unr) && ds.r < 900) {
            const int en = ench[e].castnation;
            if (fd(en, batland) > 0 && sameteam(en, leftplayer))
                newtempunit(313, ds.x, ds.y, leftplayer, -1, TEMP_SUMMONED);
            else if (sameteam(en, rightplayer))
                newtempunit(313, ds.x, ds.y, rightplayer, -1, TEMP_SUMMONED);
        }
    }
    clearbateffects(unr);
    u.squad = -1;
    const int c = u2c(unr);
    if (c >= 0) {
        bumpdeaths(c);
        loseallitems(c);
        lostcommunion(unr);
        // The squads the commander led are unlinked and comsquadschanged is called after the last
        // one, when the list is complete.
        com[c].hostorder = 0;
        for (int &s : com[c].squad) s = -1;
        comsquadschanged();
        if (has(u.flags2, uf2_god)) {
            dbg("  %s is a god", unitname(unr));
            // Gods and heroes go to -7 whatever placeofdeath chose.
            place = -7;
        } else if (com[c].heroability != 0) {
            dbg("  %s is a hero", unitname(unr));
            place = -7;
        }
    }
    if (place < 0) {
        // unitplaced is told after the new place has been written, so that it sees the final one.
        u.lnr = static_cast<int16_t>(place);
        unitplaced(unr);
    }
}

}  // namespace

// Turns the unit into type d, or for a negative d into a random monster with that montag. False
// means the unit was left untouched, and a dying unit then goes on dying.
bool battleshape(int unr, int d, bool agecarry, int carry, bool fromdeath)
{
    unitrec &u = unit[unr];
    if (d < 0) {
        const int m = randmonster(0, bk::montag, -d, -d);
        if (m <= 0) {
            // A tag that names no monster leaves the unit as it is.
            dbg("*** No monster with montag %d", d);
            return false;
        }
        d = m;
    }
    if (d <= 0 || d >= monstercap) return false;
    // Asked while the unit still has its old type. burydead reads the mark and leaves such a unit
    // out of the losses.
    if (unitattr(unr, bk::secondtmpshape, 0) != 0 && !has(u.flags2, uf2_god)) u.tmpshape = 1;
    // Must be measured before the type changes, since the wound is worked out against it.
    const int oldmax = getmaxhp(unr);
    u.mnr = static_cast<int16_t>(d);
    if (agecarry) {
        const int s = startage(d, 0);
        // The years above or below the normal start age are carried over, but at most a third
        // below. With a start age of 30 and a carry of -15 the unit becomes 20.
        u.age = static_cast<int16_t>(s + std::max(carry, -s / 3));
    }
    const int newmax = getmaxhp(unr);
    // A living unit keeps the size of its wound: 8 of 12 becomes 16 of 20. A dying one has the
    // overkill taken from the new life: -5 becomes 15 of 20. The clamp leaves at least 1.
    const int hp = fromdeath ? newmax + u.hp : newmax + (u.hp - oldmax);
    u.hp = static_cast<int16_t>(std::clamp(hp, 1, 32000));
    if (ua(unr, bk::cleanshape) > 0) {
        u.hp = static_cast<int16_t>(std::clamp(getmaxhp(unr), 1, 32000));
        healafflictions_n(unr, 10);
        u.fatigue = 0;
        u.poison = 0;
    }
    if (int64_t p = ua(unr, bk::xploss); p > 0)
        u.xp = static_cast<int16_t>(std::max<int64_t>(u.xp - u.xp * p / 100, 0));
    fullammo(unr);
    itemcheck(unr);
    enforceben(unr);
    dropsquadcache(u.squad);
    return true;
}

int dyingsequence(const deathstate &ds)
{
    const int unr = ds.unr;
    unitrec &u = unit[unr];
    const int r = static_cast<int>(std::min<int64_t>(ds.r, 2000000000));
    const bool slaying = ds.r >= 9000;
    const bool held = u.batx == -2;
    // Asked anew at each step, because the step before may have revived the unit.
    auto dead = [&] { return u.hp <= 0; };

    dropsquadcache(u.squad);

    if (!slaying) {
        const int s = static_cast<int>(unitattr(unr, bk::shapechange, 0));
        const int old = u.mnr;
        // The other shape must be tougher and able to bear the overkill: at -12 a form with 25 hit
        // points will do, one with 12 will not. shapechange stands last, so it runs only when the
        // rest holds.
        if (s > 0 && s < monstercap && monster[s].hp > monster[old].hp && std::abs(u.hp) < monster[s].hp &&
            shapechange(unr)) {
            // When the list is full the change still happens and simply goes unrecorded.
            if (hshapechg < SHAPECHGMAX - 1) shapechg[++hshapechg] = {unr, old};
            fullammo(unr);
            itemcheck(unr);
            return r;
        }
        const int second = static_cast<int>(unitattr(unr, bk::secondshape, 0));
        const int secondtmp = static_cast<int>(unitattr(unr, bk::secondtmpshape, 0));
        if (second != 0 || secondtmp != 0) {
            const int64_t c = unitattr(unr, bk::shapechance, 0);
            // A chance of 0 or more succeeds without a draw. A negative one lowers the odds: -30
            // needs a draw of 70 or less.
            if (c >= 0 || rndn(100) <= 100 + c) {
                // The lasting second shape goes before the temporary one, and only the temporary
                // one carries the age over.
                const bool ok = second != 0 ? battleshape(unr, second, false, 0, true)
                                            : battleshape(unr, secondtmp, true, u.age - startage(u.mnr, 0), true);
                if (ok) return r;
            }
        }
        deathcry(ds);
    }

    martyrdom(ds);
    // Set before the ways back are tried. It shuts out the phoenix, reforming and the bug swarm,
    // while the extra life and the soul scar below do not ask about it.
    if (has(ds.flags, hf_soulslay)) u.affl |= afflmask(af_slayedsoul);

    if (!slaying && dead() && has(ds.flags2, uf2_phoenixpyre) && u.lnr == batland && onfield(ds.x, ds.y)) {
        dbg("phoenixpyre %s, unr %d", unitname(unr), unr);
        // Cleared before the fire breaks out and given back only if the unit rises. The fire comes
        // even when the unit is too tired or soulless to return.
        u.flags2 &= ~ufbit(uf2_phoenixpyre);
        if (dmgreclevel < DMGBLASTLEVEL) addweaponms(ds.x, ds.y, unr, 762, 0, 0, 50);
        if (u.fatigue < 100 && !soulslain(u)) {
            u.flags2 |= ufbit(uf2_phoenixpyre);
            // The cost is at least 30 fatigue before any change made by addfatigue, so repeated
            // rebirths soon reach the limit of 100.
            addfatigue(unr, drn(20) + 30, 0);
            u.hp = static_cast<int16_t>(std::clamp(getmaxhp(unr), 1, 32000));
            revivalmove(unr);
        }
    }

    if (!slaying && dead()) {
        const int c = u2c(unr);
        const int64_t life = c >= 0 ? getitemfx(c, bk::extralife, 0) : 0;
        // Without a commander no search was made and the slot may be an old one, but life is 0
        // then and it is not used.
        const int slot = itemfxslot;
        if (life > 0 && slot >= 0) {
            batlog(unr, -1, 3, "%s died and lives again", unitname(unr));
            dbg("Crystal Heart com %d pos %d", c, slot);
            destroyslotitem(c, slot);
            u.hp = static_cast<int16_t>(std::clamp(getmaxhp(unr), 1, 32000));
            u.fatigue = 0;
            bumpdeaths(c);
        } else if ((ds.r < 900 || has(ds.flags, hf_soulslay)) && getunitfx(unr, bk::soulscars) > 0) {
            batlog(unr, -1, 3, "%s died and lives again (1 soul scar extinguished)", unitname(unr));
            u.hp = static_cast<int16_t>(std::clamp(getmaxhp(unr), 1, 32000));
            u.fatigue = 0;
            setunitfx(unr, bk::soulscars, getunitfx(unr, bk::soulscars) - 1);
            decayconditions(unr);
            bumpdeaths(c);
        }
    }

    // The order matters: a unit saved by pyre, item or scar does not explode, while one that
    // reforms has already exploded and released what it had swallowed.
    if (!slaying && dead() && !held) explosions(ds);
    if (!slaying && dead()) releaseswallowed(unr);
    if (!slaying && dead() && u.fatigue < 100 && !soulslain(u) && !held) reforms(ds);
    if (!slaying && dead() && !soulslain(u) && !held) {
        if (int64_t n = ua(unr, bk::bugreform); n > 0) bugreform(ds, n);
    }

    // A revived unit whose last head is gone cannot live on, so it is put back to 0 and the burial
    // follows.
    if (!dead() && has(u.affl, af_losthead) && nbrheads(unr) < 1 && u.lnr >= 0 && !inanimatemindless(unr)) u.hp = 0;

    if (dead() && u.master != -1) {
        const bool corider = has(u.flags2, uf2_rider) && u.master != -2;
        // The death of a secondary rider leaves the group together. Any other member's death
        // splits it, and bit 3 of extra spares the rest the fall.
        if (!corider) {
            dbg("important rider/mount died (%s)", unitname(unr));
            separated(unr, (ds.extra & 0x8) ? 0 : 1);
        } else {
            dbg("secondary corider died (%s)", unitname(unr));
        }
    }

    int place = 0;
    // A slaying blow skips this and leaves place at 0, so no special return is granted, though
    // burydead may still send a god or hero to -7.
    if (ds.r < 9000 && dead()) {
        if (placeofdeath(ds, &place)) return r;
    }
    if (!dead()) return r;
    burydead(ds, place);
    return r;
}
