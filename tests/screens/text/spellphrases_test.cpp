// The effect phrases of a spell: one per element for a buff, the carrying
// spells' own, and nothing for no spell or no room. The English fix-up
// drops the last separator.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "screens/text/spellphrases.h"
#include "world/tables/spell.h"

namespace {

// Checks the phrases written for a spell by overwriting the effect and damage of one table row,
// 41, and reading back the text. The fixture saves that row and restores it after each test, since
// the table is shared by the whole program.
class SpellPhrases : public testing::Test {
protected:
    void SetUp() override { keep = spell[41]; }
    void TearDown() override { spell[41] = keep; }
    // The size is passed on separately from the buffer, so it must not exceed the 300 bytes of
    // out.
    static std::string phrases(int effect, int64_t value, int size = 300)
    {
        spell[41].effect = effect;
        spell[41].damage = value;
        char out[300] = "";
        spelleffectphrases(41, out, size);
        return out;
    }
    spellrec keep;
};

TEST_F(SpellPhrases, Table)
{
    const int64_t b = 1;
    struct row {
        int effect;
        int64_t value;
        const char *want;
    };
    // Two bits of one element add up to a single phrase, as in Fire +15, while different elements
    // are joined by a comma. Effect 10010 reads its bits as 10 does, and 2025 yields 25 gems.
    const row rows[] = {
        {10, (b << 59) | (b << 10), "Fire Resistance +15"},
        {10, (b << 12) | (b << 24), "Cold Resistance +5, Poison Resistance +5"},
        {10010, b << 56, "Shock Resistance +10"},
        {161, 0, "Transports one non-heavy item to another commander"},
        {160, 2025, "Transports up to 25 gems to another commander"},
        {2, b << 59, ""},
    };
    for (const row &r : rows) EXPECT_EQ(phrases(r.effect, r.value), r.want) << r.effect;
}

TEST_F(SpellPhrases, NoSpellOrNoRoomAddsNothing)
{
    spell[41].effect = 161;
    char out[40] = "kept";
    spelleffectphrases(0, out, sizeof out);
    EXPECT_STREQ(out, "kept");
    spelleffectphrases(41, out, 0);
    EXPECT_STREQ(out, "kept");
    // Twelve bytes hold eleven characters and the terminator. That would be "Transports" and a
    // space, but the expected text ends without the space.
    char small[12] = "";
    spelleffectphrases(41, small, sizeof small);
    EXPECT_STREQ(small, "Transports") << "a phrase that does not fit is cut, never written past the end";
}

}  // namespace
