/*
 * Pins the numbers behind the command words of two separate key spaces, one for units and one for
 * nations. Tables of words are run through ukeybyword and nkeybyword, which give the key's number
 * or -1 for a word their space does not know. Further tests show that one number can stand for
 * different things in the two spaces, that the enum types keep them apart at compile time, and
 * that keys without a word hold their numbers as well. The tests read fixed tables, share no state
 * and can run in any order.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "world/tables/attrkeys.h"

namespace {

// One expected lookup: a command word and the plain number it must give. The key is an int so that
// the same row type serves both spaces.
struct wordkey {
    const char *word;
    int key;
};

}  // namespace

// Command words of the unit space and the keys they set.
TEST(AttrKeys, UnitSpaceWords)
{
    // Several words may lead to one key: "skip" and "skip2" both give 900, the three horror words
    // give 391, and "reqlab" and "noreqlab" share 469. A lookup from key back to word would
    // therefore not be unique.
    const wordkey rows[] = {
        {"waterrange", 42},     {"standard", 103},      {"awe", 105},
        {"poisoncloud", 106},   {"sneakunit", 108},     {"stealthy", 108},
        {"waterbreathing", 110}, {"reinvigoration", 117}, {"supplybonus", 122},
        {"command", 157},       {"magiccommand", 158},  {"undcommand", 159},
        {"mr", 161},            {"blind", 171},         {"eyes", 178},
        {"prec", 181},          {"itemslots", 182},     {"fear", 183},
        {"berserk", 190},       {"iceprot", 191},       {"shapechange", 193},
        {"fireres", 198},       {"shockres", 199},      {"poisonres", 200},
        {"coldres", 201},       {"ambidextrous", 217},  {"cold", 220},
        {"springpower", 231},   {"winterpower", 234},   {"deadhp", 237},
        {"maxdeadhp", 239},     {"blessfly", 240},      {"ressize", 265},
        {"ironweapon", 266},    {"ironarmor", 267},     {"woodenweapon", 268},
        {"woodenarmor", 269},   {"hp", 305},            {"appetite", 307},
        {"morale", 308},        {"heat", 316},          {"magicpower", 324},
        {"noagingland", 357},   {"formationfighter", 366}, {"undisciplined", 367},
        {"inspirational", 368}, {"def", 377},           {"slave", 380},
        {"invulnerable", 382},  {"doomhorror", 391},    {"greaterhorror", 391},
        {"lesserhorror", 391},  {"sailing", 410},       {"mapspeed", 426},
        {"bodyguard", 432},     {"deathbanish", 434},   {"noaging", 479},
        {"reqlab", 469},        {"noreqlab", 469},      {"reqtemple", 470},
        {"noreqtemple", 470},   {"iceweapon", 482},     {"blessbers", 525},
        {"magicarmor", 557},    {"beartattoo", 558},    {"snaketattoo", 562},
        {"combatcaster", 581},  {"nomovepen", 583},     {"addupkeep", 589},
        {"swift", 595},         {"spiritsight", 607},   {"yearturn", 626},
        {"skip", 900},          {"skip2", 900},         {"flail", 935},
        {"beam", 938},          {"notdismounted", 942}, {"enchrebate10", 1000},
        {"enchrebate100", 1004}, {"truesight", 1011},   {"mountmnr", 1015},
        {"att", 1057},          {"str", 1058},          {"regeneration", 1065},
        {"dread", 1089},        {"skilledrider", 1097}, {"castledef", 1118},
        {"divinebeing", 1130},  {"unmountedspr1", 1135}, {"noweapon", 1136},
        {"bestowtomount", 1437},
    };
    for (const wordkey &r : rows) EXPECT_EQ(ukeybyword(r.word), r.key) << r.word;
}

// Command words of the nation space (nations, sites, pretender designs).
TEST(AttrKeys, NationSpaceWords)
{
    // Numbered words fold together here too: "coastrec", "coastunit1" and "coastunit3" all give
    // 736, while "coastcom" and "coastcom2" give 737. The key alone does not tell which of the
    // words was used.
    const wordkey rows[] = {
        {"mon", 11},            {"com", 12},            {"gold", 13},
        {"res", 14},            {"supply", 20},         {"homemon", 29},
        {"homecom", 30},        {"domwar", 42},         {"golemhp", 43},
        {"templecost", 133},    {"labcost", 134},       {"landcom", 163},
        {"landrec", 164},       {"coastnation", 185},   {"uwcom", 186},
        {"uwrec", 187},         {"uwbuild", 275},       {"uwnation", 293},
        {"forestrec", 294},     {"deepcom", 307},       {"noforeignrec", 316},
        {"fortera", 351},       {"buildcoastfort", 356}, {"nationinc", 358},
        {"halfdeathpop", 360},  {"nat", 373},           {"minegold", 383},
        {"forestlabcost", 387}, {"mounttemplecost", 396}, {"mountainfortrec", 690},
        {"forestfortcom", 693}, {"idealcold", 705},     {"cavefortrec", 720},
        {"farmfortcom", 733},   {"coastrec", 736},      {"coastunit1", 736},
        {"coastunit3", 736},    {"coastcom", 737},      {"coastcom2", 737},
        {"blessmor", 1000},     {"blessatt", 1001},     {"blessmr", 1003},
        {"blessdtv", 1004},     {"blesshp", 1005},      {"blessstr", 1006},
        {"blessfireres", 1007}, {"blesscoldres", 1008}, {"blessshockres", 1009},
        {"blesspoisres", 1010}, {"blessreinvig", 1011}, {"blessairshld", 1012},
        {"blessanimawe", 1013}, {"blessawe", 1014},     {"blessdarkvis", 1015},
        {"blessprec", 1016},
    };
    for (const wordkey &r : rows) EXPECT_EQ(nkeybyword(r.word), r.key) << r.word;
}

// The same number means different things in the two spaces, and a word of
// one space is unknown in the other.
TEST(AttrKeys, SameNumberDifferentMeaning)
{
    // A number with the word that owns it in each space. The unit word may be null, and then just
    // the nation side is checked.
    struct row {
        int key;
        const char *unitword, *nationword;
    };
    const row rows[] = {
        {42, "waterrange", "domwar"},
        {13, nullptr, "gold"},
        {275, "unique", "uwbuild"},
        {293, "darkpower", "uwnation"},
        {305, "hp", "seacom"},
        {390, "stealthboost", "swamptemplecost"},
        {1000, "enchrebate10", "blessmor"},
        {1011, "truesight", "blessreinvig"},
    };
    for (const row &r : rows) {
        if (r.unitword) {
            EXPECT_EQ(ukeybyword(r.unitword), r.key) << r.unitword;
            // The unit words listed here must be wholly unknown to the nation space, hence -1 and
            // not merely a different number.
            EXPECT_EQ(nkeybyword(r.unitword), -1) << r.unitword;
        }
        EXPECT_EQ(nkeybyword(r.nationword), r.key) << r.nationword;
        // This asks for a different number and not for -1, because a nation word may also exist
        // among the unit words, as "gold" does with 452 there and 13 here.
        EXPECT_NE(ukeybyword(r.nationword), r.key) << r.nationword;
    }
    // "gold" exists in both spaces, under different numbers.
    EXPECT_EQ(ukeybyword("gold"), 452);
    EXPECT_EQ(nkeybyword("gold"), 13);
    // Both enumerators carry 42. They can be compared only after keynr has turned them into plain
    // numbers, since the types themselves do not convert.
    EXPECT_EQ(keynr(ukey::waterrange), keynr(nkey::domwar));
}

// A key of one space does not pass for a key of the other, nor for a plain
// number, without a cast.
TEST(AttrKeys, SpacesDoNotMix)
{
    // These are settled while compiling, so a change from scoped to plain enums breaks the build
    // and not just a test run. They cover implicit conversion; a static_cast from a number still
    // works, and other tests use it to reach keys by number.
    static_assert(!std::is_convertible_v<ukey, nkey>);
    static_assert(!std::is_convertible_v<nkey, ukey>);
    static_assert(!std::is_convertible_v<ukey, int>);
    static_assert(!std::is_convertible_v<int, ukey>);
    static_assert(!std::is_convertible_v<nkey, int>);
    // The limits are part of what is pinned, so a key added outside them has to move them. At the
    // upper end of the nation space the limit is a real key: blessaging is 1020, the same as
    // nkeymax.
    EXPECT_EQ(ukeymin, 10);
    EXPECT_EQ(ukeymax, 1438);
    EXPECT_EQ(nkeymin, 11);
    EXPECT_EQ(nkeymax, 1020);
}

// Keys no command sets still keep the numbers the rules read them by.
TEST(AttrKeys, KeysWithoutWords)
{
    // Rows name the enumerator itself, as there is no word to look up.
    struct row {
        ukey key;
        int nr;
    };
    const row rows[] = {
        {ukey::sailspace, 112},       {ukey::extracommand, 160}, {ukey::female, 179},
        {ukey::nopathlevels, 180},    {ukey::setitem, 227},      {ukey::mapfly, 229},
        {ukey::mapflymove, 230},      {ukey::hploss, 254},       {ukey::projectionshape, 331},
        {ukey::undying, 415},         {ukey::enchawe, 520},      {ukey::fixedmorale, 532},
        {ukey::neednoteat, 537},      {ukey::armormapmove, 582}, {ukey::uwrange, 603},
        {ukey::cansail, 645},         {ukey::nohelmet, 657},     {ukey::trueblind, 661},
        {ukey::worldincome, 697},     {ukey::armslost, 800},     {ukey::eyeslost, 802},
        {ukey::notmounted, 943},      {ukey::armorencpct, 1027}, {ukey::crown, 1423},
        {ukey::stackable, 1431},      {ukey::arms, 1432},        {ukey::mountflags, 1436},
    };
    // No word is streamed on failure, so the message shows just the two numbers; find the row by
    // its expected number.
    for (const row &r : rows) EXPECT_EQ(keynr(r.key), r.nr);
    // 661 is another shared number: trueblind in the unit space, sacredmon in the nation space.
    EXPECT_EQ(keynr(nkey::sacredmon), 661);
    EXPECT_EQ(keynr(nkey::blessrange), 1017);
    EXPECT_EQ(keynr(nkey::blessaging), 1020);
    EXPECT_EQ(nkeybyword(""), -1);
}
