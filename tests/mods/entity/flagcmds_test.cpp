// The no-value commands of weapons, monsters and armours, each applied to a
// fresh row: the bits and attributes the command lists give them.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "mods/parsers/parsers.h"
#include "runtime/exit.h"
#include "world/game/settings.h"
#include "tests/mods/entity/entityfixture.h"
#include "world/tables/armor.h"
#include "world/tables/monster.h"
#include "world/tables/weapon.h"
#include "world/units/unitattr.h"

namespace {

// ORs together one bit per listed number, so bits({0, 21}) gives 0x200001. A number listed twice
// changes nothing and an empty list gives 0. Each number must lie in 0 to 63, since a larger shift
// is undefined.
uint64_t bits(std::initializer_list<int> l)
{
    uint64_t v = 0;
    // The one is 64 bits wide because the rows below go up to bit 62, and shifting a plain int
    // that far would be undefined.
    for (int b : l) v |= uint64_t{1} << b;
    return v;
}

// Gives each test the shipped entity tables and clears them afterwards. The tables and
// settings.textonly are globals, so whatever a test leaves there would otherwise reach the next
// one.
class EntityFlags : public ::testing::Test {
protected:
    void SetUp() override
    {
        nocrashbox = 1;
        settings.textonly = 1;
        shipentitytables();
    }
    void TearDown() override
    {
        clearentitytables();
        settings.textonly = 0;
    }
};

// Feeds each word to the weapon parser as the only command after #newweapon, then compares the
// whole flag word, the effect and the first attribute. Comparing whole values instead of single
// bits also catches a command that sets or clears something extra.
TEST_F(EntityFlags, WeaponFlagsEffectsAndAttributes)
{
    // Rows written as plain | bits(...) say that the command keeps both default bits. nostr,
    // halfstr, thirdstr and bowstr drop bit 0, the last three in exchange for bit 58 or 62, while
    // magic drops bit 21 and keeps bit 0.
    const uint64_t plain = bits({0, 21});  // a new weapon: full strength, not magic
    const struct {
        const char *word;
        uint64_t flags;
        // An effect of 2 with key and value 0 is what a command leaves when it touches neither the
        // effect nor the attribute list. skip and skip2 share key 900 and differ only in the
        // value, 1 or 2.
        int effect, key, value;
    } rows[] = {
        {"nostr", bits({21}), 2, 0, 0},
        {"fullstr", plain, 2, 0, 0},
        {"halfstr", bits({58, 21}), 2, 0, 0},
        {"thirdstr", bits({62, 21}), 2, 0, 0},
        {"bowstr", bits({62, 21}), 2, 0, 0},
        {"twohanded", plain | bits({1}), 2, 0, 0},
        {"demonundead", plain | bits({3}), 2, 0, 0},
        {"fire", plain | bits({5}), 2, 0, 0},
        {"armorpiercing", plain | bits({6}), 2, 0, 0},
        {"armornegating", plain | bits({7}), 2, 0, 0},
        {"soulslaying", plain | bits({8}), 2, 0, 0},
        {"cold", plain | bits({9}), 2, 0, 0},
        {"shock", plain | bits({11}), 2, 0, 0},
        {"mrnegates", plain | bits({12}), 2, 0, 0},
        {"poison", plain | bits({13}), 2, 0, 0},
        {"undeadonly", plain | bits({3, 28}), 2, 0, 0},
        {"demononly", plain | bits({3, 19}), 2, 0, 0},
        {"charge", plain | bits({31}), 2, 0, 0},
        {"pierce", plain | bits({38}), 2, 0, 0},
        {"slash", plain | bits({40}), 2, 0, 0},
        {"sizeresist", plain | bits({42}), 2, 0, 0},
        {"unrepel", plain | bits({45}), 2, 0, 0},
        {"natural", plain | bits({53}), 2, 0, 0},
        {"sacredonly", plain | bits({15}), 2, 0, 0},
        {"mind", plain | bits({17}), 2, 0, 0},
        {"friendlyimmune", plain | bits({18}), 2, 0, 0},
        {"undeadimmune", plain | bits({19}), 2, 0, 0},
        {"magic", bits({0}), 2, 0, 0},
        {"enemyimmune", plain | bits({22}), 2, 0, 0},
        {"uwok", plain | bits({23}), 2, 0, 0},
        {"nouw", plain, 2, 0, 0},
        {"mrnegateseasily", plain | bits({24}), 2, 0, 0},
        {"ironweapon", plain | bits({26}), 2, 266, 1},
        {"bonus", plain | bits({27}), 2, 0, 0},
        {"inanimateimmune", plain | bits({29}), 2, 0, 0},
        {"norepel", plain | bits({37}), 2, 0, 0},
        {"blunt", plain | bits({39}), 2, 0, 0},
        {"acid", plain | bits({41}), 2, 0, 0},
        {"hardmrneg", plain | bits({44}), 2, 0, 0},
        {"flyingimmune", plain | bits({46}), 2, 0, 0},
        {"internal", plain | bits({55}), 2, 0, 0},
        {"flail", plain, 2, 935, 1},
        {"beam", plain, 2, 938, 1},
        {"skip", plain, 2, 900, 1},
        {"skip2", plain, 2, 900, 2},
        {"woodenweapon", plain, 2, 268, 1},
        {"iceweapon", plain, 2, 482, 1},
        {"notdismounted", plain, 2, 942, 1},
        {"dt_normal", plain, 2, 0, 0},       {"dt_stun", plain, 3, 0, 0},
        {"dt_poison", plain, 7, 0, 0},       {"dt_aff", plain, 11, 0, 0},
        {"dt_holy", plain, 24, 0, 0},        {"dt_large", plain, 32, 0, 0},
        {"dt_small", plain, 33, 0, 0},       {"dt_sizestun", plain, 46, 0, 0},
        {"dt_paralyze", plain, 66, 0, 0},    {"dt_weakness", plain, 67, 0, 0},
        {"dt_magic", plain, 73, 0, 0},       {"dt_raise", plain, 74, 0, 0},
        {"dt_constructonly", plain, 96, 0, 0}, {"dt_drain", plain, 103, 0, 0},
        {"dt_weapondrain", plain, 104, 0, 0}, {"dt_demon", plain, 107, 0, 0},
        {"dt_cap", plain, 109, 0, 0},        {"dt_realstun", plain, 128, 0, 0},
        {"dt_interrupt", plain, 129, 0, 0},  {"dt_bouncekill", plain, 134, 0, 0},
    };
    // Each pass starts row 700 again with #newweapon, and the expectations need that to wipe the
    // previous word: ironweapon leaves key 266 in the first slot, and bonus right after it expects
    // 0 there.
    for (const auto &r : rows) {
        runparser(parsemodweapons, std::string("#newweapon 700\n#") + r.word + "\n#end\n");
        const weaprec &w = weapon[700];
        EXPECT_EQ(w.flags, r.flags) << r.word;
        EXPECT_EQ(w.effect, r.effect) << r.word;
        // A new row has an empty attribute list, so whatever the command adds must land in slot 0.
        EXPECT_EQ(w.attr[0].key, r.key) << r.word;
        EXPECT_EQ(w.attr[0].value, r.value) << r.word;
    }
}

// Works like the weapon test, with a second flag word and the map move added, and then checks
// commands that act on each other: leadership levels, ways of living in water, and body shapes
// over item slots.
TEST_F(EntityFlags, MonsterFlagsLeadershipAndShapes)
{
    // undead and demon set value 4 in flags2 besides their own flag, the same bit that
    // almostundead sets alone. teleport gives bit 38 and a map move of 100, where blink gives only
    // the bit and mapteleport only the move.
    const struct {
        const char *word;
        uint64_t flags;
        // Holds three leadership groups: bits 24 to 28 for the plain kind, 3 to 7 for magic and 8
        // to 12 for undead. okleader, nomagicleader and noundeadleader have no bit of their own
        // and expect 0.
        uint32_t flags2;
        int key;
        int64_t value;
        // A new monster starts with 2, so another number here is the command's doing.
        int mapmove;
    } rows[] = {
        {"heal", bits({0}), 0, 0, 0, 2},           {"mounted", bits({1}), 0, 0, 0, 2},
        {"animal", bits({2}), 0, 0, 0, 2},         {"amphibian", bits({3}), 0, 0, 0, 2},
        {"wastesurvival", bits({4}), 0, 0, 0, 2},  {"undead", bits({5}), 4, 0, 0, 2},
        {"neednoteat", bits({8}), 0, 0, 0, 2},     {"aquatic", bits({11}), 0, 0, 0, 2},
        {"flying", bits({12}), 0, 0, 0, 2},        {"trample", bits({13}), 0, 0, 0, 2},
        {"immobile", bits({14}), 0, 0, 0, 2},      {"immortal", bits({15}), 0, 0, 0, 2},
        {"forestsurvival", bits({17}), 0, 0, 0, 2}, {"swampsurvival", bits({19}), 0, 0, 0, 2},
        {"demon", bits({20}), 4, 0, 0, 2},         {"holy", bits({21}), 0, 0, 0, 2},
        {"mountainsurvival", bits({22}), 0, 0, 0, 2}, {"glamour", bits({23}), 0, 0, 0, 2},
        {"noheal", bits({24}), 0, 0, 0, 2},        {"ethereal", bits({25}), 0, 0, 0, 2},
        {"pooramphibian", bits({26}), 0, 0, 0, 2}, {"noitem", bits({28}), 0, 0, 0, 2},
        {"coldblood", bits({29}), 0, 0, 0, 2},     {"inanimate", bits({30}), 0, 0, 0, 2},
        {"female", bits({31}), 0, 0, 0, 2},        {"bluntres", bits({32}), 0, 0, 0, 2},
        {"slashres", bits({33}), 0, 0, 0, 2},      {"pierceres", bits({34}), 0, 0, 0, 2},
        {"slowrec", bits({35}), 0, 0, 0, 2},       {"noslowrec", 0, 0, 0, 0, 2},
        {"float", bits({36}), 0, 0, 0, 2},         {"blink", bits({38}), 0, 0, 0, 2},
        {"teleport", bits({38}), 0, 0, 0, 100},    {"mapteleport", 0, 0, 0, 0, 100},
        {"snow", bits({39}), 0, 0, 0, 2},          {"swimming", bits({40}), 0, 0, 0, 2},
        {"domimmortal", bits({41}), 0, 0, 0, 2},   {"illusion", bits({43}), 0, 0, 0, 2},
        {"spiritform", bits({44}), 0, 0, 0, 2},    {"nospiritform", 0, 0, 0, 0, 2},
        {"magicbeing", 0, 1, 0, 0, 2},             {"almostundead", 0, 4, 0, 0, 2},
        {"almostliving", 0, 0, 0, 0, 2},           {"spy", 0, 0, 214, 1, 2},
        {"assassin", 0, 0, 213, 1, 2},             {"blind", 0, 0, 171, 1, 2},
        {"horrormark", 0, 0, 127, 5, 2},           {"entangle", 0, 0, 128, 1, 2},
        {"noleader", 0, 1u << 24, 0, 0, 2},        {"poorleader", 0, 1u << 25, 0, 0, 2},
        {"okleader", 0, 0, 0, 0, 2},               {"goodleader", 0, 1u << 26, 0, 0, 2},
        {"expertleader", 0, 1u << 27, 0, 0, 2},    {"superiorleader", 0, 1u << 28, 0, 0, 2},
        {"nomagicleader", 0, 0, 0, 0, 2},          {"poormagicleader", 0, 1u << 3, 0, 0, 2},
        {"okmagicleader", 0, 1u << 4, 0, 0, 2},    {"goodmagicleader", 0, 1u << 5, 0, 0, 2},
        {"expertmagicleader", 0, 1u << 6, 0, 0, 2}, {"superiormagicleader", 0, 1u << 7, 0, 0, 2},
        {"noundeadleader", 0, 0, 0, 0, 2},         {"poorundeadleader", 0, 1u << 8, 0, 0, 2},
        {"okundeadleader", 0, 1u << 9, 0, 0, 2},   {"goodundeadleader", 0, 1u << 10, 0, 0, 2},
        {"expertundeadleader", 0, 1u << 11, 0, 0, 2}, {"superiorundeadleader", 0, 1u << 12, 0, 0, 2},
    };
    // Row 5100 is made anew for each word. Words that expect 0, such as okleader or noslowrec,
    // would fail if a bit from the row before them were still set.
    for (const auto &r : rows) {
        runparser(parsemodmonsters, std::string("#newmonster 5100\n#") + r.word + "\n#end\n");
        const monrec &m = monster[5100];
        EXPECT_EQ(m.flags, r.flags) << r.word;
        EXPECT_EQ(m.flags2, r.flags2) << r.word;
        EXPECT_EQ(m.attr[0].key, r.key) << r.word;
        EXPECT_EQ(m.attr[0].value, r.value) << r.word;
        EXPECT_EQ(m.mapmove, r.mapmove) << r.word;
    }
    // A level clears its group first; the other groups stay.
    runparser(parsemodmonsters, "#newmonster 5100\n#superiorleader\n#goodmagicleader\n#poorleader\n#end\n");
    // superiorleader sets bit 28 and goodmagicleader bit 5; poorleader then clears bit 28 and sets
    // bit 25 but leaves bit 5 alone, which gives 0x2000020.
    EXPECT_EQ(monster[5100].flags2, (1u << 25) | (1u << 5));
    // The ways of living in water exclude each other.
    runparser(parsemodmonsters, "#newmonster 5100\n#pooramphibian\n#aquatic\n#end\n");
    // pooramphibian alone would leave bit 26; aquatic removes it and sets bit 11, so the later
    // command wins.
    EXPECT_EQ(monster[5100].flags, bits({11}));

    // slots is the value expected under attribute key 182 after the shape command. For humanoid it
    // is 0, so nothing of the earlier #itemslots may remain.
    const struct {
        const char *word;
        int32_t shape;
        int64_t slots;
    } shapes[] = {
        {"humanoid", 0x701, 0},           {"mountedhumanoid", 0x701, 0xd2206}, {"quadruped", 0x4d03, 0xc0000},
        {"lizard", 0x5505, 0x10c2000},    {"naga", 0x4e07, 0xd2206},           {"snake", 0x5408, 0xc0000},
        {"bird", 0x2d0a, 0xc0000},        {"djinn", 0x60c, 0xd2206},           {"troglodyte", 0x30d, 0xf0206},
        {"miscshape", 0xe, 0xc0000},
    };
    for (const auto &s : shapes) {
        // #itemslots 1 comes first so that the shape command has a value to replace. No row
        // expects 1, so a shape that left the old slots in place would fail.
        runparser(parsemodmonsters, std::string("#newmonster 5100\n#itemslots 1\n#") + s.word + "\n#end\n");
        EXPECT_EQ(monster[5100].shape, s.shape) << s.word;
        EXPECT_EQ(monattr(5100, static_cast<ukey>(182)), s.slots) << s.word;
    }
}

// Materials are stored as keys in the armour's attribute list. The first half checks the order
// they are stored in, the second half the rows that must stay as they are.
TEST_F(EntityFlags, ArmourMaterialsAndFullList)
{
    runparser(parsemodarmors, "#newarmor 500\n#name \"M\"\n#magicarmor\n#ironarmor\n#woodenarmor\n#end\n");
    // #name takes no slot, so the three materials fill slots 0, 1 and 2 in the order they are
    // written.
    EXPECT_EQ(armor[500].attrkey[0], 557);
    EXPECT_EQ(armor[500].attrkey[1], 267);
    EXPECT_EQ(armor[500].attrkey[2], 269);
    // A full list takes no further material; armour 0 takes none at all.
    for (int k = 0; k < armattrcap; k++) {
        // The list is filled directly in the table. Non-zero keys make every slot count as taken,
        // and none of them equals 267, the key #ironarmor stores, so an overwritten slot would
        // show.
        armor[501].attrkey[k] = 900 + k;
        armor[501].attrval[k] = 3;
    }
    // #selectarmor is used instead of #newarmor because the row must keep the list filled above.
    runparser(parsemodarmors, "#selectarmor 501\n#ironarmor\n#end\n#selectarmor 0\n#ironarmor\n#end\n");
    for (int k = 0; k < armattrcap; k++) EXPECT_EQ(armor[501].attrkey[k], 900 + k);
    // The first slot of armour 0 is still empty, so here it is the row number that stops the
    // command, not a lack of room.
    EXPECT_EQ(armor[0].attrkey[0], 0);
}

}  // namespace
