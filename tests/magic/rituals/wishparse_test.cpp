// The wish parser and the prompt's answers, and the small rules of ritual
// effects: throne names, might, paths, the nation struck, the Decree and
// the drift of a carried traveller.
#include "tests/host/rituals/ritfix.h"

#include <string>
#include <vector>

#include "magic/items/ench.h"
#include "host/rituals/announce.h"
#include "host/rituals/remote.h"
#include "magic/rituals/ritrules.h"
#include "magic/rituals/wishparse.h"
#include "world/armies/moveflags.h"
#include "world/messages/newmsg.h"
#include "world/nations/nation.h"
#include "world/nations/names.h"
#include "world/tables/item.h"

using namespace ritfix;

namespace {

// Wish texts go through the parser, which leaves its answer on the caster's order: the kind in
// orderarg[2] and its value in orderarg[3]. WishText prepares the monster and item tables so that
// lookups by name reach the fixture rows, and kindof wraps the parser for most of its tests. The
// prompt's function is checked for giving up, granting and refusing. The other tests call the
// ritual rules directly and compare their results and the records they change.
constexpr int i_named = 31;

class WishText : public Ritual {
protected:
    std::vector<itemrec> kept;
    void SetUp() override
    {
        Ritual::SetUp();
        // The whole item table is copied because SetUp rewrites the named row and moves the end
        // row. TearDown puts it back before the base fixture cleans up.
        kept.assign(item, item + MAXITEMS);
        fxcommon::baseitem(i_named);
        item[i_named].constlevel = 0;
        setitemname(i_named, "Golden Sword of Armageddon");
        // The lookups by name read up to the end rows: move them past the
        // fixture's rows.
        for (int r = 1; r <= mon_soldier; r++)
            if (ismonend(r)) clearmon(r);
        // If the end still lies at or before the soldier's row, it is set right behind it, so the
        // soldier stays inside the table.
        if (monendrow() <= mon_soldier) setmonend(mon_soldier + 1);
        for (int r = 1; r <= i_named; r++)
            if (isitemend(r)) clearitem(r);
        setitemend(i_named + 1);
    }
    void TearDown() override
    {
        std::copy(kept.begin(), kept.end(), item);
        Ritual::TearDown();
    }
    int kindof(const char *text)
    {
        // Both arguments get a value that no test expects, so a result left by an earlier wish
        // cannot pass for a new one.
        com[caster].orderarg[2] = com[caster].orderarg[3] = -7;
        const int r = wish(caster, text);
        // Only a return of 1 means the order was filled in. Other returns are handed on as they
        // are: -1 for a text that grants nothing, -2 for a monster that is barred.
        return r == 1 ? com[caster].orderarg[2] : r;
    }
};

TEST_F(WishText, KeywordsInTheirOrder)
{
    // Several texts hold more than one keyword, so the rows pin which one wins. The item's name
    // beats both gold and armageddon, cancel beats armageddon, and power alone means strength
    // while divine or ultimate power means something else.
    struct row {
        const char *text;
        int kind;
    } rows[] = {
        {"cancel the armageddon", wk_nothing},
        {"a swift death", wk_death},
        {"A Swift Death", wk_death},
        {"golden sword of armageddon", wk_item},
        {"more divine power", wk_dominion},
        {"hit points", wk_strength},
        {"power", wk_strength},
        {"ultimate power", wk_magic},
        {"the end of the world", wk_armageddon},
        {"blood slaves", wk_bloodslaves},
        {"troops", wk_troops},
        {"huge nation", wk_provinces},
        {"no more starvation", wk_food},
        {"peasants", wk_population},
        {"fame", wk_experience},
        {"gold", wk_gold},
        {"kill the pretender", -1},
        {"a purple elephant", -1},
    };
    for (const row &r : rows) EXPECT_EQ(kindof(r.text), r.kind) << r.text;
    // The wish is repeated because the loop's last text was refused and left no item number in
    // orderarg[3].
    EXPECT_EQ(kindof("golden sword of armageddon"), wk_item);
    EXPECT_EQ(com[caster].orderarg[3], i_named);
}

TEST_F(WishText, ValuesOfTheKinds)
{
    kindof("gold");
    EXPECT_EQ(com[caster].orderarg[3], 5000);
    kindof("copper");
    EXPECT_EQ(com[caster].orderarg[3], 3000);
    kindof("experience");
    EXPECT_EQ(com[caster].orderarg[3], 500);
    kindof("food");
    EXPECT_EQ(com[caster].orderarg[3], 1);
}

TEST_F(WishText, TheDeathOfAPretenderNeedsANationsName)
{
    kingdom[ENEMY].controller = 2;
    // The nation's record is kept and put back at the end, since the test overwrites its name.
    const nationrec keptnation = nation[ENEMY];
    std::snprintf(nation[ENEMY].name, sizeof nation[ENEMY].name, "Korrowmere");
    // The wish is built from what nationname returns, so the text holds the name in the form the
    // game gives it.
    const std::string name = nationname(ENEMY, 0);
    ASSERT_FALSE(name.empty());
    const std::string text = "death to the god of " + name;
    EXPECT_EQ(kindof(text.c_str()), wk_goddeath);
    EXPECT_EQ(com[caster].orderarg[3], ENEMY);
    nation[ENEMY] = keptnation;
}

TEST_F(WishText, UncursingNeedsACurse)
{
    EXPECT_EQ(kindof("remove my curse"), -1);
    // Bit 1 of affl is the curse; without it the same words are refused.
    unit[com[caster].unr].affl |= uint64_t{1} << 1;
    EXPECT_EQ(kindof("remove my curse"), wk_uncurse);
}

TEST_F(WishText, AMonsterThatMayNotBeWishedFor)
{
    monstats s;
    fxcommon::basemon(mon_soldier, "Fixture Soldier", s, 0);
    EXPECT_EQ(kindof("Fixture Soldier"), wk_monster);
    EXPECT_EQ(com[caster].orderarg[3], mon_soldier);
    setmonattr(mon_soldier, static_cast<ukey>(588), 1);
    EXPECT_EQ(kindof("Fixture Soldier"), -2);
    // The bar is lifted before attribute 391 is set, so the change from a monster to a horror
    // comes from 391 alone.
    setmonattr(mon_soldier, static_cast<ukey>(588), 0);
    setmonattr(mon_soldier, static_cast<ukey>(391), 3);
    EXPECT_EQ(kindof("Fixture Soldier"), wk_horror);
}

TEST_F(WishText, SomethingIsDeathSixtySevenTimesFiftyPercent)
{
    for (int seed = 1; seed <= 40; seed++) {
        // The test makes the parser's draws ahead of it, in the same order. The first passes on 33
        // to 99, 67 in 100, and the second on 50 to 99; the second is drawn only if the first
        // passed.
        setgamernd(seed);
        const bool beyond = rndn(100) > 32;
        const bool death = beyond && rndn(100) > 49;
        // Seeding again gives the parser the same numbers the test has just seen.
        setgamernd(seed);
        const int k = kindof("something");
        if (death) {
            EXPECT_EQ(k, wk_death) << seed;
        } else {
            EXPECT_NE(k, wk_death) << seed;
        }
        // Passing the first roll but not the second gives the value 7500. When the first roll
        // fails, only death is ruled out.
        if (beyond && !death) {
            EXPECT_EQ(com[caster].orderarg[3], 7500) << seed;
        }
    }
}

TEST_F(WishText, ThePromptRetriesAndRefuses)
{
    const char *why = nullptr;
    EXPECT_EQ(wishanswer_text(caster, "", &why), wa_giveup);
    EXPECT_EQ(wishanswer_text(caster, "Nil", &why), wa_giveup);
    EXPECT_EQ(wishanswer_text(caster, "a lot of gold", &why), wa_given);
    EXPECT_EQ(com[caster].orderarg[2], wk_gold);
    // "the" is dropped, and else put in front, of an item's name.
    setitemname(i_named, "Hidden Cup");
    EXPECT_EQ(wishanswer_text(caster, "the hidden cup", &why), wa_given);
    EXPECT_EQ(com[caster].orderarg[2], wk_item);
    EXPECT_EQ(com[caster].orderarg[3], i_named);
    setitemname(i_named, "The Hidden Cup");
    // The answer before left this same item number here, so it is zeroed to prove that the next
    // call finds the item itself.
    com[caster].orderarg[3] = 0;
    EXPECT_EQ(wishanswer_text(caster, "hidden cup", &why), wa_given);
    EXPECT_EQ(com[caster].orderarg[3], i_named);
    EXPECT_EQ(wishanswer_text(caster, "a purple elephant", &why), wa_refused);
    EXPECT_STREQ(why, "I cannot give you that");
    // A barred monster gets a different message from a text that matches nothing, so the player
    // learns which of the two happened.
    setmonattr(mon_soldier, static_cast<ukey>(588), 1);
    EXPECT_EQ(wishanswer_text(caster, "a Fixture Soldier", &why), wa_refused);
    EXPECT_STREQ(why, "The wish ritual is not powerful enough for that");
}

TEST(RitualWords, ThroneNamesByNation)
{
    EXPECT_STREQ(thronename(7), "verdant throne");
    EXPECT_STREQ(thronename(113), "serpent throne");
    EXPECT_STREQ(thronename(59), "seal");
    EXPECT_STREQ(thronename(127), "twisted pillar");
    EXPECT_STREQ(thronename(108), "gem throne");
    // Nations 6 and 0 have no throne name of their own and get the plain word.
    EXPECT_STREQ(thronename(6), "throne");
    EXPECT_STREQ(thronename(0), "throne");
}

TEST(RitualWords, TextContainsIgnoresCase)
{
    EXPECT_EQ(textcontains("A Lot Of GOLD", "gold"), 1);
    EXPECT_EQ(textcontains("gol", "gold"), 0);
    EXPECT_EQ(textcontains(nullptr, "x"), 0);
}

class EffectRules : public Ritual {};

TEST_F(EffectRules, StrippingPathsByClass)
{
    // Fills the caster's path levels from path 0 upward, in the order listed.
    auto paths = [&](std::initializer_list<int> v) {
        int p = 0;
        for (int x : v) com[caster].path[p++] = static_cast<uint8_t>(x);
    };
    paths({2, 2, 2, 2, 3, 3, 3, 3, 2, 1});
    EXPECT_EQ(strippaths(caster, 4, 3), 3);
    EXPECT_EQ(com[caster].path[4], 0);
    EXPECT_EQ(com[caster].path[5], 3);
    paths({2, 2, 2, 2, 3, 3, 3, 3, 2, 1});
    // Code 52 stands for paths 4 to 7. Each holds 3, within the limit of 5, so the levels removed
    // are 4 * 3 = 12.
    EXPECT_EQ(strippaths(caster, 52, 5), 12);
    for (int p = 4; p <= 7; p++) EXPECT_EQ(com[caster].path[p], 0) << p;
    EXPECT_EQ(com[caster].path[0], 2);
    EXPECT_EQ(com[caster].path[8], 2);
    paths({5, 1, 0, 0, 0, 0, 0, 0, 0, 0});
    // The last argument is the highest level that can be stripped: path 0 at 5 is above 4 and
    // stays, while path 1 loses its single level.
    EXPECT_EQ(strippaths(caster, 51, 4), 1);
    EXPECT_EQ(com[caster].path[0], 5);
    EXPECT_EQ(strippaths(caster, 55, 0), 0);
}

TEST_F(EffectRules, MightAndTheDecree)
{
    ritual(s_first, "Fixture Fire", 10081);
    spell[s_first].pathlevel[0] = 1;
    com[caster].path[0] = 3;
    EXPECT_EQ(enchmight(caster, s_first, 4), 14);
    // The spell's first path is switched to 8, so the caster's level in path 8 now counts and no
    // longer the 3 in path 0.
    spell[s_first].path[0] = 8;
    com[caster].path[8] = 1;
    EXPECT_EQ(enchmight(caster, s_first, 5), 2);
    // A negative last argument gives 0, never a negative might.
    EXPECT_EQ(enchmight(caster, s_first, -3), 0);
    EXPECT_EQ(decreepenalty(CASTNAT), 0);
    // The enchantment is laid by a unit of ENEMY, so that nation pays no penalty while CASTNAT
    // does.
    const int e = newench(126, -1, com[commander(ENEMY, 2)].unr, 1000);
    ench[e].known = 9;
    EXPECT_EQ(decreepenalty(CASTNAT), 4);
    EXPECT_EQ(decreepenalty(ENEMY), 0);
}

TEST_F(EffectRules, AttunedPathsRise)
{
    setmonattr(mon_mage, static_cast<ukey>(501), 100);  // Fire always
    com[caster].path[0] = 3;
    EXPECT_EQ(attunepaths(caster), 1);
    EXPECT_EQ(com[caster].path[0], 4);
    // Level 10 is the ceiling: even a certain attunement leaves it alone and reports 0 paths
    // raised.
    com[caster].path[0] = 10;
    EXPECT_EQ(attunepaths(caster), 0);
    EXPECT_EQ(com[caster].path[0], 10);
}

TEST_F(EffectRules, TheNationStruckIsTheLargestArmyOutsideTheTeam)
{
    for (int i = 0; i < 40; i++) commander(ENEMY, 3, mon_soldier);
    commander(CASTNAT, 3, mon_soldier);
    EXPECT_EQ(ewla(CASTNAT, 3, 1), ENEMY);
    EXPECT_EQ(ewla(CASTNAT, 5, 1), -1);
    // ENEMY has by far the larger army in province 3, yet its own troops are left out, which
    // leaves CASTNAT's single commander. With no army there at all, as in province 5, the answer
    // is -1.
    EXPECT_EQ(ewla(ENEMY, 3, 1), CASTNAT);
}

TEST_F(EffectRules, ADriftWithoutStopsReachesTheDestination)
{
    EXPECT_EQ(driftlanding(1, 6, 0, mv_land), 6);
    // At 100 the traveller never leaves province 1, and at 0 it goes all the way to 6. A start of
    // 0 gives 0 back.
    EXPECT_EQ(driftlanding(1, 6, 100, mv_land), 1);
    EXPECT_EQ(driftlanding(0, 6, 0, mv_land), 0);
    // Province 3 loses its links in both directions, so no route leads from 1 to 6. The traveller
    // then stays at the start and does not go as far as the gap.
    landmap[3].nbr[0] = 0;  // the row is cut
    landmap[3].nbr[1] = 0;
    landmap[2].nbr[1] = 0;
    landmap[4].nbr[0] = 0;
    EXPECT_EQ(driftlanding(1, 6, 0, mv_land), 1);
}

TEST_F(EffectRules, TheAnnouncementOfTheWrathOfGodReadsAsWritten)
{
    kingdom[CASTNAT].god = static_cast<int16_t>(caster);
    std::snprintf(com[caster].name, sizeof com[caster].name, "Ulvra");
    // Two titles are given, and the message is expected to use only the part before the comma.
    std::snprintf(dominion[CASTNAT].titles, sizeof dominion[CASTNAT].titles, "the Pale Judge, the Stern");
    const int m = newmsg(-1, ENEMY, 0, 0);
    ASSERT_GE(m, 0);
    EXPECT_EQ(GEM(m, ENEMY, CASTNAT, 14), 0);
    const std::string t = msg[m].text;
    // Searching backward from position 0 can match only at the very start, so this checks how the
    // message opens.
    EXPECT_EQ(t.rfind("A dire portent.\n\nThere is no fury like that of a divinity scorned. Ulvra, the Pale Judge has "
                      "decided to punish those that reject",
                      0),
              0u)
        << t;
    EXPECT_NE(t.find("\n\nThis insult is unacceptable, the lightning of Ulvra strikes"), std::string::npos);
    const int own = newmsg(-1, CASTNAT, 0, 0);
    EXPECT_NE(GEM(own, CASTNAT, CASTNAT, 56), 0);
    EXPECT_EQ(std::string(msg[own].text).rfind("A global enchantment for Ulvra.\n\n", 0), 0u);
    const int other = newmsg(-1, ENEMY, 0, 0);
    // Number 5 is not in the list below and gets the general sentence about a global enchantment.
    GEM(other, ENEMY, CASTNAT, 5);
    EXPECT_NE(std::string(msg[other].text).find("has cast a global enchantment."), std::string::npos);
    // Of these numbers only 56 has no warning text, and it is also the one for which GEM returned
    // nonzero above, while 14 gave 0.
    for (int n : {14, 15, 16, 17, 20, 24, 27, 29, 30, 33, 35, 41, 42, 43, 44, 46, 47, 48, 49, 51, 53, 54, 55,
                  56, 57, 75, 80, 101, 107}) {
        const gemtext *g = gemtextof(n);
        ASSERT_NE(g, nullptr) << n;
        EXPECT_EQ(g->warning == nullptr, n == 56) << n;
    }
}

}  // namespace
