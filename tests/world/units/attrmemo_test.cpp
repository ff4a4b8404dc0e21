// The battle's memo of kept key lists: a unit asked again while nothing it
// reads has changed gets the remembered answer; whatever changes what the
// walk reads (its flag words, effects, type, owner, items, master, life,
// its nation's blessings) gets the walk's answer, never the old one.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "units/unitfx.h"
#include "tests/world/fixture_attr.h"
#include "world/nations/bless.h"
#include "world/units/unitflags.h"

using namespace afx;

namespace {

constexpr uint64_t b(int n) { return uint64_t{1} << n; }

constexpr std::array<ukey, 12> keys = {ukey::heat,  ukey::cold,         ukey::fireres, ukey::swift,
                                       ukey::dread, ukey::fear,         ukey::mr,      ukey::morale,
                                       ukey::awe,   ukey::poisonres,    ukey::regeneration, ukey::att};
// Counted with effects and battle states for all but the last two keys.
const attrkeylist kept = attrkeys(keys.data(), 0x3ffu, int(keys.size()));

using answer = std::array<int64_t, keys.size()>;

// The same keys with strength for awe: a blessed unit's awe reads the
// world's enchantments.
constexpr std::array<ukey, 12> calmkeys = {ukey::heat,  ukey::cold,         ukey::fireres, ukey::swift,
                                           ukey::dread, ukey::fear,         ukey::mr,      ukey::morale,
                                           ukey::str,   ukey::poisonres,    ukey::regeneration, ukey::att};
const attrkeylist calm = attrkeys(calmkeys.data(), 0x3ffu, int(calmkeys.size()));

answer memoread(int u, int sum = 1, const attrkeylist &kl = kept)
{
    answer a{};
    unitattrs(u, kl, sum, a.data());
    return a;
}

answer plainread(int u, int sum = 1, const attrkeylist &kl = kept)
{
    const int mode = attrmemomode;
    attrmemomode = -1;
    answer a = memoread(u, sum, kl);
    attrmemomode = mode;
    return a;
}

class AttrMemo : public AttrFixture {
protected:
    void SetUp() override
    {
        AttrFixture::SetUp();
        attrmemomode = 0;
        attrmemostart();
    }
    void TearDown() override
    {
        attrmemostop();
        attrmemomode = 0;
        dominion[nat_a].nbless = 0;
        dominion[nat_b].nbless = 0;
        resetblesses();
        countbless();
    }
};

// A blessing for the nation that gives fear 4.
void blessnation(int nat)
{
    const int row = 3;
    bless[row] = blessrec{};
    bless[row].path0 = 0;
    bless[row].cost0 = 1;
    bless[row + 1].path0 = BLESSEND;
    bless[row].fx[0][0] = keynr(ukey::fear);
    bless[row].fx[0][1] = 4;
    dominion[nat].prison = 0;
    dominion[nat].nbless = 1;
    dominion[nat].blesses[0] = row;
    countbless();
}

TEST_F(AttrMemo, AnswersAgainUntilWhatTheWalkReadsChanges)
{
    const struct {
        const char *name;
        std::function<void(int)> change;
        bool changes;  // the answer differs afterwards
    } cases[] = {
        {"nothing happens", [](int) {}, false},
        {"a rage sets a bit of the first flag word", [](int u) { unit[u].flags |= b(14); }, true},
        {"a bit of the second flag word", [](int u) { unit[u].flags2 |= b(2); }, true},
        {"an effect is laid on", [](int u) { setunitfx(u, ukey::fear, 5); }, true},
        {"the unit takes another form", [](int u) { unit[u].mnr = int16_t(mon_rider); }, true},
        {"the unit goes over to a blessed nation", [](int u) {
             blessnation(nat_b);
             unit[u].owner = int16_t(nat_b);
         },
         false},
        {"its own nation is blessed", [](int) { blessnation(nat_a); }, false},
        {"its own nation is blessed and so is it", [](int u) {
             blessnation(nat_a);
             unit[u].flags |= b(0);
         },
         true},
        {"it picks up an item", [](int u) {
             mkitem(60, it_misc, {{ukey::cold, 11}});
             unit[u].carrieditem = 60;
         },
         true},
        {"it is made a commander wearing an item", [](int u) {
             const int c = mkcom(0, u);
             mkitem(61, it_misc, {{ukey::mr, 2}});
             com[c].itemslot[5] = 61;
         },
         true},
        {"it becomes the mount of a bestowing rider", [](int u) {
             const int rider = mkunit(30, mon_rider);
             const int c = mkcom(1, rider);
             mkitem(62, it_misc, {{ukey::bestowtomount, 1}, {ukey::fear, 6}});
             com[c].itemslot[17] = 62;
             unit[rider].master = -2;
             unit[rider].mount[0] = u;
             unit[u].master = rider;
         },
         true},
        {"it is blessed", [](int u) { unit[u].flags |= b(0); }, false},
        {"it dies", [](int u) { unit[u].hp = 0; }, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The rider's type is fiery and the first type carries a few pairs,
        // so that most changes show in the answer.
        mkmon(mon_man, mf_poisonres, {{ukey::morale, 10}, {ukey::mr, 12}, {ukey::att, 9}});
        mkmon(mon_rider, mf_mounted | mf_heat | mf_fireres, {{ukey::morale, 11}});
        const int u = mkunit(5, mon_man);
        const answer before = memoread(u);
        ASSERT_EQ(before, plainread(u));
        const int64_t hits = attrmemohits;
        EXPECT_EQ(memoread(u), before) << "asked again unchanged";
        EXPECT_EQ(attrmemohits, hits + 1) << "the second ask is answered from the memo";
        c.change(u);
        const answer after = memoread(u);
        EXPECT_EQ(after, plainread(u));
        if (c.changes) {
            EXPECT_NE(after, before);
        }
        // And once more, from whatever the memo holds now.
        EXPECT_EQ(memoread(u), after);
        EXPECT_EQ(memoread(u, 0), plainread(u, 0)) << "the maximum is kept apart from the sum";
        TearDown();
    }
}

// The rare keys most units answer with nothing.
constexpr std::array<ukey, 4> rarekeys = {ukey::heat, ukey::cold, ukey::fear, ukey::fireres};
const attrkeylist rare = attrkeys(rarekeys.data(), 0xfu, int(rarekeys.size()));
using rareanswer = std::array<int64_t, rarekeys.size()>;

// What unitattrsifany leaves in out, and whether it knew the unit answers
// nothing; out starts at a mark it leaves in place when it knows.
struct ifany {
    bool none;
    rareanswer v;
};
ifany rareread(int u)
{
    ifany r{false, {}};
    r.v.fill(-7);
    r.none = unitattrsifany(u, rare, 1, r.v.data());
    return r;
}
rareanswer rareplain(int u)
{
    const int mode = attrmemomode;
    attrmemomode = -1;
    rareanswer a{};
    unitattrs(u, rare, 1, a.data());
    attrmemomode = mode;
    return a;
}

// A unit found to answer the rare keys with nothing is known so at the
// next ask; whatever gives it one of them (an effect, a fiery form, an
// item carried or worn, a bestowing rider, a blessing that reaches it) is
// answered by the walk, and so is a unit that dies.
TEST_F(AttrMemo, UnitsAnsweringNothingAreKnownSoUntilTheyGainAKey)
{
    const struct {
        const char *name;
        std::function<void(int)> change;
        bool gains;  // the walk answers a key afterwards
    } cases[] = {
        {"nothing happens", [](int) {}, false},
        {"a bit of the first flag word", [](int u) { unit[u].flags |= b(14); }, false},
        {"an effect is laid on", [](int u) { setunitfx(u, ukey::fear, 5); }, true},
        {"the unit takes a fiery form", [](int u) { unit[u].mnr = int16_t(mon_rider); }, true},
        {"it picks up an item", [](int u) {
             mkitem(60, it_misc, {{ukey::cold, 11}});
             unit[u].carrieditem = 60;
         },
         true},
        {"it is made a commander wearing an item", [](int u) {
             const int c = mkcom(0, u);
             mkitem(61, it_misc, {{ukey::fear, 2}});
             com[c].itemslot[5] = 61;
         },
         true},
        {"it becomes the mount of a bestowing rider", [](int u) {
             const int rider = mkunit(30, mon_rider);
             const int c = mkcom(1, rider);
             mkitem(62, it_misc, {{ukey::bestowtomount, 1}, {ukey::fear, 6}});
             com[c].itemslot[17] = 62;
             unit[rider].master = -2;
             unit[rider].mount[0] = u;
             unit[u].master = rider;
         },
         true},
        {"its own nation is blessed and so is it", [](int u) {
             blessnation(nat_a);
             unit[u].flags |= b(0);
         },
         true},
        {"it dies", [](int u) { unit[u].hp = 0; }, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        mkmon(mon_man, mf_poisonres, {{ukey::morale, 10}, {ukey::mr, 12}});
        mkmon(mon_rider, mf_mounted | mf_heat | mf_fireres, {{ukey::morale, 11}});
        const int u = mkunit(5, mon_man);
        const rareanswer zero{};
        const ifany first = rareread(u);
        EXPECT_FALSE(first.none) << "nothing is known before the first ask";
        EXPECT_EQ(first.v, zero);
        const int64_t hits = attrnonehits;
        const ifany second = rareread(u);
        EXPECT_TRUE(second.none) << "the second ask knows the unit answers nothing";
        EXPECT_EQ(attrnonehits, hits + 1);
        c.change(u);
        const ifany after = rareread(u);
        if (c.gains) {
            EXPECT_FALSE(after.none);
            EXPECT_NE(after.v, zero);
        }
        if (!after.none) EXPECT_EQ(after.v, rareplain(u));
        else EXPECT_EQ(rareplain(u), zero);
        // The plain road knows nothing.
        attrnonemode = -1;
        EXPECT_FALSE(rareread(u).none);
        attrnonemode = 0;
        TearDown();
    }
}

// A bless row giving one key; cost above 4 counts only while the pretender
// walks the world.
void blessrow(int row, ukey key, int value, int cost)
{
    bless[row] = blessrec{};
    bless[row].path0 = 0;
    bless[row].cost0 = int16_t(cost);
    bless[row].fx[0][0] = keynr(key);
    bless[row].fx[0][1] = value;
}

struct blessread {
    uint64_t w[4];
    uint32_t gives;
    bool operator==(const blessread &) const = default;
};

blessread readblessings(int nat)
{
    return {{blessword(nat, 0), blessword(nat, 1), blessword2(nat, 0), blessword2(nat, 1)},
            blessgives(nat, keys.data(), int(keys.size()))};
}

// A blessed unit of a blessed nation and a unit holding effects are
// answered from the memo too, and whatever changes its effects, its
// blessing or what its nation's blessings give gets the walk's answer; the
// nation's kept flag words and given keys follow it as well.
TEST_F(AttrMemo, BlessedUnitsAndEffectHoldersAnswerFromTheMemo)
{
    const struct {
        const char *name;
        std::function<void(int)> change;
        bool changes;  // the answer of a blessed unit holding effects differs afterwards
    } cases[] = {
        {"nothing happens", [](int) {}, false},
        {"an effect is raised", [](int u) { setunitfx(u, ukey::fear, 9); }, true},
        {"an effect is lowered to nothing", [](int u) { lowerfx(u, ukey::mr, 50); }, true},
        {"an effect slot is written in place", [](int u) { seteffect(u, 9, ukey::fireres, 3); }, true},
        {"the nation takes another blessing", [](int) {
             dominion[nat_a].blesses[2] = 6;
             dominion[nat_a].nbless = 3;
         },
         true},
        {"a blessing of the list is swapped", [](int) { dominion[nat_a].blesses[0] = 6; }, true},
        {"the pretender is imprisoned", [](int) { dominion[nat_a].prison = 1; }, true},
        {"a bless row is rewritten and counted", [](int) {
             bless[3].fx[0][1] = 6;
             countbless();
         },
         true},
        {"the unit loses its blessing", [](int u) { unit[u].flags &= ~b(0); }, true},
        {"the nation follows another team leader", [](int) { kingdom[nat_a].nationnr = int16_t(nat_b); }, true},
    };
    const struct {
        const char *name;
        bool blessed, effects;
    } kinds[] = {{"blessed", true, false}, {"holding effects", false, true}, {"blessed holding effects", true, true}};
    for (const auto &k : kinds)
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(k.name) + ": " + c.name);
            SetUp();
            const int16_t leader = kingdom[nat_a].nationnr;
            mkmon(mon_man, mf_poisonres, {{ukey::morale, 10}, {ukey::mr, 12}, {ukey::att, 9}});
            blessrow(3, ukey::fear, 4, 1);
            blessrow(5, ukey::poisonres, 7, 5);
            blessrow(6, ukey::mr, 3, 2);
            bless[7].path0 = BLESSEND;
            countbless();
            dominion[nat_a].prison = 0;
            dominion[nat_a].nbless = 2;
            dominion[nat_a].blesses[0] = 3;
            dominion[nat_a].blesses[1] = 5;
            const int u = mkunit(5, mon_man);
            if (k.blessed) unit[u].flags |= b(0);
            if (k.effects) {
                setunitfx(u, ukey::mr, 2);
                setunitfx(u, ukey::fear, 1);
            }
            const answer before = memoread(u, 1, calm);
            ASSERT_EQ(before, plainread(u, 1, calm));
            const int64_t hits = attrmemohits;
            EXPECT_EQ(memoread(u, 1, calm), before) << "asked again unchanged";
            EXPECT_EQ(attrmemohits, hits + 1) << "the second ask is answered from the memo";
            // Asked with awe, a blessed unit is walked every time.
            EXPECT_EQ(memoread(u), plainread(u));
            EXPECT_EQ(memoread(u), plainread(u));
            EXPECT_EQ(attrmemohits, hits + 1 + (k.blessed ? 0 : 1));
            c.change(u);
            const answer after = memoread(u, 1, calm);
            EXPECT_EQ(after, plainread(u, 1, calm));
            EXPECT_EQ(memoread(u), plainread(u));
            if (c.changes && k.blessed && k.effects) {
                EXPECT_NE(after, before);
            }
            const int64_t again = attrmemohits;
            EXPECT_EQ(memoread(u, 1, calm), after);
            EXPECT_EQ(attrmemohits, again + 1) << "the changed unit is remembered anew";
            EXPECT_EQ(memoread(u, 0, calm), plainread(u, 0, calm));
            const blessread kept = readblessings(nat_a);
            blesskeepmode = -1;
            EXPECT_EQ(kept, readblessings(nat_a)) << "the kept blessings answer as the walk";
            blesskeepmode = 0;
            kingdom[nat_a].nationnr = leader;
            dominion[nat_a].prison = 0;
            for (int &bl : dominion[nat_a].blesses) bl = 0;
            TearDown();
        }
}

// Through a month's steps what a nation's blessings give is kept outside
// battles too: whatever a month may do to the blessings (a pretender
// imprisoned or freed, a list or a row changed, a leader followed, a battle
// fought in between) gets the walk's answer, for the keys given and for a
// blessed unit's attributes.
TEST_F(AttrMemo, AMonthsHoldKeepsWhatBlessingsGiveAsTheWalk)
{
    const struct {
        const char *name;
        std::function<void()> change;
    } cases[] = {
        {"nothing happens", [] {}},
        {"the pretender is imprisoned", [] { dominion[nat_a].prison = 1; }},
        {"the pretender is freed", [] { dominion[nat_a].prison = 0; }},
        {"the nation takes another blessing", [] {
             dominion[nat_a].blesses[2] = 6;
             dominion[nat_a].nbless = 3;
         }},
        {"a blessing of the list is swapped", [] { dominion[nat_a].blesses[0] = 6; }},
        {"a battle is fought", [] {
             attrmemostart();
             (void)blessgives(nat_a, keys.data(), int(keys.size()));
             attrmemostop();
         }},
        {"a bless row is rewritten and counted", [] {
             blessrow(3, ukey::swift, 2, 1);
             countbless();
         }},
        {"the nation follows another team leader", [] { kingdom[nat_a].nationnr = int16_t(nat_b); }},
        {"the new leader's pretender is imprisoned", [] { dominion[nat_b].prison = 1; }},
    };
    attrmemostop();
    const int16_t leader = kingdom[nat_a].nationnr;
    mkmon(mon_man, 0, {{ukey::morale, 10}});
    blessrow(3, ukey::fear, 4, 1);
    blessrow(5, ukey::poisonres, 7, 5);
    blessrow(6, ukey::mr, 3, 2);
    bless[7].path0 = BLESSEND;
    countbless();
    for (int nat : {nat_a, nat_b}) {
        dominion[nat].prison = 0;
        dominion[nat].nbless = 2;
        dominion[nat].blesses[0] = 3;
        dominion[nat].blesses[1] = 5;
    }
    const int u = mkunit(5, mon_man);
    unit[u].flags |= b(0);
    auto read = [u] {
        std::vector<int64_t> r;
        r.push_back(blessgives(nat_a, keys.data(), int(keys.size())));
        for (ukey k : keys) r.push_back(unitattr(u, k, 1));
        return r;
    };
    auto plain = [&read] {
        blesskeepmode = -1;
        const auto r = read();
        blesskeepmode = 0;
        return r;
    };
    {
        const blessgiveshold month;
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            c.change();
            const int64_t hits = blesskeephits;
            const auto held = read();
            EXPECT_GT(blesskeephits, hits) << "the kept record answers";
            EXPECT_EQ(held, plain());
            EXPECT_EQ(read(), held) << "asked again";
        }
    }
    const int64_t hits = blesskeephits;
    (void)read();
    EXPECT_EQ(blesskeephits, hits) << "after the month nothing outside a battle is kept";
    kingdom[nat_a].nationnr = leader;
    for (int nat : {nat_a, nat_b})
        for (int &bl : dominion[nat].blesses) bl = 0;
}

// Only a battle under way remembers, and each battle starts afresh: the
// types may change between battles.
TEST_F(AttrMemo, EachBattleStartsAfresh)
{
    mkmon(mon_man, 0, {{ukey::heat, 2}});
    const int u = mkunit(5, mon_man);
    EXPECT_EQ(memoread(u)[0], 2);
    attrmemostop();
    const int64_t hits = attrmemohits;
    mkmon(mon_man, 0, {{ukey::heat, 7}});
    EXPECT_EQ(memoread(u)[0], 7);
    EXPECT_EQ(memoread(u)[0], 7);
    EXPECT_EQ(attrmemohits, hits) << "nothing is remembered between battles";
    mkmon(mon_man, 0, {{ukey::heat, 4}});
    attrmemostart();
    EXPECT_EQ(memoread(u)[0], 4);
    EXPECT_EQ(memoread(u)[0], 4);
    EXPECT_EQ(attrmemohits, hits + 1);
}

// A unit holding no effect is answered from what its fellows of the same
// type, flag words and owner left; a unit that differs from them in any of
// those, or holds an effect, gets its own answer, walked.
TEST_F(AttrMemo, UnitsAlikeShareOneAnswer)
{
    const struct {
        const char *name;
        std::function<void(int first, int second)> differ;
        bool shared;  // the second unit is answered from the first's walk
    } cases[] = {
        {"alike in everything", [](int, int) {}, true},
        {"standing in another province", [](int, int v) { unit[v].lnr = prov_b; }, true},
        {"another bit of the first flag word", [](int, int v) { unit[v].flags |= b(14); }, false},
        {"another bit of the second flag word", [](int, int v) { unit[v].flags2 |= b(2); }, false},
        {"another type", [](int, int v) { unit[v].mnr = int16_t(mon_rider); }, false},
        {"another owner", [](int, int v) { unit[v].owner = int16_t(nat_b); }, false},
        {"the second holds an effect", [](int, int v) { setunitfx(v, ukey::fear, 5); }, false},
        {"the first holds an effect", [](int u, int) { setunitfx(u, ukey::fear, 5); }, false},
        {"both hold the same effect", [](int u, int v) {
             setunitfx(u, ukey::fear, 5);
             setunitfx(v, ukey::fear, 5);
         },
         false},
        {"the second carries an item", [](int, int v) {
             mkitem(60, it_misc, {{ukey::cold, 11}});
             unit[v].carrieditem = 60;
         },
         false},
        {"the second is a commander", [](int, int v) { mkcom(0, v); }, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        mkmon(mon_man, mf_poisonres, {{ukey::morale, 10}, {ukey::mr, 12}, {ukey::att, 9}});
        mkmon(mon_rider, mf_mounted | mf_heat | mf_fireres, {{ukey::morale, 11}});
        const int u = mkunit(5, mon_man), v = mkunit(6, mon_man);
        c.differ(u, v);
        const answer first = memoread(u);
        ASSERT_EQ(first, plainread(u));
        const int64_t hits = attrmemohits;
        const answer second = memoread(v);
        EXPECT_EQ(second, plainread(v));
        EXPECT_EQ(attrmemohits, hits + (c.shared ? 1 : 0));
        // Each is answered again from the memo, and as the walk.
        EXPECT_EQ(memoread(u), plainread(u));
        EXPECT_EQ(memoread(v), plainread(v));
        EXPECT_EQ(memoread(v, 0), plainread(v, 0)) << "the maximum is kept apart from the sum";
        TearDown();
    }
}

// Many units asked in turn crowd the memo's places: each still gets its own
// answer, and a list made on the spot is never taken for another.
TEST_F(AttrMemo, CrowdedPlacesAndOtherListsKeepTheirOwnAnswers)
{
    mkmon(mon_man, 0, {{ukey::heat, 1}});
    mkmon(mon_horse, 0, {{ukey::heat, 3}, {ukey::cold, 5}});
    constexpr int n = 300;
    for (int u = 0; u < n; u++) {
        mkunit(u, u % 3 ? mon_man : mon_horse);
        unit[u].flags2 = (u % 7 == 0) ? b(2) : 0;
    }
    const std::array<ukey, 2> two = {ukey::cold, ukey::heat};
    const attrkeylist other = attrkeys(two.data(), ~0u, 2);
    for (int round = 0; round < 3; round++)
        for (int u = 0; u < n; u++) {
            SCOPED_TRACE(u);
            const answer a = memoread(u);
            ASSERT_EQ(a, plainread(u));
            EXPECT_EQ(a[0], u % 3 ? 1 : 3);
            EXPECT_EQ(a[3], u % 7 == 0 ? 50 : 0);
            int64_t o[2];
            unitattrs(u, other, 1, o);
            EXPECT_EQ(o[0], u % 3 ? 0 : 5);
            EXPECT_EQ(o[1], a[0]);
        }
}

}  // namespace
