// Every mod error of the entity parsers ends the program with its message
// and exit code 1; each runs in a child process.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "world/tables/item.h"
#include "mods/core/modexec.h"
#include "mods/parsers/parsers.h"
#include "runtime/exit.h"
#include "world/game/settings.h"
#include "tests/mods/entity/entityfixture.h"
#include "world/tables/monster.h"

namespace {

// Puts a backslash before each character with a meaning in a regular expression, since death tests
// match messages as patterns. Unescaped, "[599]" would match a single 5 or 9; escaped it becomes
// "\[599\]" and matches the text itself. The backslash is in the set as well, which the
// "\\host\pic.tga" cases need.
std::string escaped(const std::string &s)
{
    std::string out;
    for (char c : s) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) out += '\\';
        out += c;
    }
    return out;
}

// Gives each test freshly shipped tables, so tests may fill tables and move sprite counters
// without putting them back. Text-only mode is on for the length of a test and switched off
// afterwards, while nocrashbox stays set.
class EntityFatal : public ::testing::Test {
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

// One faulty mod text, the parser that reads it and the message it must end with. The message
// leaves out the "Mod fixture.zqm, line N: " part, which expectfatal puts in front.
struct fatalcase {
    entityparser parser;
    std::string text;
    std::string message;
};

// Each case's fault stands on its last line.
void expectfatal(const fatalcase &c)
{
    int line = 0;
    for (char ch : c.text) line += ch == '\n';
    if (!c.text.empty() && c.text.back() != '\n') line++;
    // The parser runs in the child, so the tables and counters of the test itself stay as they
    // were. The pattern may match anywhere in the error output, but the line end behind the
    // message makes extra words after it fail the test.
    EXPECT_EXIT(runparser(c.parser, c.text), ::testing::ExitedWithCode(1),
                "Mod fixture\\.zqm, line " + std::to_string(line) + ": " + escaped(c.message) + "\n")
        << c.text;
}

// Shown by the mod text, so a failing case names itself.
void PrintTo(const fatalcase &c, std::ostream *os) { *os << c.text; }

// Most cases open weapon 600 first, because a command such as #dmg needs a weapon being modded.
// 599 is thus refused right next to a number that is accepted. Trailing blanks, as in "#att   ",
// count as no value at all. Messages in square brackets repeat the argument as written, quotation
// marks included, so a name appears as ["Nope"] and a missing one as [].
std::vector<fatalcase> weaponscases()
{
    const auto w = parsemodweapons;
    std::vector<fatalcase> cases = {
        {w, "#newweapon 599\n", "Bad #newweapon command [599]"},
        {w, "#newweapon 4000\n", "Bad #newweapon command [4000]"},
        {w, "#selectweapon \"Nope\"\n", "Bad #selectweapon command [\"Nope\"]"},
        {w, "#selectweapon 4000\n", "Bad #selectweapon command [4000]"},
        {w, "#selectweapon\n", "Bad #selectweapon command []"},
        {w, "#newweapon 600\n#newweapon 601\n", "You must end modding the weapon before using a #new... or #select... command (#newweapon 601)"},
        {w, "#newweapon 600\n#selectitem 1\n", "You must end modding the weapon before using a #new... or #select... command (#selectitem 1)"},
        {w, "#newweapon 600\n#name \"\"\n", "#name, empty name (#name \"\")"},
        {w, "#newweapon 600\n#copyweapon 4000\n", "bad #copyweapon command [4000]"},
        {w, "#newweapon 600\n#copyweapon \"Nope\"\n", "bad #copyweapon command [\"Nope\"]"},
        {w, "#newweapon 600\n#sample \"/tmp/boom.wav\"\n", "#sample '/tmp/boom.wav', not a relative path"},
        {w, "#newweapon 600\n#sample \"snd/../../boom.wav\"\n", "#sample 'snd/../../boom.wav', not a relative path"},
        {w, "#newweapon 600\n#secondaryeffect \"Nope\"\n", "Bad #secondaryeffect command [\"Nope\"]"},
        {w, "#newweapon 600\n#secondaryeffectalways 4000\n", "Bad #secondaryeffectalways command [4000]"},
        {w, "#newweapon 600\n#flyspr\n", "bad flyspr"},
        {w, "#newweapon 600\n#dmg\n", "bad dmg for new weapon"},
        {w, "#newweapon 600\n#att   \n", "bad att for new weapon"},
        {w, "#newweapon 600\n#def\n", "bad def for new weapon"},
        {w, "#newweapon 600\n#nratt\n", "bad nratt for new weapon"},
        {w, "#newweapon 600\n#len\n", "bad len for new weapon"},
        {w, "#newweapon 600\n#range\n", "bad range for new weapon"},
        {w, "#newweapon 600\n#ammo\n", "bad ammo for new weapon"},
        {w, "#newweapon 600\n#aoe\n", "bad aoe for new weapon"},
        {w, "#newweapon 600\n#rcost\n", "bad rcost for new weapon"},
        {w, "#newweapon 600\n#explspr\n", "bad explspr for weapon"},
        {w, "#newweapon 600\n#sound\n", "bad sound for weapon"},
    };
    return cases;
}

// Here #newarmor stands without a number in the cases that test later commands, so the parser
// picks the row itself. The #newmonster case shows that an open armor block also refuses commands
// that belong to another parser.
std::vector<fatalcase> armorscases()
{
    const auto a = parsemodarmors;
    std::vector<fatalcase> cases = {
        {a, "#newarmor 199\n", "Bad #newarmor command [199]"},
        {a, "#newarmor 2000\n", "Bad #newarmor command [2000]"},
        {a, "#selectarmor \"Nope\"\n", "Bad #selectarmor command [\"Nope\"]"},
        {a, "#selectarmor 2000\n", "Bad #selectarmor command [2000]"},
        {a, "#newarmor\n#newmonster\n", "You must end modding the armor before using a #new... or #select... command (#newmonster)"},
        {a, "#newarmor\n#name \"\"\n", "#name, empty name"},
        {a, "#newarmor\n#copyarmor 2500\n", "bad #copyarmor command [2500]"},
        {a, "#newarmor\n#copyarmor \"Nope\"\n", "bad #copyarmor command [\"Nope\"]"},
        {a, "#newarmor\n#type\n", "bad type for new armor"},
        {a, "#newarmor\n#prot\n", "bad prot for new armor"},
        {a, "#newarmor\n#def\n", "bad def for new armor"},
        {a, "#newarmor\n#enc\n", "bad enc for new armor"},
        {a, "#newarmor\n#rcost\n", "bad rcost for new armor"},
    };
    return cases;
}

// New monsters may be numbered 5000 to 19998: the cases refuse 4999 and 19999, and other tests
// here use both ends. The cost cases sit just outside the fields, such as 32768 and -32769 for
// #rcost and 2147483648 for #rpcost, while 99999999999 doesn't even fit 32 bits and must still be
// reported as written.
std::vector<fatalcase> monsterscases()
{
    const auto m = parsemodmonsters;
    std::vector<fatalcase> cases = {
        {m, "#newmonster 4999\n", "Bad #newmonster command [4999]"},
        {m, "#newmonster 19999\n", "Bad #newmonster command [19999]"},
        {m, "#selectmonster \"Nobody\"\n", "Bad #selectmonster command [\"Nobody\"]"},
        {m, "#selectmonster 20000\n", "Bad #selectmonster command [20000]"},
        {m, "#newmonster\n#selectmonster 1\n", "You must end modding the monster before using a #new... or #select... command (#selectmonster 1)"},
        {m, "#newmonster\n#name \"\"\n", "#name, empty name"},
        {m, "#newmonster\n#unmountedspr2 \"a.tga\"\n", "unmountedspr2 without unmountedspr1 in mod"},
        {m, "#newmonster\n#copystats\n", "bad copystats"},
        {m, "#newmonster\n#copyspr   \n", "bad copyspr"},
        {m, "#newmonster\n#weapon\n", "bad weapon for new monster"},
        {m, "#newmonster\n#armor\n", "bad armor for new monster"},
        {m, "#newmonster\n#descr \"\"\n", "bad descr for new monster"},
        {m, "#newmonster\n#gcost\n", "bad gcost for new monster"},
        {m, "#newmonster\n#gcost 40000\n", "bad gcost for new monster [40000]"},
        {m, "#newmonster\n#gcost 99999999999\n", "bad gcost for new monster [99999999999]"},
        {m, "#newmonster\n#rcost 32768\n", "bad rcost for new monster [32768]"},
        {m, "#newmonster\n#rcost -32769\n", "bad rcost for new monster [-32769]"},
        {m, "#newmonster\n#rpcost 2147483648\n", "bad rpcost for new monster [2147483648]"},
        {m, "#newmonster\n#rcost\n", "bad rcost for new monster"},
        {m, "#newmonster\n#rpcost\n", "bad rpcost for new monster"},
        {m, "#newmonster\n#mapmove\n", "bad mapmove for new monster"},
        {m, "#newmonster\n#plainshape \"Nobody\"\n", "Bad #plainshape command, no monster called 'Nobody'"},
        {m, "#newmonster\n#onebattlespell \"Nospell\"\n", "Bad #onebattlespell command, no spell called 'Nospell'"},
        {m, "#newmonster\n#startitem \"Noitem\"\n", "Bad #startitem command, no item called 'Noitem'"},
    };
    // Each stat is given blanks only. For "hp" the text is "#newmonster\n#hp  \n" and the message
    // "bad hp for new monster".
    for (const char *v : {"ap", "size", "hp", "prot", "str", "enc", "prec", "att", "def", "mr", "mor"})
        cases.push_back({m, std::string("#newmonster\n#") + v + "  \n", std::string("bad ") + v + " for new monster"});
    // Six commands with six bad arguments each make 36 cases. A missing name and an empty one get
    // the same message.
    for (const char *s : {"spr1", "spr2", "xspr1", "xspr2", "unmountedspr1", "unmountedspr2"}) {
        cases.push_back({m, std::string("#newmonster\n#") + s + " \"\"\n", std::string("#") + s + ", no filename"});
        cases.push_back({m, std::string("#newmonster\n#") + s + "\n", std::string("#") + s + ", no filename"});
        // An absolute path, a network path, a home folder and a path that climbs out of its start
        // folder. #unmountedspr2 stands here without #unmountedspr1 and still gets the path
        // message, so the path has to be checked before the missing partner.
        for (const char *bad : {"/abs/pic.tga", "\\\\host\\pic.tga", "~/pic.tga", "pics/../../pic.tga"})
            cases.push_back({m, std::string("#newmonster\n#") + s + " \"" + bad + "\"\n",
                             std::string("#") + s + " '" + bad + "', not a relative path"});
    }
    return cases;
}

// The message names the line of the file: comments, CR-LF line ends, '$'
// signs and texts over several lines do not shift the count.
TEST_F(EntityFatal, MessagesNameTheLineOfTheFile)
{
    const char *text = "-- made by hand\r\n"
                       "#newmonster 5000\r\n"
                       "#descr \"one\r\n"
                       "two\"\r\n"
                       "\r\n"
                       "#name \"$$\" -- dollar signs vanish\r\n"
                       "#end\r\n";
    EXPECT_EXIT(runparser(parsemodmonsters, text), ::testing::ExitedWithCode(1),
                "Mod fixture\\.zqm, line 6: #name, empty name\n");
    EXPECT_EXIT(runparser(parsemoditems, "#newitem\n#name \"Fine\"\n#end\n\n#newitem\n#newitem\n"),
                ::testing::ExitedWithCode(1), "Mod fixture\\.zqm, line 6: You must end modding the item");
}

TEST_F(EntityFatal, MonsterSpritesRunOut)
{
    // A new monster takes two sprites, here 24574 and 24575, and the counter ends on the second.
    lastmonspr = 24573;  // the last pair still fits
    runparser(parsemodmonsters, "#newmonster\n#name \"Last\"\n#end\n");
    EXPECT_EQ(monster[5000].spr, 24574);
    EXPECT_EQ(lastmonspr, 24575);
    // Set again because the accepted monster moved the counter to 24575. From 24574 a pair would
    // need 24576, so one free number is not enough. The three commands below all draw on this
    // counter, and each has its own message.
    lastmonspr = 24574;
    expectfatal({parsemodmonsters, "#newmonster\n", "newmon: too many sprites (24574)"});
    expectfatal({parsemodmonsters, "#selectmonster 1\n#xspr1 \"a.tga\"\n", "xspr1: too many sprites"});
    expectfatal({parsemodmonsters, "#selectmonster 1\n#unmountedspr1 \"a.tga\"\n", "unms1: too many sprites"});
}

// A table whose every new row has a name takes no further monster: a mod
// error, never a write past the table.
TEST_F(EntityFatal, FullMonsterTable)
{
    runparser(parsemodmonsters, "#newmonster 5000\n#name \"First\"\n#end\n");
    // Names every new row but the last, which holds the end row. A row counts as free for a
    // #newmonster without a number only while it has no name.
    for (int i = firstnewmonster; i < monstercap - 1; i++) setmonname(i, "Taken");
    // A number given outright still opens a row that already has a name; only the search for a
    // free row can run out.
    runparser(parsemodmonsters, "#newmonster 19998\n#name \"Still Fine\"\n#end\n");
    EXPECT_STREQ(monster[monstercap - 1].name, "end");
    expectfatal({parsemodmonsters, "#newmonster\n", "#newmonster: too many monsters"});
}

// The messages for an unclosed item repeat the command without its '#', as in "(newitem)", unlike
// those of the other parsers. Row 1999 is the end row and can't be copied. #autospell refuses a
// bare number such as 12.
std::vector<fatalcase> itemscases()
{
    const auto i = parsemoditems;
    std::vector<fatalcase> cases = {
        {i, "#newitem\n#newitem\n", "You must end modding the item before using a #new... or #select... command (newitem)"},
        {i, "#newitem\n#selectitem 1\n", "You must end modding the item before using a #new... or #select... command (selectitem 1)"},
        {i, "#newitem\n#descr \"\"\n", "bad descr for magic item"},
        {i, "#newitem\n#copyitem 1999\n", "bad #copyitem for item [1999], the end row is no item"},
        {i, "#newitem\n#name \"\"\n", "bad name for magic item"},
        {i, "#newitem\n#spr \"\"\n", "#spr, no filename"},
        {i, "#newitem\n#spr \"/pic.tga\"\n", "#spr '/pic.tga', not a relative path"},
        {i, "#newitem\n#spr \"a/../../pic.tga\"\n", "#spr 'a/../../pic.tga', not a relative path"},
        {i, "#newitem\n#weapon\n", "bad #weapon for item []"},
        {i, "#newitem\n#armor  \n", "bad #armor for item []"},
        {i, "#newitem\n#restricted \"Nowhere\"\n", "bad #restricted for magic item (#restricted \"Nowhere\")"},
        {i, "#newitem\n#spell\n", "bad #spell for item []"},
        {i, "#newitem\n#autospell 12\n", "bad #autospell for item [12]"},
        {i, "#newitem\n#summon1 \"Nobody\"\n", "Bad #summon1 command, no monster called 'Nobody'"},
    };
    return cases;
}

// Costs fill the whole of their fields, and no more.
TEST_F(EntityFatal, CostsFillTheirFields)
{
    // Both limits of #rcost and #rpcost are stored unchanged. #gcost is uneven: -40000 is accepted
    // and becomes 0, while 40000 ends the program in the monster cases.
    runparser(parsemodmonsters, "#selectmonster 2\n#gcost 32767\n#rcost -32768\n#rpcost 2147483647\n#end\n"
                                "#selectmonster 3\n#gcost -40000\n#rcost 32767\n#rpcost -2147483648\n#end\n");
    EXPECT_EQ(monster[2].gcost, 32767);
    EXPECT_EQ(monster[2].rcost, -32768);
    EXPECT_EQ(monster[2].rpcost, 2147483647);
    EXPECT_EQ(monster[3].gcost, 0);
    EXPECT_EQ(monster[3].rcost, 32767);
    EXPECT_EQ(monster[3].rpcost, INT32_MIN);
}

// The item sprite file ends at the same number whether or not pictures are
// shown (this fixture runs text-only): a host takes no mod its players
// would refuse.
TEST_F(EntityFatal, ItemSpritesRunOutInTextOnlyMode)
{
    // Stops the test at once if text-only mode is off, since the rest would then prove nothing
    // about it.
    ASSERT_EQ(settings.textonly, 1);
    // One number is left, and an item takes a single sprite where a monster takes two. The first
    // item gets 24575 and leaves the counter there, which is why the next one fails without
    // setting it again.
    lastitemspr = 24574;
    runparser(parsemoditems, "#newitem\n#name \"Last\"\n#spr \"pics/last.tga\"\n#end\n");
    EXPECT_EQ(item[500].spr, 24575);
    expectfatal({parsemoditems, "#newitem\n#name \"One Too Many\"\n#spr \"pics/more.tga\"\n", "Too many sprites in mod"});
}

TEST_F(EntityFatal, FullItemTable)
{
    runparser(parsemoditems, "#newitem\n#end\n");
    // A constlevel of 1 makes a row count as taken, though it has no name. The loop runs from the
    // first new item, 500, and leaves out the last row, which is the end row.
    for (int n = 500; n < MAXITEMS - 1; n++) item[n].constlevel = 1;
    expectfatal({parsemoditems, "#newitem\n", "#newitem, too many magic items"});
}

// One test per case: each forks a child of a process holding the whole
// tables, so ctest spreads them over the cores.
class EntityFatalCase : public EntityFatal, public ::testing::WithParamInterface<fatalcase> {};

// SetUp of EntityFatal runs before each case, so no case depends on another or on their order.
TEST_P(EntityFatalCase, EndsWithItsMessage) { expectfatal(GetParam()); }

// The case lists are built when the tests are registered, before any SetUp has run, so these
// functions must not read the tables. Cases are named by their place in the list, such as
// Weapons/EntityFatalCase.EndsWithItsMessage/0, so one added in the middle renumbers those behind
// it.
INSTANTIATE_TEST_SUITE_P(Weapons, EntityFatalCase, ::testing::ValuesIn(weaponscases()));
INSTANTIATE_TEST_SUITE_P(Armors, EntityFatalCase, ::testing::ValuesIn(armorscases()));
INSTANTIATE_TEST_SUITE_P(Monsters, EntityFatalCase, ::testing::ValuesIn(monsterscases()));
INSTANTIATE_TEST_SUITE_P(Items, EntityFatalCase, ::testing::ValuesIn(itemscases()));

}  // namespace
