// The small mod parsers: constants, name lists, sounds, population types,
// mercenaries and blessings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "world/tables/merctempl.h"
#include "media/sound/samples.h"
#include "mods/core/modbackup.h"
#include "mods/core/modtext.h"
#include "mods/genconst.h"
#include "mods/parsers/parsers.h"
#include "world/nations/bless.h"
#include "runtime/exit.h"
#include "tests/runtime/scratchdir.h"
#include "world/nations/names.h"
#include "world/provinces/poptypes.h"
#include "world/tables/monster.h"

namespace {

using parser = void (*)(const modsource &);

// Runs one parser over a text held in memory, as if it were a mod file named fixture.zqm; that
// name appears in the expected error messages. The source is released only if the parser returns,
// so fatal cases belong inside EXPECT_EXIT.
void run(parser p, const std::string &text, const char *dir = "")
{
    modsource src;
    modloadtext(text.data(), static_cast<int>(text.size()), "fixture.zqm", src);
    // The folder is the base for relative file names such as those of #sample; most tests leave it
    // empty.
    std::snprintf(src.dir, sizeof src.dir, "%s", dir);
    p(src);
    modrelease(src);
}

// The fixture puts three named monsters into the table so that commands can find a type by name:
// Wolf is 1, Bear 2 and Ogre 3, with the end at 4.
class SmallParsers : public ::testing::Test {
protected:
    void SetUp() override
    {
        nocrashbox = 1;
        restoremoddata();
        // Three named monster types before the end row for the name lookups.
        setmonname(1, "Wolf");
        setmonname(2, "Bear");
        setmonname(3, "Ogre");
        setmonend(4);
    }
    void TearDown() override
    {
        restoremoddata();
        // The monster names were written directly and not by a mod, so restoring the mod data is
        // not enough to remove them.
        resetmonsters();
    }
};

TEST_F(SmallParsers, ConstantsAreClampedAndRestored)
{
    struct row {
        const char *text;
        const int32_t *value;
        int want;
    };
    // Values outside a constant's range move to the nearest limit: poppergold 0 becomes 1 and
    // 2000000 becomes 1000000. A command without a number counts as 0. A constant is also found
    // inside another command's block, as with turmoilincome.
    const row rows[] = {
        {"#poppergold 0\n", &poppergold, 1},
        {"#poppergold 2000000\n", &poppergold, 1000000},
        {"#deathdeath -20000\n", &deathdeath, -10000},
        {"#tempscalecap 9\n", &tempscalecap, 6},
        {"#misfortune\n", &misfortune, 0},
        {"#startresearch -5\n", &startresearch, 0},
        {"#arenagems 100001\n", &arenagems, 100000},
        {"#selectmonster 5\n#turmoilincome 7\n#end\n", &turmoilincome, 7},
        {"#researchscale 4\n#researchscale 6\n", &researchscale, 6},  // the last one wins
        {"#eventisrarex 4\n", &eventisrare, 15},                       // another word
    };
    for (const row &r : rows) {
        run(parsemodgeneral, r.text);
        EXPECT_EQ(*r.value, r.want) << r.text;
        // Restoring after each row keeps one constant's change from carrying over into the next
        // case or into the default values checked below.
        restoremoddata();
    }
    EXPECT_EQ(poppergold, 100);
    EXPECT_EQ(deathdeath, 20);
    EXPECT_EQ(turmoilincome, 3);
    EXPECT_FALSE(modhascopy(modtab::monster));  // constants take no copy
}

// Counts the names before the end of a list, which is either a null entry or the word "end"; the
// end itself is not counted.
int listlen(int l)
{
    int n = 0;
    while (nametype[l][n] && std::strcmp(nametype[l][n], "end") != 0) n++;
    return n;
}

TEST_F(SmallParsers, NameListsClearAddAndStartEmptyPastTheBuiltIns)
{
    const int before = listlen(0);
    // Row 70 lies past the built-in lists. A leftover is planted there to show that selecting list
    // 170 starts it empty even without #clear, and that the restore still brings the old entry
    // back.
    nametype[70][0] = "Stale";
    nametype[70][1] = "end";
    run(parsemodnametypes, "#selectnametype 100\n#clear\n#addname \"Ann\"\n#addname \"Bo\"\n#addname \"Cy\"\n#end\n"
                           "#selectnametype 170\n#addname \"Only\"\n#end\n");
    EXPECT_EQ(listlen(0), 3);
    EXPECT_STREQ(nametype[0][2], "Cy");
    EXPECT_EQ(listlen(70), 1);
    EXPECT_STREQ(nametype[70][0], "Only");
    restoremoddata();
    EXPECT_EQ(listlen(0), before);
    EXPECT_STREQ(nametype[70][0], "Stale");
    // Putting the end in slot 0 leaves the row empty for later tests.
    nametype[70][0] = "end";
}

TEST_F(SmallParsers, AFullNameListTakesNothing)
{
    std::string text = "#selectnametype 180\n";
    for (int i = 0; i < 1500; i++) text += "#addname \"N" + std::to_string(i) + "\"\n";
    run(parsemodnametypes, text + "#end\n");
    // The last slot is kept for the end, so of 1500 names N0 to N1498 are stored and N1499 is
    // dropped.
    EXPECT_EQ(listlen(80), 1499);
    EXPECT_STREQ(nametype[80][1498], "N1498");
}

TEST_F(SmallParsers, SoundRows)
{
    scratchdir d;
    mkdir((d / "snd").c_str(), 0700);
    d.put("snd/boom.sw", std::string(100, '\1'));
    run(parsemodsounds, "#selectsound 248\n#sample \"snd/boom.sw\"\n#smpmode\n#loop 999\n#end\n"
                        "#selectsound 12\n#loop 5\n#smpmode 3\n#end\n",
        d.path.c_str());
    // The stored name is the mod's folder joined with the path given in the command.
    EXPECT_EQ(std::string(sound[248].name), d / "snd/boom.sw");
    EXPECT_EQ(modmark[248], 1);
    EXPECT_EQ(sound[248].smpmode, 0);
    EXPECT_EQ(sound[248].loop, -1);  // past the table: dropped
    // A sample in row 248 raises the highest used number from the built-in 127; the restore below
    // must lower it again.
    EXPECT_EQ(highestsample(), 248);
    EXPECT_EQ(sound[12].loop, 5);
    EXPECT_EQ(sound[12].smpmode, 3);
    restoremoddata();
    EXPECT_STREQ(sound[248].name, "");
    EXPECT_EQ(highestsample(), 127);
    EXPECT_EQ(sound[12].loop, -1);
    EXPECT_EQ(modmark[248], 0);
    // A name or a negative number selects nothing.
    run(parsemodsounds, "#selectsound \"x\"\n#smpmode 4\n#selectsound -3\n#loop 4\n");
    // Row 0 is the one checked because text taken as a number would give 0, and the name "x" would
    // then have changed it.
    EXPECT_EQ(sound[0].smpmode, 0);
}

TEST_F(SmallParsers, PopulationTypes)
{
    // Whatever the game data put in row 9 is what the restore gives back.
    const int shipped = poptype[9][0];
    run(parsemodpoptypes, "#selectpoptype 9\n#clearrec\n#cleardef\n#addrecunit \"Wolf\"\n#addrecunit 2\n#addreccom \"ogre\"\n"
                          "#addrecunit 20000\n#defmult1 1500\n#defunit1 \"Bear\"\n#defunit1 1\n#end\n");
    // Units come first, then the marker -2, then commanders, then the end -1. "ogre" matches Ogre
    // in spite of its case, and unit 20000 is not stored.
    const int want[] = {1, 2, -2, 3, -1};
    for (int i = 0; i < 5; i++) EXPECT_EQ(poptype[9][i], want[i]) << i;
    // Each defence entry is a key and a value. #defmult1 is stored under 216 with 1500 cut to
    // 1000, and #defunit1 under 215, where the later 1 takes the place of Bear.
    EXPECT_EQ(poptypedef[9][0][0], 216);
    EXPECT_EQ(poptypedef[9][0][1], 1000);
    EXPECT_EQ(poptypedef[9][1][0], 215);
    EXPECT_EQ(poptypedef[9][1][1], 1);  // replaced, not appended
    EXPECT_EQ(poptypedef[9][2][0], 0);

    // Seven different words must give seven entries: the last, #defcom1, lands in slot 6 under key
    // 217, and the zero key in slot 7 ends the list.
    std::string full = "#selectpoptype 10\n#cleardef\n";
    const char *words[] = {"defunit1", "defunit1b", "defunit1c", "defmult1", "defmult1b", "defmult1c", "defcom1"};
    for (const char *w : words) full += std::string("#") + w + " 2\n";
    run(parsemodpoptypes, full + "#end\n");
    EXPECT_EQ(poptypedef[10][6][0], 217);
    EXPECT_EQ(poptypedef[10][7][0], 0);
    restoremoddata();
    EXPECT_EQ(poptype[9][0], shipped);
}

TEST_F(SmallParsers, Mercenaries)
{
    run(parsemodmercs, "#clearmercs\n#newmerc\n#name \"Red Band\"\n#unit \"Wolf\"\n#com \"Bear\"\n#level 5\n"
                       "#eramask 9\n#item \"a\"\n#item \"b\"\n#item \"c\"\n#item \"d\"\n#item \"e\"\n#end\n"
                       "#newmerc\n#unit \"Ogre\"\n#nrunits 0\n#minpay 0\n#end\n");
    // #clearmercs empties the table first, so the two new companies take rows 0 and 1, and the end
    // row must follow at 2.
    EXPECT_EQ(countmerctempls(), 2);
    const merctemplrec &a = merctempl[0];
    EXPECT_STREQ(a.name, "Red Band");
    // A field the mod never sets keeps the default of a new row, as do the ten units below.
    EXPECT_STREQ(a.bossname, "Big Boss");
    EXPECT_EQ(a.unit, 1);
    EXPECT_EQ(a.com, 2);
    EXPECT_EQ(a.nrunits, 10);
    // Level 5 is cut to 2 and era mask 9 to 7. The mask is limited as a number; keeping only its
    // low three bits would have given 1.
    EXPECT_EQ(a.level, 2);
    EXPECT_EQ(a.eramask, 7);
    // There are four item slots, so "d" is the last one kept and the fifth item is dropped.
    EXPECT_STREQ(a.item[3], "d");
    // Zero units are allowed, but a minimum pay of 0 is raised to 1.
    EXPECT_EQ(merctempl[1].nrunits, 0);
    EXPECT_EQ(merctempl[1].minpay, 1);
    EXPECT_EQ(merctempl[2].level, merclevel_end);
}

TEST_F(SmallParsers, BlessingChanges)
{
    // The name is copied because the run may change the row, and the restored name is compared
    // with it.
    const std::string oldname = bless[3].name;
    run(parseblesses, "#selectbless 0\n#name \"Never\"\n"
                      "#selectbless 3\n#path0 12\n#cost1 3\n#path1 -5\n#cost1 2\n#clearscales\n#clearfx\n#end\n"
                      "#selectbless \"No Such Blessing\"\n#name \"Never\"\n"
                      "#selectbless \"Awe\"\n#name \"Grandeur\"\n#end\n");
    // Neither number 0 nor an unknown name selects a blessing, and the #name that follows is then
    // ignored instead of changing row 0 or the row selected before.
    EXPECT_STREQ(bless[0].name, "Increased Morale");
    EXPECT_EQ(bless[3].path0, 8);
    EXPECT_EQ(bless[3].cost1, 2);
    EXPECT_EQ(bless[3].path1, 0);  // a cost gives a second path
    EXPECT_EQ(bless[3].fx[0][0], 0);
    // A negative first entry marks a blessing without scale requirements, which is what
    // #clearscales leaves.
    EXPECT_LT(bless[3].domreq[0][0], 0);
    // "Awe" selects row 78 by name, and the name can be changed while the row is selected.
    EXPECT_STREQ(bless[78].name, "Grandeur");
    restoremoddata();
    EXPECT_EQ(bless[3].name, oldname);
    EXPECT_EQ(bless[3].path0, 0);
    EXPECT_STREQ(bless[78].name, "Awe");
    // Renaming and clearing must not alter the number of blessings.
    EXPECT_EQ(countbless(), 93);
}

// Every fatal error of these parsers: exit code 1 and a message that names
// the mod and the command.
TEST_F(SmallParsers, FatalErrorsNameTheModAndTheCommand)
{
    struct row {
        parser p;
        const char *text, *message;
    };
    // The messages are regular expressions matched against part of the error output, hence the
    // escaped brackets. Where a line number is given, it is that of the command at fault, or of
    // the last line when #end is absent.
    const row rows[] = {
        {parsemodnametypes, "#selectnametype 99\n", "Mod fixture.zqm, line 1: Bad #selectnametype command \\[99\\]"},
        {parsemodnametypes, "#selectnametype 500\n", "Mod fixture.zqm, line 1: Bad #selectnametype command \\[500\\]"},
        {parsemodnametypes, "#selectnametype 101\n#addname \"\"\n", "Mod fixture.zqm, line 2: #addname \\(name\\), empty name"},
        {parsemodsounds, "#selectsound 249\n", "Mod fixture.zqm, line 1: bad selectsound \\[249\\]"},
        {parsemodsounds, "#selectsound 3\n#sample \"/etc/passwd\"\n#end\n",
         "Mod fixture.zqm, line 2: #sample '/etc/passwd', not a relative path"},
        {parsemodsounds, "#selectsound 3\n#sample \"a/../../x.sw\"\n#end\n", "not a relative path"},
        {parsemodsounds, "#selectsound 3\n#newweapon 5\n", "Must end modding the sound .*\\(newweapon 5\\)"},
        {parsemodsounds, "#selectsound 3\n#loop 1\n", "Mod fixture.zqm, line 2: no #end for modded sound"},
        {parsemodpoptypes, "#selectpoptype 250\n", "Mod fixture.zqm, line 1: Bad #selectpoptype command"},
        {parsemodpoptypes, "#selectpoptype 2\n#addrecunit \"Dragon\"\n", "#addrecunit: no monster called 'Dragon'"},
        {parsemodpoptypes, "#selectpoptype 2\n#addreccom \"Dragon\"\n", "#addreccom: no monster called 'Dragon'"},
        {parsemodpoptypes, "#selectpoptype 2\n#defunit1 \"Dragon\"\n", "Bad #defunit1 command, no monster called 'Dragon'"},
        {parsemodmercs, "#newmerc\n#com \"Dragon\"\n", "Mod fixture.zqm, line 2: bad #com, no monster called 'Dragon'"},
        {parsemodmercs, "#newmerc\n#unit \"Dragon\"\n", "bad #unit, no monster called 'Dragon'"},
        {parseblesses, "#selectbless 100\n", "Mod fixture.zqm, line 1: bad selectbless \\[100\\]"},
        {parseblesses, "#selectbless 5\n#name \"\"\n", "#name, empty bless name"},
        {parseblesses, "#selectbless 5\n#selectmonster 3\n", "You must end modding the bless .*\\(selectmonster 3\\)"},
        {parseblesses, "#selectbless 5\n#cost0 1\n", "Mod fixture.zqm, line 2: no #end for modded bless"},
    };
    // Each case runs in its own child process, so the rows do not depend on one another.
    for (const row &r : rows) EXPECT_EXIT(run(r.p, r.text), ::testing::ExitedWithCode(1), r.message) << r.text;
}

TEST_F(SmallParsers, TheMercenaryTableEndsAtItsLastRow)
{
    resetmerctempls();
    // A row with level 1 counts as used. Rows 0 to 297 are filled and the end is at 298, which
    // leaves room for exactly one more company.
    for (int i = 0; i < 298; i++) merctempl[i].level = 1;
    merctempl[298].level = merclevel_end;
    run(parsemodmercs, "#newmerc\n#end\n");  // the end row at 298 is taken
    EXPECT_EQ(merctempl[299].level, merclevel_end);
    // The end now sits in row 299, the last one. Taking that row would leave no place for the end,
    // so the command is fatal.
    EXPECT_EXIT(run(parsemodmercs, "#newmerc\n#end\n"), ::testing::ExitedWithCode(1),
                "Mod fixture.zqm, line 1: too many #newmerc");
    restoremoddata();
    // The rows filled by hand are not a mod's change, so they need a reset of their own after the
    // restore.
    resetmerctempls();
}

}  // namespace
