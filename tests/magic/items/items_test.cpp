// Items on units and commanders: the codes of getitem, replacing what is
// in the way, cursed items, slot checks after a change of body, turning
// items off and on, the laboratory and the counts of copies in play.
#include "tests/battle/units/unitfix.h"

#include "magic/items/itemcount.h"
#include "magic/items/itemuse.h"
#include "world/units/mountgroup.h"
#include "world/units/unitattr.h"

using namespace unitfix;

namespace {

constexpr int sword = 60, shield = 61, spear = 62, bow = 63, helm = 64, crown = 65,
              boots = 66, ring = 67, barding = 68, armor = 69, heavy = 70, cursedring = 71;

// Adds one item row for each kind of slot to the base fixture. The base SetUp has to run first, as
// these rows are laid on top of what it prepares.
class Items : public UnitLife {
protected:
    void SetUp() override
    {
        UnitLife::SetUp();
        attritem(sword, it_onehand, {});
        attritem(shield, it_shield, {});
        attritem(spear, it_twohand, {});
        attritem(bow, it_missile, {});
        attritem(helm, it_helmet, {});
        attritem(crown, it_helmet, {{ukey::crown, 1}});
        attritem(boots, it_boots, {});
        attritem(ring, it_misc, {});
        attritem(barding, it_barding, {});
        attritem(armor, it_armor, {});
        // Needs strength 15, more than the mage has; the restriction rows further down show that
        // 10 is within reach.
        attritem(heavy, it_armor, {{lk::minstr, 15}});
        attritem(cursedring, it_misc, {});
        // This bit is what makes the ring cursed; otherwise the row is set up like the plain ring.
        item[cursedring].affl = uint64_t{1} << 15;
        // A flag the ring lends its wearer, used to see that a unit loses it when the item is
        // turned off.
        item[ring].flags = uint64_t{1} << 20;
    }
    // Gives the commander number, not the unit number: itemslot belongs to com[c], while calls
    // that want a unit take com[c].unr. The mage belongs to nation 1 and stands in province 2.
    int mage() { return newcom(mon_mage, 1, 2); }
};

// One commander gathers the items in turn, so the order matters. A success returns the slot used;
// a full place returns gi_fullbase minus the first slot of its kind, 0 for hands and 12 for the
// head.
TEST_F(Items, GetItemResultCodes)
{
    const int c = mage();
    EXPECT_EQ(getitem(c, bow), 8) << "a missile weapon goes into slot 8";
    EXPECT_EQ(getitem(c, sword), 0);
    EXPECT_EQ(getitem(c, shield), 1);
    EXPECT_EQ(getitem(c, sword), gi_fullbase - 0) << "hands full";
    EXPECT_EQ(getitem(c, helm), 12);
    EXPECT_EQ(getitem(c, crown), gi_fullbase - 12) << "head full";
    EXPECT_EQ(getitem(c, boots), 16);
    EXPECT_EQ(getitem(c, ring), 17);
    EXPECT_EQ(getitem(c, armor), 15);
    // Slot 15 already holds the armor, yet the answer is gi_bad and not a full code: being unable
    // to wear an item is reported first.
    EXPECT_EQ(getitem(c, heavy), gi_bad) << "too weak to wear it";
    EXPECT_EQ(getitem(c, barding), gi_nobarding);
    EXPECT_EQ(getitem(-1, sword), gi_bad);
    EXPECT_EQ(getitem(c, 0), gi_bad);
    // A number past the table ends the program, unlike item 0 or a negative commander, which only
    // return gi_bad. EXPECT_EXIT runs the call in a child process, so the test goes on.
    EXPECT_EXIT(getitem(c, MAXITEMS), ::testing::ExitedWithCode(1), "getitem: bad item");
}

TEST_F(Items, ShieldsAreLimitedToHalfTheHands)
{
    setmonattr(mon_mage, ukey::itemslots, 0xd221e);  // four hands
    const int c = mage();
    EXPECT_EQ(getitem(c, shield), 0);
    EXPECT_EQ(getitem(c, shield), 1);
    // Four hands allow two shields. Hands 2 and 3 are still free, as the sword shows by going into
    // slot 2.
    EXPECT_EQ(getitem(c, shield), gi_shields) << "the third shield";
    EXPECT_EQ(getitem(c, sword), 2);
}

TEST_F(Items, TwoHandedWeaponTakesTwoHands)
{
    const int c = mage();
    EXPECT_EQ(getitem(c, spear), 0);
    // An empty slot is therefore no proof of a free hand; the item in the first hand has to be
    // looked at too.
    EXPECT_EQ(com[c].itemslot[1], 0) << "stored in the first hand only";
    EXPECT_EQ(getitem(c, sword), gi_fullbase - 0) << "the second hand is taken by the spear";
}

TEST_F(Items, GetItemFSwapsATwoHandedWeaponIn)
{
    // The laboratory and the fort belong to the mage's nation in the mage's province, which gives
    // the items pushed out of the hands a place to go.
    land[2].lab = 1;
    land[2].fortowner = 1;
    const int c = mage();
    getitem(c, sword);
    getitem(c, shield);
    EXPECT_EQ(getitem(c, spear), gi_fullbase - 0);
    // Where getitem refuses, this clears both hands first. The sword and the shield move to the
    // laboratory in slot order, and the spear takes slot 0.
    EXPECT_EQ(getitemf(c, spear, 1), 0);
    EXPECT_EQ(com[c].itemslot[0], spear);
    EXPECT_EQ(com[c].itemslot[1], 0);
    EXPECT_EQ(kingdom[1].labitem[0], sword);
    EXPECT_EQ(kingdom[1].labitem[1], shield);
    EXPECT_EXIT(getitemf(-1, sword, 0), ::testing::ExitedWithCode(1), "getitemf: bad cnr");
}

TEST_F(Items, BardingsGoToTheUnitOrItsMount)
{
    // Set before the commander is made, because the mount comes into being with its rider as a
    // unit of its own.
    setmonattr(mon_mage, ukey::mountmnr, mon_horse);
    const int c = newcom(mon_mage, 1, 2);
    const int horse = ridermount(com[c].unr);
    ASSERT_GE(horse, 0);
    EXPECT_EQ(getitem(c, barding), gi_barding);
    EXPECT_EQ(unit[horse].carrieditem, barding);
    EXPECT_EQ(getitem(c, barding), gi_mounthasbarding);
    // A horse without a rider wears the barding itself, and a second one gives gi_hasbarding in
    // place of the rider's gi_mounthasbarding.
    const int plain = newunit(mon_horse, 1, 2, 0);
    EXPECT_EQ(unitgetitem(plain, barding), gi_barding);
    EXPECT_EQ(unitgetitem(plain, barding), gi_hasbarding);
    EXPECT_EQ(unitgetitem(plain, sword), gi_nobarding);
}

TEST_F(Items, CursedItemsStayUnlessForced)
{
    const int c = mage();
    getitem(c, cursedring);
    const int u = com[c].unr;
    struct row {
        int mode, result;
        bool stays;
    } rows[] = {{0, 1, true}, {1, -2, true}, {3, -2, true}, {4, 1, false}};
    // Mode 0 answers 1 but leaves the ring where it is, modes 1 and 3 refuse with -2, and mode 4
    // takes it. The ring is put back each time, so no row depends on the one before.
    for (const row &r : rows) {
        com[c].itemslot[17] = cursedring;
        EXPECT_EQ(takeitem(u, cursedring, r.mode), r.result) << r.mode;
        EXPECT_EQ(com[c].itemslot[17] == cursedring, r.stays) << r.mode;
    }
    EXPECT_EQ(takeitem(u, sword, 1), -1);
    getitem(c, ring);
    // With this home value mode 1 refuses even a plain ring with -3, while mode 2 still takes it
    // and leaves it as the first lost item.
    unit[u].homelnr = -2;
    EXPECT_EQ(takeitem(u, ring, 1), -3);
    EXPECT_EQ(takeitem(u, ring, 2), 1);
    EXPECT_EQ(lostitemhi, 0) << "dropped as loot";
}

TEST_F(Items, ViolationTakesOutWhatNoLongerFitsAndGivesItBack)
{
    const int c = mage();
    const int u = com[c].unr;
    // Written straight into the slots, since getitem would choose fitting ones. Both items are
    // taken out and given again, and so end up in each other's place.
    com[c].itemslot[0] = ring;    // misc item in a hand
    com[c].itemslot[17] = sword;  // weapon among the misc items
    itemviolation(u, 3);
    EXPECT_EQ(com[c].itemslot[0], sword);
    EXPECT_EQ(com[c].itemslot[17], ring);
}

TEST_F(Items, PlainHelmetOnACrownOnlyHeadIsTurnedOffNotTakenOut)
{
    const int c = mage();
    const int u = com[c].unr;
    getitem(c, helm);
    setmonattr(mon_mage, ukey::itemslots, 0xd2206 | (int64_t{1} << 24));
    itemviolation(u, 3);
    // A negative number marks an item that is turned off but still fills its slot, which is why
    // the crown is refused next.
    EXPECT_EQ(com[c].itemslot[12], -helm);
    EXPECT_EQ(getitem(c, crown), gi_fullbase - 12);
    // Turned back on once the head takes any helmet again.
    setmonattr(mon_mage, ukey::itemslots, 0xd2206);
    itemusability(u);
    EXPECT_EQ(com[c].itemslot[12], helm);
}

TEST_F(Items, UsabilityTurnsItemsOffWithTheirFlags)
{
    const int c = mage();
    const int u = com[c].unr;
    getitem(c, ring);
    EXPECT_TRUE(unit[u].flags & (uint64_t{1} << 20));
    setmonattr(mon_mage, ukey::itemslots, 0x12206);  // the misc slots are gone
    itemusability(u);
    // The ring stays in slot 17 as -67 although the body no longer has that slot; only its effect
    // on the unit ends.
    EXPECT_EQ(com[c].itemslot[17], -ring);
    EXPECT_FALSE(unit[u].flags & (uint64_t{1} << 20));
}

TEST_F(Items, Restrictions)
{
    struct row {
        const char *name;
        ukey key;
        int64_t value;
        int usable;
    } rows[] = {
        {"min size 2", lk::minsize, 2, 1}, {"min size 3", lk::minsize, 3, 0},
        {"max size 1", lk::maxsize, 1, 0}, {"min strength 10", lk::minstr, 10, 1},
        {"two hands", lk::minhands, 2, 1}, {"three hands", lk::minhands, 3, 0},
        {"only female", lk::onlyflags, int64_t(mf_female), 0}, {"no female", lk::noflags, int64_t(mf_female), 1},
        {"any undead or demon", lk::anyflags, int64_t(mf_undead | mf_demon), 0},
        {"Fire mage", lk::reqpath, 0, 0}, {"not mindless", lk::nomindless, 1, 1},
        {"restricted to tribe 4", lk::restricteditem, 4, 0}, {"lance", lk::islance, 1, 0},
    };
    // Each row builds the world and item 80 anew, so one restriction is tested at a time. Size 2
    // passes and 3 fails, two hands pass and three fail, which places the mage exactly.
    for (const row &r : rows) {
        SetUp();
        attritem(80, it_misc, {{r.key, r.value}});
        const int c = mage();
        EXPECT_EQ(canuseitem(com[c].unr, 80), r.usable) << r.name;
    }
}

TEST_F(Items, LaboratoryAndRemoval)
{
    // A nation in the game: the independents (0..4) read no messages.
    constexpr int NAT = 6;
    kingdom[NAT].controller = 1;
    for (int i = 0; i < LABITEMS; i++)
        EXPECT_EQ(addlabitem(NAT, sword, 0), i);
    EXPECT_EQ(addlabitem(NAT, ring, 0), -1);
    // Forcing overwrites the sword in the last slot, so the ring is the only copy there for
    // removeitem to find.
    EXPECT_EQ(addlabitem(NAT, ring, 1), LABITEMS - 1) << "force takes the last slot";
    // The answer tells where the item was: -2 for a laboratory, a commander's number when carried,
    // and -1 when there is none to remove.
    EXPECT_EQ(removeitem(ring, 1, 0, 1), -2);
    EXPECT_EQ(kingdom[NAT].labitem[LABITEMS - 1], 0);
    EXPECT_EQ(lastmsg(NAT), "Suddenly Fixture item was not found in the laboratory any more.");
    EXPECT_EQ(addlabitem(NAT, ring, 0), LABITEMS - 1) << "the emptied slot is reused";
    EXPECT_EQ(addlabitem(-1, ring, 0), -1);
}

TEST_F(Items, RemoveFromACommanderWithAMessage)
{
    // A nation in the game: the independents (0..4) read no messages.
    constexpr int NAT = 6;
    kingdom[NAT].controller = 1;
    const int c = newcom(mon_mage, NAT, 2);
    std::strcpy(com[c].name, "Orla");
    setitemname(ring, "Ring of Dust");
    getitem(c, ring);
    EXPECT_EQ(removeitem(ring, 1, 1, 1), c);
    EXPECT_EQ(com[c].itemslot[17], 0);
    EXPECT_EQ(lastmsg(NAT), "Suddenly Orla the Mage's Ring of Dust disappeared in a puff of smoke.");
    EXPECT_EQ(removeitem(ring, 0, 1, 1), -1);
}

TEST_F(Items, CopiesInPlayCountWaitingGods)
{
    const int a = mage();
    const int b = newcom(mon_mage, 2, 2);
    getitem(a, ring);
    getitem(b, ring);
    int last = -9;
    EXPECT_EQ(countitemcopies_any(ring, &last), 2);
    // The last copy found is reported, here that of the commander made second.
    EXPECT_EQ(last, b);
    EXPECT_EQ(countitemcopies(ring, 1, &last), 1);
    EXPECT_EQ(last, a);
    // A dead carrier's copy drops out of the count, but at province -7 the same unit counts again
    // with its hit points still 0.
    unit[com[b].unr].hp = 0;
    EXPECT_EQ(countitemcopies_any(ring, nullptr), 1);
    unit[com[b].unr].lnr = -7;
    EXPECT_EQ(countitemcopies_any(ring, nullptr), 2);
    EXPECT_EQ(countitemcopies(sword, -1, &last), 0);
    // Finding nothing also writes -1, so the holder from an earlier call does not linger.
    EXPECT_EQ(last, -1);
}

TEST_F(Items, LostItemFlagsAndLootDraws)
{
    // A level 6 item is always free; one marked as lost never lands.
    attritem(90, it_misc, {});
    setitemtype(90, it_misc, 6);
    const int u = newunit(mon_soldier, 4, 2, 0);
    dropitem(u, 90, 4, 1);
    EXPECT_EQ(lostitemhi, 0);
    EXPECT_EQ(lostitemnation[0], -1);
    // No second record appears: lostitemhi stays 0 after this drop.
    item[90].flags2 |= uint64_t{1} << 9;
    dropitem(u, 90, 4, 1);
    EXPECT_EQ(lostitemhi, 0);
    // A level 0 item is free with a chance of 15 in 100, one draw.
    attritem(91, it_misc, {});
    setitemtype(91, it_misc, 0);
    setgamernd(42);
    // Foretells the draw dropitem will make from the same seed: below 15 the item is free (-1),
    // otherwise it stays with nation 4, which lost it.
    const bool free = rndn(100) < 15;
    setgamernd(42);
    dropitem(u, 91, 4, 1);
    EXPECT_EQ(lostitemnation[1], free ? -1 : 4);
    // The next number after the drop must equal the one that follows a single rndn(100) from seed
    // 42; an extra or missing draw in dropitem would shift it.
    const int after = rndn(1000);
    setgamernd(42);
    rndn(100);
    EXPECT_EQ(after, rndn(1000));
}

}  // namespace
