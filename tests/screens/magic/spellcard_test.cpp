// The spell card's description block: each line comes from the spell's row
// (its numbers, attributes and flags), so every case sets the row the way a
// mod would, opens the card and reads the lines the card drew.
#include "tests/screens/magic/magicfix.h"

#include <functional>

#include "screens/magic/spellcard.h"
#include "world/provinces/sites.h"
#include "world/tables/worldrecs.h"

using namespace magicfx;

namespace spellcardtest {

// The spell the next card is for; card takes no arguments, so cardof passes the number through
// here.
int shown = 0;
void card() { spellcard_all(shown); }

// Gives the tests two tools: cardof opens the card for a spell and returns its record, and count
// tells how often a text stands in that record, for checks where being shown once too often is the
// mistake.
class SpellCard : public MagicWorld {
protected:
    void SetUp() override
    {
        MagicWorld::SetUp();
        shown = sp_spark;
    }
    static ukey K(int k) { return static_cast<ukey>(k); }
    // The card of the spell, its first frame.
    static std::string cardof(int snr)
    {
        shown = snr;
        return rec(card, "-\n");
    }
    // How many items of the card's last frame hold the text.
    static int count(const std::string &rec, const std::string &text)
    {
        // Only the last frame is searched, so a text drawn again in several frames is not counted
        // for each of them.
        const std::string frame = lastframe(rec);
        int n = 0;
        size_t start = 0;
        while (start < frame.size()) {
            size_t end = frame.find('\n', start);
            // A last line without a line break ends with the frame. Left at npos, end + 1 would
            // wrap to 0 and the loop would start over without end.
            if (end == std::string::npos) end = frame.size();
            const std::string line = frame.substr(start, end - start);
            // rfind from position 0 matches only at the start of the line, so other kinds of
            // record lines are passed over. A line counts once, however often it holds the text.
            if (line.rfind("boxitem ", 0) == 0 && line.find(text) != std::string::npos) n++;
            start = end + 1;
        }
        return n;
    }
};

// One row of the card table: the spell's row as a mod would set it, and the
// texts the card must and must not show.
struct cardcase {
    const char *name;
    // Gets the row for its plain fields and the spell's number for its attributes, which are set
    // by number.
    std::function<void(spellrec &, int)> make;
    std::vector<std::string> lines;
    std::vector<std::string> absent;
};

TEST_F(SpellCard, EachLineFollowsTheRow)
{
    // The value is 64 bits wide because one case passes 0x800001000, which does not fit in 32.
    const auto attr = [](int snr, int key, int64_t v) { putspellattr(snr, static_cast<ukey>(key), v); };
    // Sets the range to 0 as well, so that a case shows no range taken from the battle spell's
    // row. A case that needs other fields sets them after this call.
    const auto ritual = [](spellrec &s, int fx) {
        s.effect = fx;
        s.range = 0;
    };
    // In range, number, area and damage the thousands tell the growth for each caster level and
    // the rest is the base. Spark is level 1 unless the case says otherwise, so 2003 effects are 3
    // + 2 x 1 = 5, and an area of 1002 is 2 + 1 = 3. 1505 adds one for every two levels, which at
    // level 1 is nothing yet: 5.
    const cardcase cases[] = {
        {"a battle spell of range 0 has no range line",
         [](spellrec &s, int) { s.range = 0; },
         {"text'Combat Spell'", "text'Area of Effect: Caster'", "text'Casting time: 100%'", "text'Fatigue Cost: 0-'"},
         {"Range:", "Precision:"}},
        {"a range growing by one a level is shown at the spell's level",
         [](spellrec &s, int) {
             // 1005 is 5 and one more a level; with the path level of 2 set below, the card shows
             // 5 + 2 = 7.
             s.range = 1005;
             s.pathlevel[0] = 2;
             s.prec = 3;
         },
         {"text'Range: 7'", "tip'The range is increased by 1 for every extra level the caster is'",
          "text'Precision: 3'", "text'Area of Effect: One person'"},
         {}},
        {"1505 effects: five, and one more for every two levels",
         [](spellrec &s, int) { s.nbr = 1505; },
         {"text'Number of Effects: 5'",
          "tip'Number of effects is increased by one for every two extra levels the caster is'"},
         {}},
        {"two thousands of effects add two a level",
         [](spellrec &s, int) { s.nbr = 2003; },
         {"text'Number of Effects: 5'",
          "tip'Number of effects are increased by 2 for every extra level the caster is'"},
         {}},
        {"a field-wide area has no precision line",
         [](spellrec &s, int) { s.aoe = 666; },
         {"text'Area of Effect: The entire battlefield'"},
         {"Precision:"}},
        {"a growing area with its +",
         [](spellrec &s, int) { s.aoe = 1002; },
         {"text'Area of Effect: 3'", "tip'The area of effect is increased by 1 for every extra level the caster is'"},
         {}},
        {"a battle enchantment, slower and with no area line",
         [](spellrec &s, int) {
             s.effect = 81;
             // Every 100 of fatigue asks for one gem, so 200 needs 2.
             s.fatigue = 200;
         },
         {"text'Battle Enchantment'", "text'Casting time: 225%'", "text'Fire Gems Required: 2'"},
         {"Area of Effect", "Combat Spell"}},
        {"damage that grows, with its kinds and notes",
         [](spellrec &s, int) {
             // 10 and one more a level give 11 at level 1.
             s.damage = 1010;
             // Added to the row's flags with |=, so the flags it already has stay. A plain = in
             // other cases replaces them all.
             s.sflags |= uint64_t{1} << 7;  // armour negating
         },
         {"text'Damage:'", "text'11'", "tip'Damage is increased by 1 for every extra level the caster is'",
          "(armor negating)"},
         {"Fatigue Damage:"}},
        {"fatigue damage", [](spellrec &s, int) { s.effect = 3; }, {"text'Fatigue Damage:'"}, {}},
        {"an affliction by its bit", [](spellrec &s, int) {
             // For this effect the damage is a set of bits: 4096 is the single bit 12, which has a
             // name in the card's list.
             s.effect = 11;
             s.damage = 4096;
         },
         {"text'Damage: Blindness'"}, {}},
        {"an affliction outside the list", [](spellrec &s, int) {
             // 8 is a single bit too, but one without a name, so the card falls back to a general
             // word.
             s.effect = 11;
             s.damage = 8;
         },
         {"text'Damage: Special'"}, {}},
        {"a special kill by its value", [](spellrec &s, int) {
             // Here the damage is looked up as a whole number and not bit by bit.
             s.effect = 550;
             s.damage = 299;
         },
         {"text'Damage: Encase in ice'"}, {}},
        {"petrifying", [](spellrec &s, int) { s.effect = 99; }, {"text'Damage: Petrify'"}, {}},
        {"a chain bounces", [](spellrec &s, int) { s.effect = 134; }, {"text'Bounces to adjacent targets'"}, {}},
        {"a cloud", [](spellrec &s, int) { s.effect = 146; }, {"text'Creates a lingering cloud (level 3)'"}, {}},
        {"inaccurate", [&](spellrec &, int n) { attr(n, 579, 1); },
         {"text'Inaccurate'", "tip'This spell may always deviate a little, no matter the precision of the caster'"},
         {}},
        {"only for some commanders", [&](spellrec &, int n) { attr(n, 731, -3); },
         {"text'Can only be cast by some type of commanders'"}, {}},
        {"not for some commanders", [&](spellrec &, int n) { attr(n, 744, -3); },
         {"text'Cannot be cast by some type of commanders'"}, {}},
        {"extra effects by their values", [&](spellrec &, int n) {
             // The 5 comes back as the fire's strength and the 4 of the last attribute as the
             // cloud's area. All are effects on a hit, so the wording for effects on damage must
             // stay away.
             attr(n, 911, 5);
             attr(n, 914, 1024);
             attr(n, 918, 1);
             attr(n, 923, 4);
         },
         {"text'Extra effect on hit: Fire (5 AP)'", "text'Extra effect on hit: Sleep'",
          "text'Adds a lingering cloud where it hits (level 3, area 4)'"},
         {"Extra effect on damage"}},
        {"casters and their sizes", [&](spellrec &, int n) {
             // The first attribute's value selects which casters are named, the second is the size
             // limit printed in the line, and the third is a plain switch.
             attr(n, 718, 616);
             attr(n, 797, 3);
             attr(n, 779, 1);
         },
         {"text'Can only be cast by spell singers'", "text'Cannot be cast by mages with size larger than 3'",
          "text'Cannot be cast by mindless commanders'"},
         {}},
        {"no underwater line for a spell cast under water", [](spellrec &s, int) { s.sflags = 0x800000; }, {},
         {"underwater"}},
        {"a dry spell", [](spellrec &s, int) { s.sflags = 0; }, {"text'Cannot be cast underwater'"}, {}},
        {"only under water", [](spellrec &s, int) { s.sflags = 0x800000 | 0x2000000; },
         {"text'Can only be cast underwater'"}, {}},
        {"forests, kelp included, skip the no-place line", [&](spellrec &, int n) {
             // 128 names the forests where the spell may be cast and 4096 forbids caves. Once the
             // allowed places are listed, the forbidden ones add nothing and their line is left
             // out.
             attr(n, 702, 128);
             attr(n, 703, 4096);
         },
         {"text'Can only be cast in forests and kelp forests'"}, {"Cannot be cast in caves", "underwater"}},
        {"no void", [&](spellrec &, int n) { attr(n, 703, 0x800001000); },
         {"text'Cannot be cast in caves or the void'"}, {}},
        {"a sun", [&](spellrec &, int n) { attr(n, 741, -1); },
         {"text'Requires the absence of a sun'", "tip'A sun is usually not present in caves, deep seas or during the night.'"},
         {}},
        {"the table's next row and the row after on damage", [](spellrec &s, int) {
             // The bit links the spell to the row after it in the table, here Gloom, without any
             // next spell set. The 1 must be 64 bits wide, since shifting a plain int by 59 is
             // undefined.
             s.sflags |= uint64_t{1} << 59;
         },
         {"text'Extra effect: Gloom'"}, {}},
        {"a ritual of gold", [&](spellrec &s, int) {
             // ritual comes first and the amount after it; 250 appears unchanged in the line. The
             // lines for time, area and fatigue belong to battle spells and must be gone.
             ritual(s, 10164);
             s.damage = 250;
         },
         {"text'Ritual'", "text'Produces 250 gold'"}, {"Casting time", "Area of Effect", "Fatigue Cost"}},
        {"a summoning of a class", [&](spellrec &s, int) {
             // A negative damage stands for a class of monsters instead of a single one, and -2 is
             // a class with a name.
             ritual(s, 10001);
             s.damage = -2;
         },
         {"text'Summons Longdead'"}, {}},
        {"a summoning below the classes names nothing", [&](spellrec &s, int) {
             // -30 lies below the named classes; the card must leave the line out and not print an
             // empty name.
             ritual(s, 10001);
             s.damage = -30;
         },
         {}, {"Summons"}},
        {"a global enchantment with the world's slots", [&](spellrec &s, int n) {
             // The 7 in the expected text is the number of slots put into gameinfo before the
             // loop.
             ritual(s, 10081);
             attr(n, 751, 1);
             attr(n, 729, 1);
         },
         {"text'Ritual (Global Enchantment)'", "There can only be 7 global enchantments",
          "text'This Global Enchantment is centered on a single province'"},
         {"Enchantment is dispelled if province is lost"}},
        {"a scrying ritual", [&](spellrec &s, int) {
             // The damage names the kind of scrying, and the line made from it replaces the plain
             // "Ritual". The quotes in the unwanted text make it match only that whole line.
             ritual(s, 10082);
             s.damage = 138;
         },
         {"text'Spirit Sight Scrying Ritual'"}, {"text'Ritual'"}},
        {"a far ritual and its targets", [&](spellrec &s, int n) {
             // The range field is 0 here, so the 3 provinces come from attribute 700. 0x1004 joins
             // two kinds of land, caves and underwater, in one line. The lines on provinces you
             // control appear without the more general one on friendly provinces.
             ritual(s, 10040);
             attr(n, 700, 3);
             attr(n, 705, 1);
             attr(n, 704, 0x1004);
             attr(n, 786, 1);
             attr(n, 738, 1);
             attr(n, 788, 1);
         },
         {"text'Range: 3 provinces (not through seas)'", "text'Cannot target caves or underwater provinces'",
          "text'Can only target provinces that you control'", "text'Anonymous'",
          "text'Can only target provinces with a lab under your control'"},
         {"Can only target friendly provinces"}},
        {"forest targets without caves", [&](spellrec &s, int n) {
             // The same 128 as for the caster's place, here under the attribute for targets; the
             // ban on caves again gives way to the list of allowed land.
             ritual(s, 10001);
             attr(n, 701, 128);
             attr(n, 704, 0x1000);
         },
         {"text'Can only target forests and kelp forests'"}, {}},
        {"a site", [&](spellrec &s, int n) {
             // The value is a site number, and site 5 gets its name before the loop.
             ritual(s, 10001);
             attr(n, 711, 5);
         },
         {"text'Can only be cast at Quiet Spring'"}, {}},
        {"a ritual that sees the sneaking", [&](spellrec &s, int) { ritual(s, 10053); },
         {"text'Can target stealthy commanders'"}, {}},
        {"a fear ritual", [&](spellrec &s, int) {
             ritual(s, 10004);
             s.damage = 3;
         },
         {"text'Damage: Fear 3 (max -10 morale penalty)'"}, {}},
        {"no chained text", [&](spellrec &s, int n) {
             // Damage and number are both set to values that would give a line, so their absence
             // is owed to the attribute.
             s.damage = 5;
             s.nbr = 3;
             attr(n, 727, 1);
         },
         {}, {"Damage:", "Number of Effects"}},
    };
    const int snr = sp_spark;
    // The test changes Spark's row, site 5 and the global slots, so all three are copied before
    // the first change and put back at the end.
    const spellrec kept = spell[snr];
    const siterec keptsite = site[5];
    const uint8_t keptslots = gameinfo.globslots;
    gameinfo.globslots = 7;
    setsitename(5, "Quiet Spring");
    for (const cardcase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from the untouched row. Nothing else is undone between cases, so
        // whatever one changes has to be covered by this copy.
        spell[snr] = kept;
        c.make(spell[snr], snr);
        const std::string r = cardof(snr);
        // The failure prints the text looked for and the whole record, as the case name alone
        // would not tell which line was missing.
        for (const std::string &l : c.lines) EXPECT_TRUE(shows(r, l)) << l << "\n" << r;
        for (const std::string &l : c.absent) EXPECT_FALSE(shows(r, l)) << l;
    }
    // The checks in the loop are all EXPECT, which goes on after a failure, so these lines are
    // reached in any case.
    spell[snr] = kept;
    site[5] = keptsite;
    gameinfo.globslots = keptslots;
}

// A spell and the two that follow it: the followers show their effect
// lines only, never the path icons, casting time, precision or gems.
TEST_F(SpellCard, TheFollowersShowOnlyTheirEffects)
{
    // Links the three spells in both ways a row can: the first by a positive number, the second by
    // a negative one.
    spell[sp_chain1].nextspell = sp_chain2;
    spell[sp_chain1].damage = 6;
    // 300 of fatigue gives the 3 gems checked below, a line that belongs to the first spell only.
    spell[sp_chain1].fatigue = 300;
    spell[sp_chain1].aoe = 5;
    spell[sp_chain2].nextspell = -sp_chain3;
    // An area of 1 is skipped for a follower, while the 0 given to the last spell below is written
    // out as one person.
    spell[sp_chain2].aoe = 1;
    spell[sp_chain2].damage = 9;
    spell[sp_chain3].aoe = 0;
    const std::string r = cardof(sp_chain1);
    // A count of exactly 1 proves both halves: the spell itself has the line and neither follower
    // repeats it.
    EXPECT_EQ(count(r, "text'Casting time:"), 1);
    EXPECT_EQ(count(r, "text'Precision:"), 1);
    EXPECT_EQ(count(r, "text'Fire Gems Required: 3'"), 1);
    EXPECT_EQ(count(r, "text'Combat Spell'"), 1);
    EXPECT_EQ(count(r, "Level 1 Fire is required"), 1) << "the path icons of the spell itself only";
    EXPECT_EQ(count(r, "text'Area of Effect: 5'"), 1);
    EXPECT_EQ(count(r, "text'Area of Effect: 1'"), 0) << "a follower's area of one says nothing new";
    EXPECT_EQ(count(r, "text'Area of Effect: One person'"), 1) << "the last follower's single target";
    EXPECT_TRUE(shows(r, "text'Extra effect: Ash Cloud'"));
    EXPECT_TRUE(shows(r, "text'Extra effect: Ash Rain'")) << "a negative next spell named by its number";
    // Damage is an effect line, so each of the three spells has its own.
    EXPECT_EQ(count(r, "text'Damage:'"), 3);
}

}  // namespace spellcardtest
