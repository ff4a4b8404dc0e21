// Unit predicates that read the unit's surroundings: water and land, storms
// and darkness, the dominion, blessings, commanders' items and enchantments.
#include "tests/world/fixture_preds.h"
#include "magic/items/ench.h"
#include "world/nations/bless.h"
#include "world/tables/armor.h"
#include "world/units/unitarmor.h"
#include "world/units/unitattr.h"
#include "world/units/unitweapons.h"
#include "world/tables/weapon.h"
#include "world/units/unitflags.h"
#include "world/units/unitpred.h"
#include "world/units/unitstate.h"

namespace pfx {
namespace {

constexpr uint64_t b(int n) { return uint64_t{1} << n; }

class UnitSense : public PredFixture {};

// Blessing row `row` costs one point of the first path and is the last row.
void oneblessing(int row)
{
    // Wipes the row, so the flag words and effects of a blessing must be filled in after this
    // call. The end mark then overwrites the next row of the shared table, which is why the tests
    // that use this rebuild the table when they finish.
    bless[row] = blessrec{};
    bless[row].path0 = 0;
    bless[row].cost0 = 1;
    bless[row + 1].path0 = BLESSEND;
}

TEST_F(UnitSense, BlessingsReachBlessedUnitsThroughTheFlagWords)
{
    const int row = 3;
    oneblessing(row);
    bless[row].word1 = b(19);
    bless[row].word2 = b(42);
    dominion[nat_a].prison = 0;
    dominion[nat_a].nbless = 1;
    dominion[nat_a].blesses[0] = row;
    int plain = mkunit(0, mon_man);
    int blessed = mkunit(1, mon_man);
    // Both units belong to a nation with the blessing, but only the one with the blessed bit gets
    // its flags.
    unit[blessed].flags = b(0);
    EXPECT_EQ(getunitflags(plain), 0u);
    EXPECT_EQ(getunitflags(blessed), b(0) | b(19));
    EXPECT_EQ(getunitflags2(blessed), b(42));
    // The raw getters return the stored words alone, without what blessings add. Code that saves
    // or changes a unit's own flags needs these, or borrowed bits would become permanent.
    EXPECT_EQ(getunitflags_raw(blessed), b(0));
    EXPECT_EQ(getunitflags2_raw(blessed), 0u);
    // The blessing table outlives the test, so it is restored here. Failed EXPECT checks do not
    // leave the function, so this part is still reached after one.
    dominion[nat_a].nbless = 0;
    resetblesses();
    countbless();
}

// A nation's units get the blessings of their team leader's pretender: the
// flag words and the attributes, battle keys and plain keys alike. A leader
// with no blessing, or one that is no playable nation, gives nothing.
TEST_F(UnitSense, BlessingsComeFromTheTeamLeader)
{
    const int row = 3;
    oneblessing(row);
    bless[row].word1 = b(19);
    // Each fx entry is a pair of attribute key and value, and both attributes must arrive with
    // exactly these values.
    bless[row].fx[0][0] = keynr(ukey::morale);
    bless[row].fx[0][1] = 3;
    bless[row].fx[1][0] = keynr(ukey::fireres);
    bless[row].fx[1][1] = 5;
    struct leadcase {
        const char *what;
        int leader;      // team leader of nat_b
        int leadbless;   // blessings the leader's pretender took
        bool gets;
    } cases[] = {
        {"own leader with a blessing", nat_b, 1, true},
        {"another playable leader with a blessing", nat_a, 1, true},
        {"a leader without blessings", nat_a, 0, false},
        {"a leader that is no playable nation", 2, 1, false},
    };
    for (const leadcase &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh world. The blessing row was written once before the loop,
        // so SetUp must not touch that table.
        SetUp();
        kingdom[nat_b].nationnr = static_cast<int16_t>(c.leader);
        for (int n : {nat_a, nat_b, 2}) {
            dominion[n].prison = 0;
            // Only the leader gets any blessings and the other nations get 0, so a gain can have
            // come only through nationnr. The last case gives nation 2 a blessing too, to show
            // that it is refused for being unplayable and not for lack of one.
            dominion[n].nbless = n == c.leader ? c.leadbless : 0;
            dominion[n].blesses[0] = row;
        }
        const int u = mkunit(0, mon_man, prov_land, nat_b);
        unit[u].flags = b(0);  // blessed
        EXPECT_EQ(getunitflags(u), b(0) | (c.gets ? b(19) : 0));
        EXPECT_EQ(unitattr(u, ukey::morale, 1), c.gets ? 3 : 0);
        EXPECT_EQ(unitattr(u, ukey::fireres, 1), c.gets ? 5 : 0);
    }
    for (int n : {nat_a, nat_b, 2}) dominion[n].nbless = 0;
    kingdom[nat_b].nationnr = static_cast<int16_t>(nat_b);
    resetblesses();
    countbless();
}

TEST_F(UnitSense, StormsGroundFlyersWithoutStormPower)
{
    monster[mon_man].flags |= mf_flying;
    int bird = mkunit(0, mon_man);
    int rock = mkunit(1, mon_statue);
    // A negative answer would mean that no storm was placed, and then the checks below would prove
    // nothing, so the test ends here.
    ASSERT_GE(newench(1, prov_land, -1, 10), 0);  // a storm over the province
    EXPECT_EQ(canfly(bird, 0), 0);
    setmonattr(mon_man, ukey::stormpower, 1);
    EXPECT_EQ(canfly(bird, 0), 1);
    // Storm power lends no wings.
    setmonattr(mon_statue, ukey::stormpower, 1);
    EXPECT_EQ(canfly(rock, 0), 0);
    // Storm power is removed first, so the last check rests on storm immunity alone.
    delmonattr(mon_man, ukey::stormpower);
    setmonattr(mon_man, ukey::stormimmune, 1);
    EXPECT_EQ(canfly(bird, 0), 1);
}

// unitaquatic and canliveonland follow the type, while fitsterrain also looks at the province. The
// fish therefore fits at sea and not on land, with the same other answers in both rows. A poor
// amphibian can live in both but does not fit at sea.
TEST_F(UnitSense, WaterAndLand)
{
    struct row {
        const char *name;
        uint64_t flags;
        int lnr;
        int aquatic, onland, fits, swim;
    };
    const row rows[] = {
        {"walker on land", 0, prov_land, 0, 1, 1, 0},
        {"walker at sea", 0, prov_sea, 0, 1, 0, 0},
        {"fish at sea", mf_aquatic, prov_sea, 1, 0, 1, 2},
        {"fish on land", mf_aquatic, prov_land, 1, 0, 0, 2},
        {"amphibian at sea", mf_amphibian, prov_sea, 1, 1, 1, 2},
        {"poor amphibian at sea", mf_pooramphibian, prov_sea, 1, 1, 0, 0},
        {"swimmer", mf_swimming, prov_land, 0, 1, 1, 1},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        monster[mon_man].flags = r.flags;
        int u = mkunit(0, mon_man, r.lnr);
        EXPECT_EQ(unitaquatic(u), r.aquatic);
        EXPECT_EQ(canliveonland(u), r.onland);
        EXPECT_EQ(fitsterrain(u), r.fits);
        EXPECT_EQ(swimkind(u), r.swim);
    }
    int u = mkunit(0, mon_man, prov_sea);
    // Works on the state left by the last row. Water breathing makes the unit aquatic, but full
    // damage under water cancels that, and full damage on land likewise ends life on land.
    setmonattr(mon_man, ukey::waterbreathing, 1);
    EXPECT_EQ(unitaquatic(u), 1);
    setmonattr(mon_man, ukey::uwdamage, 100);
    EXPECT_EQ(unitaquatic(u), 0);
    setmonattr(mon_man, ukey::landdamage, 100);
    EXPECT_EQ(canliveonland(u), 0);
}

// An aura guards against its opposite only: heat keeps out the cold but not fire, and cold keeps
// out fire but not the cold. Ethereal types and mist form are spared both. Being under water
// removes only the danger of fire.
TEST_F(UnitSense, ColdAndFire)
{
    struct row {
        const char *name;
        uint64_t mflags, f1, f2;
        int lnr, cold, fire;
    };
    const row rows[] = {
        {"plain", 0, 0, 0, prov_land, 1, 1},
        {"cold resistant type", mf_coldres, 0, 0, prov_land, 0, 1},
        {"fire resistant type", mf_fireres, 0, 0, prov_land, 1, 0},
        {"heat aura", mf_heat, 0, 0, prov_land, 0, 1},
        {"cold aura", mf_cold, 0, 0, prov_land, 1, 0},
        {"ethereal type", mf_ethereal, 0, 0, prov_land, 0, 0},
        {"unit bit 13", 0, b(13), 0, prov_land, 0, 0},
        {"unit bit 27", 0, b(27), 0, prov_land, 0, 0},
        {"mist form", 0, 0, b(16), prov_land, 0, 0},
        {"chill immune", 0, 0, b(15), prov_land, 0, 1},
        {"under water", 0, 0, 0, prov_sea, 1, 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        monster[mon_man].flags = r.mflags;
        int u = mkunit(0, mon_man, r.lnr);
        unit[u].flags = r.f1;
        unit[u].flags2 = r.f2;
        EXPECT_EQ(coldvulnerable(u), r.cold);
        EXPECT_EQ(firevulnerable(u), r.fire);
    }
    int u = mkunit(0, mon_man);
    setmonattr(mon_man, ukey::coldres, 10);
    EXPECT_EQ(coldvulnerable(u), 0);
}

TEST_F(UnitSense, PhysicalResistances)
{
    int u = mkunit(0, mon_man);
    EXPECT_EQ(hasbluntres(u) + haspierceres(u) + hasslashres(u), 0);
    unit[u].flags = b(37);
    EXPECT_EQ(hasbluntres(u), 1);
    // The unit's own bit is cleared, so the next answers come from the type alone. Blunt
    // resistance must then be gone, as the other two do not imply it.
    unit[u].flags = 0;
    monster[mon_man].flags = mf_pierceres | mf_slashres;
    EXPECT_EQ(haspierceres(u), 1);
    EXPECT_EQ(hasslashres(u), 1);
    EXPECT_EQ(hasbluntres(u), 0);
}

TEST_F(UnitSense, SightAndDarkness)
{
    int u = mkunit(0, mon_man);
    EXPECT_EQ(truesighted(u), 0);
    EXPECT_EQ(truesighted2(u), 0);
    unit[u].flags2 = b(46);
    EXPECT_EQ(truesighted(u), 1);
    EXPECT_EQ(truesighted2(u), 1);
    unit[u].flags2 = 0;
    // A glamour mage of the fourth level sees through illusions.
    int cn = mkcom(0, u);
    // The level needed is exactly four: the same unit with three sees no better than before.
    com[cn].path[7] = 4;
    EXPECT_EQ(truesighted(u), 1);
    EXPECT_EQ(truesighted2(u), 1);
    com[cn].path[7] = 3;
    EXPECT_EQ(truesighted(u), 0);

    // Darkness of a cave: three tenths lost per level, less with dark vision.
    int miner = mkunit(1, mon_man, prov_forest);
    landmap[prov_forest].terrain = tmask(tb_cave);
    EXPECT_EQ(darkpenalty(miner), 3);
    // Dark vision takes its percentage off the penalty and the result is rounded down: 3 * 50 /
    // 100 = 1.5 becomes 1.
    setmonattr(mon_man, ukey::darkvision, 50);
    EXPECT_EQ(darkpenalty(miner), 1);
    setmonattr(mon_man, ukey::darkvision, 100);
    EXPECT_EQ(darkpenalty(miner), 0);
    EXPECT_EQ(getdarkvision(mkunit(2, mon_imp)), 100);
    unit[miner].lnr = -1;
    EXPECT_EQ(darkpenalty(miner), 0);
}

TEST_F(UnitSense, ImmunitiesAndOddities)
{
    int u = mkunit(0, mon_man);
    EXPECT_EQ(ispolyimmune(u), 0);
    unit[u].flags2 = b(10);  // a pretender
    EXPECT_EQ(ispolyimmune(u), 1);
    // A negative attribute takes away even the immunity a pretender has by itself.
    setmonattr(mon_man, ukey::polyimmune, -1);
    EXPECT_EQ(ispolyimmune(u), 0);
    // Demons and inanimate types resist disease fully without any attribute, but an undead type
    // does not and relies on its own value.
    EXPECT_EQ(getdiseaseres(mkunit(1, mon_imp)), 100);
    EXPECT_EQ(getdiseaseres(mkunit(2, mon_statue)), 100);
    EXPECT_EQ(getdiseaseres(mkunit(3, mon_ghoul)), 0);
    setmonattr(mon_ghoul, ukey::diseaseres, 40);
    EXPECT_EQ(getdiseaseres(3), 40);
    // A negative resistance is raised to 0, so callers can rely on a value that is not below zero
    // here.
    setmonattr(mon_ghoul, ukey::diseaseres, -40);
    EXPECT_EQ(getdiseaseres(3), 0);
    EXPECT_EQ(getdiseaseres(-1), 1);

    int t = mkunit(4, mon_horse);
    EXPECT_EQ(hastattoo(t), 0);
    setmonattr(mon_horse, ukey::boartattoo, 2);
    EXPECT_EQ(hastattoo(t), 1);
    unit[t].flags2 = b(39);
    EXPECT_EQ(invulnerability(t), 12);

    int f = mkunit(5, mon_man);
    EXPECT_EQ(isfemale(f), 0);
    monster[mon_man].flags |= mf_female;
    EXPECT_EQ(isfemale(f), 1);
    EXPECT_EQ(canfloat(f), 0);
    unit[f].flags = b(52);
    EXPECT_EQ(canfloat(f), 1);
    EXPECT_EQ(isethereal(f), 0);
    unit[f].flags |= b(27);
    EXPECT_EQ(isethereal(f), 1);
}

TEST_F(UnitSense, InvisibleByRecordTypeOrWornItem)
{
    int u = mkunit(0, mon_man);
    EXPECT_EQ(isinvisible(u), 0);
    int cn = mkcom(0, u);
    mkitem(item_cloak, 0, 0, 0);
    setitemattr(item_cloak, ukey::invisible, 1);
    // The attribute sits on the item, and only wearing it passes invisibility to the unit. The
    // second unit has the same type and no item, so there the flag bit must do it alone.
    com[cn].itemslot[7] = item_cloak;
    EXPECT_EQ(isinvisible(u), 1);
    int v = mkunit(1, mon_man);
    unit[v].flags = b(30);
    EXPECT_EQ(isinvisible(v), 1);
}

TEST_F(UnitSense, VoidAndItsMadness)
{
    int u = mkunit(0, mon_man);
    unit[u].lnr = -11;
    EXPECT_EQ(invoid(u), 1);
    setmonattr(mon_man, ukey::voidsanity, 1);
    // Place -11 is the void, but invoid answers 0 for a unit with void sanity even while it is
    // there. It tells whether the void affects the unit and not merely where the unit stands.
    EXPECT_EQ(invoid(u), 0);
    unit[u].lnr = prov_land;
    EXPECT_EQ(invoid(u), 0);
    EXPECT_EQ(lacksvoidsanity(u), 0);
}

TEST_F(UnitSense, EnchantmentsOfACaster)
{
    int u = mkunit(0, mon_man);
    int s1 = newench(40, -1, u, 5);
    int s2 = newench(41, prov_land, u, 5);
    // This one belongs to caster 9, so it must not count for unit 0. Of the caster's own two only
    // the known one counts, wherever it lies, which makes the answer 1.
    newench(42, -1, 9, 5);
    ASSERT_GE(s1, 0);
    ASSERT_GE(s2, 0);
    ench[s1].known = 1;
    ench[s2].known = 0;
    EXPECT_EQ(countcasterench(u), 1);
    EXPECT_EQ(countcasterench(-1), 0);
}

// A commander answers with its own comorder and comtarget. A follower is matched by squad number:
// 500 is found at index 1 of the squads, and order 2 and target 6 are read at that same index.
TEST_F(UnitSense, BattleChoicesComeFromTheSquad)
{
    int cap = mkunit(0, mon_man);
    int cn = mkcom(0, cap);
    com[cn].comorder = 7;
    com[cn].comtarget = 3;
    com[cn].squad[1] = 500;
    com[cn].batorder[1] = 2;
    com[cn].battarget[1] = 6;
    int m = mkunit(1, mon_man);
    unit[m].squad = 500;
    EXPECT_EQ(unitbattleorder(cap), 7);
    EXPECT_EQ(ubp(cap), 3);
    EXPECT_EQ(unitbattleorder(m), 2);
    EXPECT_EQ(ubp(m), 6);
    // No commander has a squad 501, so there is no index to read and the target falls back to 0.
    unit[m].squad = 501;
    EXPECT_EQ(ubp(m), 0);
    EXPECT_EXIT(ubp(-1), testing::ExitedWithCode(1), "ubp: bad unr");
}

// The wild unit is tied to its commander through squad number 900. The leader's ability is read
// from the commander's type, so setting it there changes the answer for the follower, while the
// commander was never undisciplined itself.
TEST_F(UnitSense, WildUnitsWithoutALeaderOfTheWild)
{
    mkmon(mon_spare, "Wild");
    setmonattr(mon_spare, ukey::undisciplined, 1);
    int cap = mkunit(0, mon_man);
    int cn = mkcom(0, cap);
    com[cn].squad[0] = 900;
    int w = mkunit(1, mon_spare);
    unit[w].squad = 900;
    EXPECT_EQ(undisciplinedunled(w), 1);
    EXPECT_EQ(undisciplinedunled(cap), 0);
    setmonattr(mon_man, ukey::undisleader, 1);
    EXPECT_EQ(undisciplinedunled(w), 0);
}

TEST_F(UnitSense, PowerFromStormAndDominion)
{
    int u = mkunit(0, mon_man);
    EXPECT_EQ(powerbonus(u), 0);
    setmonattr(mon_man, ukey::stormpower, 2);
    newench(1, prov_land, -1, 10);
    EXPECT_EQ(powerbonus(u), 2);
    setmonattr(mon_man, ukey::dompower, 1);
    setdominion(prov_land, nat_a, 5);
    // Storm power gives 2 and the friendly dominion of 5 adds 5 * 3 = 15, together 17. Under
    // another nation's dominion the same 15 is taken off, so the bonus becomes -13 and callers
    // must be ready for a negative value.
    EXPECT_EQ(powerbonus(u), 2 + 5 * 3);
    setdominion(prov_land, nat_b, 5);
    EXPECT_EQ(powerbonus(u), 2 - 5 * 3);
    unit[u].hp = 0;
    EXPECT_EQ(powerbonus(u), 0);
}

}  // namespace
}  // namespace pfx

namespace pfx {
namespace {

// Iron is an attribute of the armor or weapon, and helmet and body armor are asked for separately.
// Gear is added to the type after the unit exists, so the predicates must look it up at each call.
TEST_F(UnitSense, IronGear)
{
    const int helm = 410, mail = 411, blade = 761;
    cleararmor(helm);
    setarmname(helm, "Iron cap");
    armor[helm].type = armtype_helmet;
    armor[helm].prot[0] = {loc_head, 5};
    setarmorattr(helm, ukey::ironarmor, 1);
    cleararmor(mail);
    setarmname(mail, "Iron mail");
    armor[mail].prot[0] = {loc_body, 9};
    setarmorattr(mail, ukey::ironarmor, 1);
    clearweapon(blade);
    setweapname(blade, "Iron blade");
    weapon[blade].flags = wf_mundane | wf_slash;
    setweaponattr(blade, ukey::ironweapon, 1);

    mkmon(mon_spare, "Ironclad");
    int u = mkunit(0, mon_spare);
    EXPECT_EQ(hasironhelmet(u) + hasironarmor(u) + hasironweapon(u), 0);
    addmonarmor(mon_spare, helm);
    EXPECT_EQ(hasironhelmet(u), 1);
    // An iron helmet alone does not count as iron armor; that answer waits for the mail.
    EXPECT_EQ(hasironarmor(u), 0);
    addmonarmor(mon_spare, mail);
    EXPECT_EQ(hasironarmor(u), 1);
    addmonweapon(mon_spare, blade);
    EXPECT_EQ(hasironweapon(u), 1);
    // Magic iron is no iron to those who fear it.
    setarmorattr(helm, ukey::magicarmor, 1);
    EXPECT_EQ(hasironhelmet(u), 0);
    // The blade keeps its iron attribute and loses only wf_mundane, and that is enough to stop it
    // counting as iron.
    weapon[blade].flags = wf_slash;
    EXPECT_EQ(hasironweapon(u), 0);
}

}  // namespace
}  // namespace pfx
