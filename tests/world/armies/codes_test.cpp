/*
 * These tests fix the translation of numeric codes into text and flag bits: host orders, battle
 * orders, afflictions, terrain, controllers and message types. Nearly all of them run a table of
 * inputs and expected results through one function, with SCOPED_TRACE naming the failing row. Host
 * orders are described by a hostorderfacts value that order builds and formatted turns into a
 * string, so no game world has to be set up. The tables include gaps and values just outside the
 * valid range, because the functions must answer those with a fixed fallback, an unchanged mask or
 * a controlled exit.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/exit.h"
#include "world/units/affliction.h"
#include "world/armies/batorder.h"
#include "world/nations/controller.h"
#include "world/armies/hostorder.h"
#include "world/provinces/terrain.h"

namespace {

// The size handed on is separate from the real buffer, so that a test can claim a shorter one; it
// must not exceed 200. Returning buf copies the text into a string before the array goes out of
// scope, which relies on the formatter ending it with a zero.
std::string formatted(const hostorderfacts &f, int size = 200)
{
    char buf[200];
    hostorderformat(f, buf, size);
    return buf;
}

// Sets the order and its first argument and leaves the other facts at their defaults; tests change
// single fields afterwards.
hostorderfacts order(int code, int arg0 = 0)
{
    hostorderfacts f;
    f.order = code;
    f.arg[0] = arg0;
    return f;
}

}  // namespace

// Orders whose text is their code alone, as the order list shows them.
TEST(HostOrderText, FixedTexts)
{
    struct row {
        int code;
        const char *text;
    };
    // Two codes may share a text, as 6 and 43 do with Preach, so a text cannot be turned back into
    // its code. The last rows take gaps in the numbering and values beyond its ends, which share
    // one fallback text.
    const row rows[] = {
        {1, "Move"}, {3, "Patrol"}, {4, "Research"}, {5, "Empowerment"}, {6, "Preach"},
        {7, "Search"}, {8, "Blood hunt"}, {10, "Prophet"}, {12, "Recruit"}, {15, "Dispelling"},
        {16, "Heal"}, {17, "Summon Allies"}, {18, "Build lab"}, {19, "Build temple"},
        {21, "Reanimate Gravelings"}, {22, "Reanimate Hollowmen"}, {23, "Reanimate Barrow Guards"},
        {24, "Reanimate Bone Riders"}, {25, "Reanimate Mourners"}, {26, "Reanimate Dusk Drakes"},
        {27, "Reanimate"}, {28, "Reanimate Bone Carts"}, {29, "Call Mist Wardens"}, {30, "Pillage"},
        {31, "Storm Castle"}, {32, "Break Siege"}, {33, "Sacrifice"}, {34, "Instill Uprising"},
        {43, "Preach"}, {44, "Demolish Fort"}, {45, "Demolish Lab"}, {46, "Move Patrol"},
        {47, "Attack"}, {48, "Assassinate"}, {49, "Death Match"}, {50, "Enter Site"},
        {54, "Call Spirits"}, {55, "Call Dimlings"}, {56, "Call Wraithlights"},
        {57, "Call Gloom Hounds"}, {58, "Corrupt"}, {61, "Lure"}, {64, "Demolish Temple"},
        {65, "Raid"}, {66, "Relinquish"}, {67, "Infiltrate"}, {68, "Sneak and attack"},
        {69, "Claim throne"}, {72, "Seduce"}, {73, "Wait"}, {74, "Hide and Wait"},
        {75, "Call Pale Watchers"}, {76, "Train Monster"}, {77, "Unify"}, {81, "Make Plague"},
        {82, "Enter Gateway"}, {84, "Reacquire mount"}, {85, "Auto Search"},
        {100, "Investigate (event)"}, {101, "Continue (event)"}, {102, "Accept (event)"},
        {103, "Decline (event)"}, {104, "Withdraw (event)"}, {105, "Attack (event)"},
        {106, "Diplomacy (event)"}, {107, "Subterfuge (event)"}, {108, "Magic (event)"},
        // codes without an order
        {13, "Unknown order"}, {35, "Unknown order"}, {42, "Unknown order"},
        {52, "Unknown order"}, {83, "Unknown order"}, {99, "Unknown order"},
        {109, "Unknown order"}, {255, "Unknown order"}, {-1, "Unknown order"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.code);
        // Unknown codes also count as orders without arguments.
        EXPECT_EQ(hostorderhasargs(r.code), 0);
        EXPECT_STREQ(hostordername(r.code), r.text);
        // The argument 7 must leave no trace in the text.
        EXPECT_EQ(formatted(order(r.code, 7)), r.text);
    }
}

// The orders whose text turns on the commander or his arguments.
TEST(HostOrderText, TextsThatDependOnTheCommander)
{
    struct row {
        const char *what;
        hostorderfacts f;
        const char *text;
    };
    // Variants are copies of a base with one field changed, so a differing text can be put down to
    // that field.
    hostorderfacts defend = order(ho_defend);
    hostorderfacts siege = defend;
    siege.siege = 1;
    hostorderfacts hide = order(ho_hide, 0);
    // Hide and Sneak are one order told apart by its target: 0 or the commander's own province 12
    // reads Hide, another province such as 13 reads Sneak.
    hide.lnr = 12;
    hostorderfacts hidehere = hide;
    hidehere.arg[0] = 12;
    hostorderfacts sneak = hide;
    sneak.arg[0] = 13;
    // The argument 40 does not appear in the text; the disciple flag alone picks the wording.
    hostorderfacts god = order(ho_callgod, 40);
    hostorderfacts disciple = god;
    disciple.disciple = 1;
    hostorderfacts slaves = order(ho_slaves);
    hostorderfacts heathens = slaves;
    heathens.heathens = 1;
    hostorderfacts forge = order(ho_forge, 12);
    forge.item = "Ember Blade";
    hostorderfacts monthlyforge = forge;
    monthlyforge.order = ho_monthlyforge;
    hostorderfacts fort = order(ho_buildfort);
    fort.fort = "Palisade";
    fort.fortmonths = 3;
    // Name and months are still filled in from the copy, which shows that the bad mark takes
    // precedence over both.
    hostorderfacts badfort = fort;
    badfort.fortbad = 1;
    const row rows[] = {
        {"defend", defend, "Defend"},
        {"siege", siege, "Siege"},
        {"hide without target", hide, "Hide"},
        {"hide in own province", hidehere, "Hide"},
        {"sneak elsewhere", sneak, "Sneak"},
        {"call god", god, "Call God"},
        {"call disciple", disciple, "Call Disciple"},
        {"slaves", slaves, "Capture Slaves"},
        {"heathens", heathens, "Mobilize Heathens"},
        {"forge", forge, "Forge Ember Blade"},
        {"monthly forge", monthlyforge, "Forge Ember Blade (monthly)"},
        {"fort", fort, "Build Palisade, 3 months remaining"},
        {"fort negative", badfort, "Build fort ???"},
        {"pearls", order(ho_pearls, 4), "Cultivate pearls (4)"},
        {"carcasses", order(ho_carcasses, 2), "Carcass collection (2)"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        // The counterpart of FixedTexts: for these orders hostorderhasargs has to answer 1.
        EXPECT_EQ(hostorderhasargs(r.f.order), 1);
        EXPECT_EQ(formatted(r.f), r.text);
    }
}

// The target is named when two conditions meet: arg[2] is a province from 1 to 1989, and the
// spell's effect is one that takes a target. Failing either, the text ends after the spell name,
// and the monthly suffix still follows.
TEST(HostOrderText, RitualNamesItsTargetOnlyForAProvinceAndATargetedSpell)
{
    struct row {
        int order, spell, target, fx;
        const char *text;
    };
    // Rows two to four probe the province range: 1989 is named, 0 and 1990 are not. The rows after
    // them keep the valid province 44 and vary the effect, which drops the target for 10030,
    // 10039, 10152, 10153 and 10156, while 10031 keeps it. Spell 7999 is the highest number
    // accepted.
    const row rows[] = {
        {ho_ritual, 5, 44, 1, "Cast Ember Rain at Greyholm"},
        {ho_ritual, 5, 1989, 1, "Cast Ember Rain at Greyholm"},
        {ho_ritual, 5, 0, 1, "Cast Ember Rain"},
        {ho_ritual, 5, 1990, 1, "Cast Ember Rain"},
        {ho_ritual, 7999, 44, 10030, "Cast Ember Rain"},
        {ho_ritual, 5, 44, 10039, "Cast Ember Rain"},
        {ho_ritual, 5, 44, 10152, "Cast Ember Rain"},
        {ho_ritual, 5, 44, 10153, "Cast Ember Rain"},
        {ho_ritual, 5, 44, 10156, "Cast Ember Rain"},
        {ho_monthlyritual, 1, 44, 10031, "Cast Ember Rain at Greyholm (monthly)"},
        {ho_monthlyritual, 1, -1, 10031, "Cast Ember Rain (monthly)"},
    };
    for (const row &r : rows) {
        hostorderfacts f = order(r.order, r.spell);
        // The target is the third argument, not the second; arg[0] holds the spell.
        f.arg[2] = r.target;
        f.spellfx = r.fx;
        f.spell = "Ember Rain";
        f.target = "Greyholm";
        SCOPED_TRACE(r.target);
        EXPECT_EQ(formatted(f), r.text);
    }
}

TEST(HostOrderTextDeath, RitualWithSpellOutsideTheTableStops)
{
    nocrashbox = 1;
    // Both values lie directly outside the accepted spells 1 to 7999. The formatter must stop the
    // program with a message instead of reading beyond the table.
    for (int spell : {0, 8000}) {
        hostorderfacts f = order(ho_ritual, spell);
        EXPECT_EXIT(formatted(f), testing::ExitedWithCode(1), "hot: bad spell");
    }
}

TEST(HostOrderText, CultRiteSteps)
{
    struct row {
        int order, arg;
        const char *text;
    };
    // The two rites number their steps differently. The cult rite has its own texts for 0 to 7,
    // and other values fall back to Ulqatharr. The death rite starts at 8 and ends at 16, and
    // outside that range it falls back to the text of its first step, so 0, 8 and 17 read the
    // same.
    const row rows[] = {
        {ho_cultrite, 0, "Heretic preachings"},
        {ho_cultrite, 1, "The stars are right"},
        {ho_cultrite, 2, "Hear the void"},
        {ho_cultrite, 5, "That is not a star"},
        {ho_cultrite, 7, "See the signs in the sky"},
        {ho_cultrite, 8, "Ulqatharr"},
        {ho_cultrite, -1, "Ulqatharr"},
        {ho_deathrite, 8, "Attend funeral"},
        {ho_deathrite, 9, "Build mausoleum"},
        {ho_deathrite, 10, "Call the dead"},
        {ho_deathrite, 11, "All will be ashes"},
        {ho_deathrite, 12, "Whisper to the dead"},
        {ho_deathrite, 13, "Mutter"},
        {ho_deathrite, 14, "Festival for the dead"},
        {ho_deathrite, 15, "Open tomb"},
        {ho_deathrite, 16, "All will end"},
        {ho_deathrite, 17, "Attend funeral"},
        {ho_deathrite, 0, "Attend funeral"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.arg);
        EXPECT_EQ(formatted(order(r.order, r.arg)), r.text);
    }
    // Steps 3, 4 and 6 have their own names, all different from the rest.
    for (int step : {3, 4, 6}) EXPECT_STRNE(cultritename(step), "Ulqatharr");
    // Step 0 normally reads "Heretic preachings"; a rite leader's name replaces that text
    // completely.
    hostorderfacts led = order(ho_cultrite, 0);
    led.riteleader = "Orm the Pale";
    EXPECT_EQ(formatted(led), "Orm the Pale");
}

// The size includes the closing zero: 6 leaves room for the five letters "Subte", and 1 for an
// empty string. The text is cut silently, without an error.
TEST(HostOrderText, CutToTheBufferAndTerminated)
{
    hostorderfacts f = order(ho_evsubterfuge);
    EXPECT_EQ(formatted(f, 6), "Subte");
    EXPECT_EQ(formatted(f, 1), "");
}

// The text is put together from an order word and a target word, each with its own trailing space,
// so the results end in a space. Code that compares or joins these texts has to reckon with it.
TEST(BattleOrderText, OrderWordThenTargetWord)
{
    struct row {
        int order, target;
        const char *text;
    };
    // Some orders ignore the target: 4, 5, 7, 10 and 13, the last of which also lacks the trailing
    // space. Order 9 puts the target in the middle: "Fire ", "archers ", "and keep distance ".
    // Targets 6, 0, 10 and -3 add no word. Order numbers without a text give an empty string,
    // whatever the target.
    const row rows[] = {
        {1, 1, "Attack commanders "},
        {2, 2, "Fire archers "},
        {3, 3, "Fly Attack cavalry "},
        {4, 2, "Guard Commander "},
        {5, 5, "Spells "},
        {6, 4, "Hold and Attack fliers "},
        {7, 1, "Retreat "},
        {9, 2, "Fire archers and keep distance "},
        {9, 6, "Fire and keep distance "},
        {10, 9, "Stay Behind Troops "},
        {11, 7, "Hold and Fire magic users "},
        {13, 1, "Advance and Spells"},
        {1, 5, "Attack closest "},
        {1, 6, "Attack "},
        {1, 8, "Attack large monsters "},
        {1, 9, "Attack rear "},
        {1, 0, "Attack "},
        {1, 10, "Attack "},
        {1, -3, "Attack "},
        {0, 1, ""},
        {8, 1, ""},
        {12, 1, ""},
        {14, 1, ""},
        {-1, 1, ""},
    };
    for (const row &r : rows) {
        // Packs both numbers into one: 902 is order 9 with target 2. The negative values do not
        // split as neatly.
        SCOPED_TRACE(r.order * 100 + r.target);
        char buf[100];
        batordertext(r.order, r.target, buf, sizeof buf);
        EXPECT_STREQ(buf, r.text);
    }
}

// A bit without a text of its own gives an empty string and not a null pointer, and so do the
// out-of-range value -1 and the top bit 63. Lost eyes and arms have separate functions.
TEST(AfflictionText, EveryAfflictionAtItsBit)
{
    struct row {
        int bit;
        const char *text;
    };
    const row rows[] = {
        {0, "Diseased"}, {12, "Blind"}, {24, "Crippled"}, {25, "Feeble minded"},
        {37, "Dementia"}, {22, "Mute"}, {18, "Limp"}, {20, "Weakened"},
        {21, "Battle fright"}, {23, "Chest wound"}, {26, "Never healing wound"},
        {31, "Lost head"}, {49, "Slayed Soul"},
        // the lost natural weapon's text comes with the monster type
        {4, ""}, {1, ""}, {63, ""}, {-1, ""},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.bit);
        EXPECT_STREQ(afflictionname(r.bit), r.text);
    }
    EXPECT_STREQ(losteyetext(1, 0), "Lost an eye");
    // The second eye gets its own wording when the second argument is 0; with 1 the text is the
    // plain one again.
    EXPECT_STREQ(losteyetext(2, 0), "Lost the other eye as well");
    EXPECT_STREQ(losteyetext(2, 1), "Lost an eye");
    EXPECT_STREQ(lostarmtext(), "Lost an arm");
}

// The result follows a fixed screen order and not the bit numbers: 25 and 22 come before 18, and 4
// comes after 26. Bits that are not afflictions of the list are skipped, which is why a mask with
// all 64 bits set gives just 13 entries.
TEST(AfflictionText, ListedInScreenOrderAndFeebleMindHidesDementia)
{
    std::uint64_t all = ~std::uint64_t{0};
    int bits[20];
    int n = listafflictions(all, bits, 20);
    EXPECT_EQ(std::vector<int>(bits, bits + n),
              (std::vector<int>{0, 12, 24, 25, 22, 18, 20, 21, 23, 26, 4, 31, 49}));

    // Without feeble mind, bit 37 does appear; in the full mask above it was left out because bit
    // 25 was set.
    n = listafflictions(afflmask(af_dementia) | afflmask(af_blind), bits, 20);
    EXPECT_EQ(std::vector<int>(bits, bits + n), (std::vector<int>{12, 37}));

    // The last argument limits how many entries are written: 3 keeps the first three in screen
    // order, and 0 writes nothing and returns 0.
    n = listafflictions(all, bits, 3);
    EXPECT_EQ(std::vector<int>(bits, bits + n), (std::vector<int>{0, 12, 24}));
    EXPECT_EQ(listafflictions(0, bits, 20), 0);
    EXPECT_EQ(listafflictions(all, bits, 0), 0);
}

// The flag bits at the positions the world records and the game files use.
TEST(FlagWords, BitsAtTheirPositions)
{
    struct row {
        std::uint64_t value, expected;
    };
    // The expected values are written as plain positions, so renumbering a constant fails here
    // before it can misread stored data. The constants come in two kinds: af_ and tb_ names are
    // bit numbers that need afflmask or tmask, while f2_ and bf_ names are masks already. The
    // shifts use 1ull because positions above 31 do not fit a 32-bit integer.
    const row rows[] = {
        {afflmask(af_diseased), 1ull << 0},      {afflmask(af_lostweapon), 1ull << 4},
        {afflmask(af_blind), 1ull << 12},        {afflmask(af_limp), 1ull << 18},
        {afflmask(af_weakened), 1ull << 20},     {afflmask(af_fright), 1ull << 21},
        {afflmask(af_mute), 1ull << 22},         {afflmask(af_chestwound), 1ull << 23},
        {afflmask(af_crippled), 1ull << 24},     {afflmask(af_feebleminded), 1ull << 25},
        {afflmask(af_neverheal), 1ull << 26},    {afflmask(af_losthead), 1ull << 31},
        {afflmask(af_dementia), 1ull << 37},     {afflmask(af_slayedsoul), 1ull << 49},
        {f2_mount, 1ull << 48},                  {f2_anonymous, 1ull << 52},
        {tmask(tb_small), 1ull << 0},            {tmask(tb_large), 1ull << 1},
        {tmask(tb_sea), 1ull << 2},              {tmask(tb_freshwater), 1ull << 3},
        {tmask(tb_highlands), 1ull << 4},        {tmask(tb_swamp), 1ull << 5},
        {tmask(tb_waste), 1ull << 6},            {tmask(tb_forest), 1ull << 7},
        {tmask(tb_farm), 1ull << 8},             {tmask(tb_nostart), 1ull << 9},
        {tmask(tb_manysites), 1ull << 10},       {tmask(tb_deepsea), 1ull << 11},
        {tmask(tb_cave), 1ull << 12},            {tmask(tb_firesite), 1ull << 13},
        {tmask(tb_airsite), 1ull << 14},         {tmask(tb_watersite), 1ull << 15},
        {tmask(tb_earthsite), 1ull << 16},       {tmask(tb_astralsite), 1ull << 17},
        {tmask(tb_deathsite), 1ull << 18},       {tmask(tb_naturesite), 1ull << 19},
        {tmask(tb_bloodsite), 1ull << 21},       {tmask(tb_holysite), 1ull << 22},
        {tmask(tb_mountains), 1ull << 23},       {tmask(tb_throne), 1ull << 25},
        {tmask(tb_goodstart), 1ull << 26},       {tmask(tb_nothrone), 1ull << 27},
        {tmask(tb_warmer), 1ull << 30},          {tmask(tb_colder), 1ull << 31},
        {tmask(tb_vast), 1ull << 33},            {tmask(tb_infernal), 1ull << 34},
        {tmask(tb_void), 1ull << 35},            {tmask(tb_cavewall), 1ull << 36},
        {tmask(tb_gateway), 1ull << 37},         {tmask(tb_flooded), 1ull << 38},
        {tmask(tb_cavelook), 1ull << 59},        {bf_pass, 1},
        {bf_river, 2},                           {bf_impassable, 4},
    };
    for (size_t i = 0; i < std::size(rows); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].value, rows[i].expected);
    }
}

// The kind comes from the whole mask, not from a single bit, so the order in which combinations
// are tested matters: a check for sea alone would swallow gorge, kelp forest and flooded cave if
// it came first.
TEST(Terrain, KindFromTheCombinationOfBits)
{
    struct row {
        std::uint64_t mask;
        terrainkind kind;
    };
    const std::uint64_t sea = tmask(tb_sea), cave = tmask(tb_cave), high = tmask(tb_highlands);
    // Size and fresh water do not change the kind, so that mask is still plains. Within the sea,
    // highlands outweigh deep sea and give a gorge. With mountains and highlands together,
    // mountains win. A cave with sea and highlands has a kind of its own instead of falling to
    // either pair.
    const row rows[] = {
        {0, tk_plains},
        {tmask(tb_small) | tmask(tb_freshwater), tk_plains},
        {sea, tk_sea},
        {sea | tmask(tb_deepsea), tk_deepsea},
        {sea | high, tk_gorge},
        {sea | tmask(tb_deepsea) | high, tk_gorge},
        {sea | tmask(tb_forest), tk_kelpforest},
        {high, tk_highlands},
        {tmask(tb_mountains) | high, tk_mountains},
        {tmask(tb_swamp), tk_swamp},
        {tmask(tb_waste), tk_waste},
        {tmask(tb_forest), tk_forest},
        {tmask(tb_farm), tk_farmland},
        {cave, tk_cave},
        {cave | sea, tk_floodedcave},
        {cave | high, tk_crystalcave},
        {cave | tmask(tb_swamp), tk_dripcave},
        {cave | tmask(tb_forest), tk_caveforest},
        {cave | sea | high, tk_floodedcrystalcave},
    };
    for (size_t i = 0; i < std::size(rows); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(terrainkindof(rows[i].mask), rows[i].kind);
    }
}

// Two pairs exclude each other, throne with no throne and warmer with colder. Setting one clears
// its partner and leaves unrelated bits alone, as the sea bit in the third row shows.
TEST(Terrain, ExclusiveBitsClearTheirPartner)
{
    struct row {
        std::uint64_t before;
        int bit;
        std::uint64_t after;
    };
    // Bits 64 and -1 must leave the mask untouched, since shifting a 64-bit value by such an
    // amount is undefined in C++. Bit 63 is the highest valid one and is set normally.
    const row rows[] = {
        {tmask(tb_nothrone), tb_throne, tmask(tb_throne)},
        {tmask(tb_throne), tb_nothrone, tmask(tb_nothrone)},
        {tmask(tb_colder) | tmask(tb_sea), tb_warmer, tmask(tb_warmer) | tmask(tb_sea)},
        {tmask(tb_warmer), tb_colder, tmask(tb_colder)},
        {tmask(tb_warmer), tb_forest, tmask(tb_warmer) | tmask(tb_forest)},
        {tmask(tb_sea), 64, tmask(tb_sea)},
        {tmask(tb_sea), -1, tmask(tb_sea)},
        {0, 63, 1ull << 63},
    };
    for (size_t i = 0; i < std::size(rows); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(setterrainbit(rows[i].before, rows[i].bit), rows[i].after);
    }
    EXPECT_EQ(clearterrainbit(tmask(tb_sea) | tmask(tb_cave), tb_cave), tmask(tb_sea));
    // Clearing has the same guard: bit 70 changes nothing.
    EXPECT_EQ(clearterrainbit(tmask(tb_sea), 70), tmask(tb_sea));
}

// Bits 2 and 25, sea and throne, are real terrain bits but have no label here, so an empty text
// does not mean that the bit is invalid.
TEST(Terrain, EditorLabels)
{
    struct row {
        int bit;
        const char *text;
    };
    const row rows[] = {
        {0, "Small prov."}, {1, "Large prov."}, {3, "& River"}, {9, "No start"},
        {10, "Many sites"}, {26, "Start"}, {30, "Warmer"}, {31, "Colder"},
        {2, ""}, {25, ""}, {-1, ""},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.bit);
        EXPECT_STREQ(terrainlabel(r.bit), r.text);
    }
}

// Both -1 and -2 read as defeated. Other values outside 1 and 2, including 0, give the question
// marks.
TEST(ControllerText, EveryValue)
{
    struct row {
        int controller;
        const char *text;
    };
    const row rows[] = {
        {1, "Human"}, {2, "AI"}, {-1, "Defeated"}, {-2, "Defeated"},
        {0, "???"}, {3, "???"}, {4, "???"}, {-3, "???"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.controller);
        EXPECT_STREQ(controllertext(r.controller), r.text);
    }
}

// Types 5 and 8 are the two scout reports that the army cache tests post. Diplomacy is probed at
// both ends: 20 and 254 belong to it, their neighbours 19 and 255 do not. No type in the table is
// both.
TEST(MessageType, ScoutReportsAndDiplomacy)
{
    struct row {
        int type, scout, diplo;
    };
    const row rows[] = {
        {5, 1, 0}, {8, 1, 0}, {0, 0, 0}, {6, 0, 0}, {19, 0, 0},
        {20, 0, 1}, {254, 0, 1}, {255, 0, 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.type);
        EXPECT_EQ(isscoutmsg(r.type), r.scout);
        EXPECT_EQ(isdiplomsg(r.type), r.diplo);
    }
}
