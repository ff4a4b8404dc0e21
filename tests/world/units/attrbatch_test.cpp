// Several keys of a unit read together give exactly what the one-key
// lookups give, for every kind of unit and whether the keys are held or not.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "world/nations/bless.h"
#include "tests/world/fixture_attr.h"
#include "world/units/unitflags.h"

using namespace afx;

namespace {

// Holds unitattrs, which reads several keys in one call, against unitattr and unitattr_nofx asked
// key by key. Bit k of withfx decides which of the two single lookups is the yardstick for key k,
// and the global itemfxslot must also end up the same after either way. Units, types, items and
// commanders live in global tables, so the tests call SetUp again before each new arrangement.
// Blessings are global as well and are put back after each test.
class AttrBatch : public AttrFixture {
protected:
    void TearDown() override
    {
        dominion[nat_a].nbless = 0;
        resetblesses();
        countbless();
    }
};

// The one is 64 bits wide before the shift, because the flag words are walked up to bit 63 and
// shifting a plain int that far is undefined. n must lie in 0..63; b(4) is 16.
constexpr uint64_t b(int n) { return uint64_t{1} << n; }

// Held by some of the set-ups below, absent from others: list keys, keys the
// type's flags add to, flag-word keys, a state key, blessing keys and keys
// nothing gives.
constexpr std::array<ukey, 14> keys = {
    ukey::poisoncloud, ukey::heat,  ukey::cold, ukey::dread,     ukey::fear,      ukey::morale,    ukey::mr,
    ukey::fireres,     ukey::swift, ukey::att,  ukey::poisonres, ukey::spiritsight, ukey::awe,    ukey::none,
};

// Set-ups return the unit asked about.
using setup = std::function<int()>;

// Set-ups that need a special type change mon_man first and then call this. The unit is number 1
// throughout, which leaves number 2 free for a horse.
int plain() { return mkunit(1, mon_man); }

TEST_F(AttrBatch, EqualsTheSingleLookupsForEveryKindOfUnit)
{
    // Each set-up names one key it gives (withfx, summed) and its value, so
    // the comparison below is not one of zeros alone.
    const struct {
        const char *name;
        // Asks the loop to give nat_a a blessing before make runs. The blessing alone changes
        // nothing for a unit without its blessed flag, hence the two rows that set this.
        bool blessing;
        // Returns the number of the unit to read, which need not be unit 1: the mount row returns
        // the horse.
        setup make;
        ukey held;
        int64_t heldval;
    } cases[] = {
        {"plain unit holding nothing", false, plain, ukey::poisoncloud, 0},
        {"type with list pairs", false, [] {
             // Morale stands twice and the expected value is 3, not 12 or 9: a type's list gives
             // its first matching pair even when sources are summed.
             mkmon(mon_man, 0, {{ukey::poisoncloud, 7}, {ukey::morale, 3}, {ukey::morale, 9}, {ukey::fear, -2}});
             return plain();
         },
         ukey::morale, 3},
        {"type whose flags add auras and resistances", false, [] {
             // Heat comes from two places in the type, the pair's 4 and the aura flag's 3, which
             // makes the 7 expected below.
             mkmon(mon_man, mf_heat | mf_cold | mf_fireres, {{ukey::heat, 4}});
             return plain();
         },
         ukey::heat, 7},
        {"type that sees spirits and shrugs off poison", false, [] {
             mkmon(mon_man, mf_poisonres | mf_undead, {{ukey::horror, 1}});
             return plain();
         },
         ukey::poisonres, 25},
        {"unit effects", false, [] {
             const int u = plain();
             // The slots used are 0, 4 and 9, so a reader that stopped at the first empty slot
             // would miss fear. The battle blessing effect raises attack, an asked key that no
             // effect names directly.
             seteffect(u, 0, ukey::heat, 6);
             seteffect(u, 4, ukey::fear, 5);
             seteffect(u, 9, ukey::battlebless654, 1);
             return u;
         },
         ukey::fear, 5},
        {"effects whose numbers fold onto the asked keys", false, [] {
             const int u = plain();
             // Numbers 64 or 128 apart share their low six bits. A quick filter on those bits lets
             // these effects through, so the full key number must still be compared before a value
             // counts for heat or fear.
             seteffect(u, 0, ukey(keynr(ukey::heat) + 64), 6);
             seteffect(u, 3, ukey(keynr(ukey::fear) - 128), 2);
             seteffect(u, 5, ukey::mr, 0);
             seteffect(u, 6, ukey::mr, 4);
             seteffect(u, 8, ukey::swift, 3);
             return u;
         },
         ukey::swift, 3},
        {"carried item", false, [] {
             mkitem(60, it_misc, {{ukey::dread, 2}, {ukey::cold, 11}, {ukey::mr, 1}});
             const int u = plain();
             unit[u].carrieditem = 60;
             return u;
         },
         ukey::cold, 11},
        {"flag words", false, [] {
             const int u = plain();
             // Bit 4 of the second word gives the dread of 5 expected below, with no effect, item
             // or type pair behind it.
             unit[u].flags2 = b(4) | b(15) | b(2);
             return u;
         },
         ukey::dread, 5},
        {"first flag word: heat, cold and regeneration", false, [] {
             const int u = plain();
             unit[u].flags = b(13) | b(14) | b(5);
             return u;
         },
         ukey::cold, 8},
        {"type with flags and no pairs", false, [] {
             mkmon(mon_man, mf_coldres | mf_heat);
             return plain();
         },
         ukey::heat, 3},
        {"type pairs whose numbers fold onto the asked keys", false, [] {
             // 64 apart from poison cloud, heat and morale, and the asked
             // keys themselves only after them.
             mkmon(mon_man, 0, {{ukey(keynr(ukey::poisoncloud) + 64), 9}, {ukey(keynr(ukey::heat) - 64), 4},
                                {ukey(keynr(ukey::morale) + 128), 8}, {ukey::morale, 2}});
             return plain();
         },
         ukey::morale, 2},
        {"leader of a mount group without a commander", false, [] {
             const int u = plain();
             const int horse = mkunit(2, mon_horse);
             // A rider is tied to its mount by master -2 on the rider and the rider's number as
             // master on the horse. No commander is made here, so the flag words must be read
             // without one.
             unit[u].master = -2;
             unit[u].mount[0] = horse;
             unit[horse].master = u;
             unit[u].flags = b(14);
             unit[u].flags2 = b(4);
             return u;
         },
         ukey::dread, 5},
        {"commander with worn items and a heroic ability", false, [] {
             const int u = plain();
             const int c = mkcom(0, u);
             mkitem(60, it_misc, {{ukey::fear, 4}, {ukey::heat, 2}});
             mkitem(61, it_misc, {{ukey::mr, 2}, {ukey::awe, 1}});
             com[c].itemslot[17] = 60;
             com[c].itemslot[5] = 61;
             // Fear adds up from two sources of the commander: 4 from the item in slot 17 and 3
             // from ability 101 at strength 60, together 7.
             com[c].heroability = 101;
             com[c].heroabilityval = 60;
             return u;
         },
         ukey::fear, 7},
        {"commander without items", false, [] {
             const int u = plain();
             mkcom(0, u);
             return u;
         },
         ukey::fear, 0},
        {"commander without items, with a heroic ability and a type that commands", false, [] {
             mkmon(mon_man, mf_heat, {{ukey::heat, 2}, {ukey::command, 250}, {ukey::morale, 1}});
             const int u = plain();
             const int c = mkcom(0, u);
             // No item is worn, yet fear is 3 from the ability alone. A shortcut for commanders
             // with empty slots must still go through abilities and path levels.
             com[c].heroability = 101;
             com[c].heroabilityval = 60;
             com[c].path[0] = 2;
             return u;
         },
         ukey::fear, 3},
        {"commander without items, with effects and flag words", false, [] {
             const int u = plain();
             const int c = mkcom(0, u);
             seteffect(u, 0, ukey::heat, 6);
             seteffect(u, 2, ukey::mr, 3);
             unit[u].flags2 = b(4) | b(17);
             com[c].heroability = 100;
             com[c].heroabilityval = 125;
             return u;
         },
         ukey::dread, 5},
        {"mount of a bestowing rider", false, [] {
             const int rider = mkunit(1, mon_rider);
             const int c = mkcom(0, rider);
             const int horse = mkunit(2, mon_horse);
             unit[rider].master = -2;
             unit[horse].master = rider;
             // Order matters inside the item: only pairs after the bestowing mark reach the horse.
             // Fear 6 and heat 2 pass on, while the mr of 3 stands before the mark and stays with
             // the rider.
             mkitem(60, it_misc, {{ukey::mr, 3}, {ukey::bestowtomount, 1}, {ukey::fear, 6}, {ukey::heat, 2}});
             com[c].itemslot[17] = 60;
             return horse;
         },
         ukey::fear, 6},
        {"the rider itself", false, [] {
             const int rider = mkunit(1, mon_rider);
             const int c = mkcom(0, rider);
             const int horse = mkunit(2, mon_horse);
             unit[rider].master = -2;
             unit[horse].master = rider;
             mkitem(60, it_misc, {{ukey::bestowtomount, 1}, {ukey::fear, 6}});
             com[c].itemslot[17] = 60;
             return rider;
         },
         ukey::fear, 6},
        {"blessed unit of a blessing nation", true, [] {
             const int u = plain();
             // Bit 0 of the first word marks the unit as blessed. With it the nation's blessing
             // gives fear 4; the next row leaves it out and gets 0 from the same blessing.
             unit[u].flags = b(0);
             return u;
         },
         ukey::fear, 4},
        {"unblessed unit of a blessing nation", true, plain, ukey::fear, 0},
        {"dead unit", false, [] {
             const int u = plain();
             seteffect(u, 0, ukey::heat, 6);
             // The effect stays in its slot, but a unit with no hit points answers 0 for every key
             // asked here.
             unit[u].hp = 0;
             return u;
         },
         ukey::heat, 0},
    };
    const int row = 3;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The framework calls SetUp once per test, not once per row. Without this call, the units,
        // types and items of one row would still be there for the next.
        SetUp();
        resetblesses();
        countbless();
        dominion[nat_a].nbless = 0;
        if (c.blessing) {
            bless[row] = blessrec{};
            bless[row].path0 = 0;
            bless[row].cost0 = 1;
            bless[row + 1].path0 = BLESSEND;
            // Each fx entry is a key number followed by its value, so this blessing gives fear 4
            // and awe 2. The row after it carries the end mark.
            bless[row].fx[0][0] = keynr(ukey::fear);
            bless[row].fx[0][1] = 4;
            bless[row].fx[1][0] = keynr(ukey::awe);
            bless[row].fx[1][1] = 2;
            dominion[nat_a].prison = 0;
            dominion[nat_a].nbless = 1;
            dominion[nat_a].blesses[0] = row;
        }
        const int u = c.make();
        // Checked before the comparison, so that two lookups which both wrongly answer 0 cannot
        // agree unnoticed.
        EXPECT_EQ(unitattr(u, c.held, 1), c.heldval);
        // With 14 keys, 0x3fff counts effects for all of them, 0 for none, and 0x1555 for those at
        // even places 0 to 12, which mixes both kinds within one call.
        for (uint32_t withfx : {0u, 0x3fffu, 0x1555u}) {
            for (int sum : {0, 1}) {
                std::array<int64_t, keys.size()> out{};
                // A key the batch leaves unwritten shows up as -77 instead of passing for a
                // genuine 0.
                out.fill(-77);
                itemfxslot = 99;
                unitattrs(u, keys.data(), withfx, int(keys.size()), sum, out.data());
                // Must be saved here, since the single lookups below write the same global. Both
                // ways start from 99, so a report left untouched by both still compares equal.
                const int batchslot = itemfxslot;
                itemfxslot = 99;
                for (size_t k = 0; k < keys.size(); k++) {
                    const int64_t single =
                        (withfx >> k) & 1 ? unitattr(u, keys[k], sum) : unitattr_nofx(u, keys[k], sum);
                    EXPECT_EQ(out[k], single) << "key " << keynr(keys[k]) << " withfx " << withfx << " sum " << sum;
                }
                // The worn-item report is left as the last lookup leaves it.
                EXPECT_EQ(batchslot, itemfxslot) << "withfx " << withfx << " sum " << sum;
            }
        }
    }
}

// Each key the flag words alone answer, with each bit of both words set in
// turn, and each flag of a type that raises a key it does not list: the
// keys read together still give what the one-key lookups give.
TEST_F(AttrBatch, EveryFlagBitAndTypeFlagAgreesWithTheSingleLookups)
{
    const std::array<ukey, 16> k = {ukey::dread, ukey::fireshield, ukey::k321,     ukey::dragonlord,
                                    ukey::cold,  ukey::heat,       ukey::k383,     ukey::swift,
                                    ukey::darkvision, ukey::fireres, ukey::coldres, ukey::poisonres,
                                    ukey::shockres, ukey::spiritsight, ukey::truesight, ukey::regeneration};
    // A failed ASSERT_EQ leaves just this lambda, so the callers go on to the next bit or type
    // flag. The masks cover 16 keys: all, those at even places, and none.
    auto agree = [&k](int u, const char *what) {
        for (uint32_t withfx : {0xffffu, 0x5555u, 0u}) {
            std::array<int64_t, k.size()> out{};
            unitattrs(u, k.data(), withfx, int(k.size()), 1, out.data());
            for (size_t i = 0; i < k.size(); i++) {
                const int64_t single = (withfx >> i) & 1 ? unitattr(u, k[i], 1) : unitattr_nofx(u, k[i], 1);
                ASSERT_EQ(out[i], single) << what << ": key " << keynr(k[i]) << " withfx " << withfx;
            }
        }
    };
    int set = 0;
    for (int word = 0; word < 2; word++)
        for (int bitno = 0; bitno < 64; bitno++) {
            // Starting afresh for every bit keeps exactly one of the 128 flag bits set, so a
            // disagreement can be pinned to that bit.
            SetUp();
            const int u = plain();
            (word == 0 ? unit[u].flags : unit[u].flags2) = b(bitno);
            agree(u, word == 0 ? "first word" : "second word");
            // Adds at most 1 per bit, however many of the two keys it raises. The total of 2 shows
            // that flag bits really reach the lookups.
            set += unitattr(u, ukey::heat, 1) != 0 || unitattr(u, ukey::swift, 1) != 0;
        }
    EXPECT_EQ(set, 2) << "the heat and swift bits do show";
    for (uint64_t f : {mf_fireres, mf_coldres, mf_poisonres, mf_shockres, mf_cold, mf_heat, mf_undead, uint64_t{0}}) {
        SetUp();
        // Morale is not among the asked keys. Resistances and auras therefore come from the flag
        // alone, and the row with flag 0 has a pair but nothing to add.
        mkmon(mon_man, f, {{ukey::morale, 1}});
        agree(plain(), "type flag");
    }
    SetUp();
    mkmon(mon_man, 0, {{ukey::horror, 2}});
    agree(plain(), "type that sees spirits");
}

// The set-ups above do hold the keys: the comparison is not one of zeros.
TEST_F(AttrBatch, HeldKeysComeOutNonZero)
{
    mkmon(mon_man, mf_heat, {{ukey::poisoncloud, 7}});
    const int u = plain();
    seteffect(u, 2, ukey::fear, 5);
    unit[u].flags2 = b(4);
    const std::array<ukey, 4> k = {ukey::poisoncloud, ukey::heat, ukey::fear, ukey::dread};
    std::array<int64_t, 4> out{};
    unitattrs(u, k.data(), 0xf, 4, 1, out.data());
    EXPECT_EQ(out, (std::array<int64_t, 4>{7, 3, 5, 5}));
    // With no mask bit set, fear drops out with the effects, and so does dread: the unit's flag
    // words count as effects. The type's own pair and aura flag remain.
    unitattrs(u, k.data(), 0, 4, 1, out.data());
    EXPECT_EQ(out, (std::array<int64_t, 4>{7, 3, 0, 0}));
}

TEST_F(AttrBatch, TooManyKeysStopsTheGame)
{
    // One key over the limit, with both arrays sized to match, so the count is the sole thing
    // wrong with the call. The exit happens in a child process and the test itself goes on.
    std::array<ukey, maxattrkeys + 1> k{};
    std::array<int64_t, maxattrkeys + 1> out{};
    const int u = plain();
    EXPECT_EXIT(unitattrs(u, k.data(), 0, maxattrkeys + 1, 1, out.data()), testing::ExitedWithCode(1),
                "unitattrs: bad key count");
}

}  // namespace
