// The grammar of turn messages: plurals for a count, pronouns by the sex of
// the monster type, articles and "was"/"were".
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "../fixture_preds.h"
#include "world/tables/plural.h"
#include "world/units/pronoun.h"

namespace pfx {
namespace {

// Only the name and the count decide the result, so each row pins one rule or an exception to it,
// and a change in the order of the rules shows up as a changed row.
TEST(Grammar, PluralNamesFollowTheRulesInOrder)
{
    struct row {
        int count;
        const char *name, *want;
    };
    // Whole names and endings are treated apart: "Lar" becomes "Lares" but "Great Lar" takes a
    // plain s, and "Chosen" takes an s while "Sun Chosen" stays. With " of " inside the name, the
    // part before it is made plural: "Priestess of Dawn" gives "Priestesses of Dawn". Counts of 0
    // and -3 are plural too.
    const row rows[] = {
        {1, "Swordsman", "Swordsman"},
        {1, "Child", "Child"},
        {2, "Swordsman", "Swordsmen"},
        {2, "Elf", "Elves"},
        {2, "Harpy", "Harpies"},
        {2, "Monkey", "Monkeys"},
        {2, "Witch", "Witches"},
        {2, "Hero", "Heroes"},
        {2, "Sorceress", "Sorceresses"},
        {2, "Priestess of Dawn", "Priestesses of Dawn"},
        {2, "Ant", "Ants"},
        // A name no longer than the ending falls through to the plain s.
        {2, "Child", "Childs"},
        {2, "Shaman", "Shamans"},
        {2, "Man", "Mans"},
        {2, "Wild Child", "Wild Children"},
        {2, "Old Shaman", "Old Shamans"},
        {2, "Lar", "Lares"},
        {2, "Great Lar", "Great Lars"},
        {2, "Favored of Khar", "Favoreds of Khar"},
        {2, "Favored of", "Favored of"},
        {2, "Favored ofs", "Favored ofs"},
        {2, "Magister Fulgur", "Magisters Fulgur"},
        {2, "Headless", "Headless"},
        {2, "Chosen", "Chosens"},
        {2, "Sun Chosen", "Sun Chosen"},
        {2, "Fisherman", "Fishermen"},
        {2, "Swamp Man", "Swamp Men"},
        {2, "Donkey", "Donkeys"},
        {2, "Jay", "Jays"},
        {2, "Cowboy", "Cowboys"},
        {2, "Dash", "Dashes"},
        {2, "Bats", "Bats"},
        {2, "Ifrit", "Afarit"},
        {2, "...", "..."},
        {0, "Swordsman", "Swordsmen"},
        {-3, "Swordsman", "Swordsmen"},
        {2, "Child", "Childs"},
        {2, "Thief", "Thiefs"},
        {2, "Sphinx", "Sphinxs"},
    };
    for (const row &r : rows) {
        char out[PLURALLEN];
        EXPECT_STREQ(pluralname(r.count, r.name, out), r.want) << r.count << " " << r.name;
    }
}

TEST(Grammar, PluralNamesStayWithinTheirBuffer)
{
    // Either side of " of " may be long; the result keeps 79 characters.
    std::string name = std::string(150, 'x') + " of " + std::string(150, 'y');
    // The call passes no size, so the eight extra bytes, filled with '#', show a write past
    // PLURALLEN. The name is 150 + 4 + 150 = 304 characters, far more than fits.
    char out[PLURALLEN + 8];
    std::memset(out, '#', sizeof out);
    pluralname(2, name.c_str(), out);
    EXPECT_EQ(std::strlen(out), 79u);
    // This is the first byte past the allowed length, so even a terminator written one too far
    // would change it.
    EXPECT_EQ(out[PLURALLEN], '#');
    // A long name with one unit is cut too.
    pluralname(1, name.c_str(), out);
    EXPECT_EQ(std::strlen(out), 79u);
}

TEST(Grammar, FivePluralsInOneMessageStayDistinct)
{
    const char *names[] = {"Swordsman", "Elf", "Harpy", "Witch", "Hero"};
    // Keeps the returned pointers, not copies, so the texts last only until their buffers are used
    // again. Note that pluralname_buf takes the name first and the count second, the reverse of
    // pluralname.
    const char *got[5];
    for (int i = 0; i < 5; i++)
        got[i] = pluralname_buf(names[i], 2);
    // Formatted only after all five calls: with one shared buffer, every place in the sentence
    // would read "Heroes".
    char msg[300];
    std::snprintf(msg, sizeof msg, "%s, %s, %s, %s and %s", got[0], got[1], got[2], got[3], got[4]);
    EXPECT_STREQ(msg, "Swordsmen, Elves, Harpies, Witches and Heroes");
    // A set of pointers compares addresses, not texts, so five entries mean five separate buffers.
    std::set<const char *> buffers(got, got + 5);
    EXPECT_EQ(buffers.size(), 5u);
    // The sixth call takes the first call's buffer again.
    EXPECT_EQ(pluralname_buf("Ant", 1), got[0]);
    // The pointer kept from the first call now reads "Ant" instead of "Swordsmen"; a caller that
    // needs a plural past five further calls must copy it.
    EXPECT_STREQ(got[0], "Ant");
}

TEST(Grammar, ArticlesAndWasWord)
{
    // The function chosen sets the capital of the article, while the name's own case doesn't
    // matter: "elf" and "Ogre" both give "an". A Y counts as a consonant, and a null or empty name
    // gets the plain article.
    EXPECT_STREQ(article_A("Unicorn"), "An");
    EXPECT_STREQ(article_A("Yeti"), "A");
    EXPECT_STREQ(article_a("elf"), "an");
    EXPECT_STREQ(article_a("Ogre"), "an");
    EXPECT_STREQ(article_a("hound"), "a");
    EXPECT_STREQ(article_A(nullptr), "A");
    EXPECT_STREQ(article_a(""), "a");
    struct row {
        int count;
        const char *want;
    };
    // The size of the count decides, not its sign: -1 is "was" like 1, while 0 takes the plural
    // "were".
    for (const row &r : {row{1, "was"}, row{-1, "was"}, row{0, "were"}, row{2, "were"}, row{-2, "were"}})
        EXPECT_STREQ(wasword(r.count), r.want) << r.count;
}

class Pronouns : public PredFixture {};

TEST_F(Pronouns, BySexOfTheMonsterType)
{
    // The sex comes from the type's mf_female flag, so the unit made from mon_spare is a she
    // without any setting of its own.
    mkmon(mon_spare, "Witch", mf_female);
    int she = mkunit(40, mon_spare);
    int he = mkunit(41, mon_man);
    EXPECT_STREQ(pron_He(she), "She");
    EXPECT_STREQ(pron_he(she), "she");
    EXPECT_STREQ(pron_his(she), "her");
    EXPECT_STREQ(pron_His(she), "Her");
    EXPECT_STREQ(pron_him(she), "her");
    EXPECT_STREQ(pron_himself(she), "herself");
    // The hismon form takes a type number directly, where the others take a unit number.
    EXPECT_STREQ(pron_hismon(mon_spare), "her");
    EXPECT_STREQ(pron_He(he), "He");
    EXPECT_STREQ(pron_his(he), "his");
    EXPECT_STREQ(pron_himself(he), "himself");
    EXPECT_STREQ(pron_hismon(mon_man), "his");
    // No unit, or a unit of a negative type, is a he.
    EXPECT_STREQ(pron_He(-1), "He");
    EXPECT_STREQ(pron_his(-1), "his");
    EXPECT_STREQ(pron_him(-1), "him");
    // The same unit gave "She" above; with a negative type there is no flag to consult, and the
    // pronouns turn to the male forms.
    unit[she].mnr = -3;
    EXPECT_STREQ(pron_He(she), "He");
    EXPECT_STREQ(pron_his(she), "his");
    EXPECT_STREQ(pron_him(she), "him");
    EXPECT_STREQ(pron_hismon(-5), "his");
}

}  // namespace
}  // namespace pfx
