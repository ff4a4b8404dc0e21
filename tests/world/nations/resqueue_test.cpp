// The research queue: appending schools and spells, finding a spell and
// taking an entry out, at the queue's edges.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "world/nations/kingdom.h"
#include "world/nations/resqueue.h"

namespace {

// Drives the research queue of one nation, a fixed array of RESQUEUE small numbers in which
// schools and spells share the places and a negative entry ends the queue. The fixture saves the
// shared array, empties it for the test and puts it back afterwards. Tests either write the array
// directly or call addresearch, then compare what can be read up to the end marker. A full queue
// has no marker at all, and this case gets tests of its own.
constexpr int nat = 12;

class ResQueue : public testing::Test {
protected:
    int16_t kept[RESQUEUE]{};
    void SetUp() override
    {
        std::copy(std::begin(spellstuff[nat].resqueue), std::end(spellstuff[nat].resqueue), kept);
        for (int16_t &q : spellstuff[nat].resqueue) q = -1;
    }
    void TearDown() override { std::copy(kept, kept + RESQUEUE, spellstuff[nat].resqueue); }
    // No end marker is written here; the -1 entries left by SetUp end the queue. The list must not
    // be longer than RESQUEUE.
    static void fill(std::initializer_list<int> entries)
    {
        int i = 0;
        for (int e : entries) spellstuff[nat].resqueue[i++] = static_cast<int16_t>(e);
    }
    // The queue up to its end marker.
    static std::vector<int> queued()
    {
        std::vector<int> v;
        // The index is tested first, so a full queue without a marker is not read past its end.
        for (int i = 0; i < RESQUEUE && spellstuff[nat].resqueue[i] >= 0; i++) v.push_back(spellstuff[nat].resqueue[i]);
        return v;
    }
};

TEST_F(ResQueue, AppendingPutsTheEntryAtTheEndAndEndsTheQueueAfterIt)
{
    struct row {
        const char *name;
        std::vector<int> before;
        int add;
        std::vector<int> after;
    };
    const row rows[] = {
        {"an empty queue", {}, 3, {3}},
        {"a school behind a spell", {412}, 0, {412, 0}},
        {"a school queued twice", {2}, 2, {2, 2}},
        {"a negative entry", {1}, -1, {1}},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        // With 77 in every place behind the end, addresearch has to write a new marker itself, or
        // queued() would run on into the leftovers.
        for (int16_t &q : spellstuff[nat].resqueue) q = 77;  // leftovers behind the end
        for (size_t i = 0; i < r.before.size(); i++) spellstuff[nat].resqueue[i] = static_cast<int16_t>(r.before[i]);
        spellstuff[nat].resqueue[r.before.size()] = -1;
        addresearch(nat, r.add);
        EXPECT_EQ(queued(), r.after);
    }
}

TEST_F(ResQueue, AFullQueueTakesTheLastSlotThenNothingMore)
{
    // This leaves exactly one place free for the 500 that follows. The 600 after it finds no room
    // and is dropped without changing the queue.
    for (int i = 0; i < RESQUEUE - 1; i++) addresearch(nat, i % 7);
    addresearch(nat, 500);
    EXPECT_EQ(spellstuff[nat].resqueue[RESQUEUE - 1], 500) << "the last slot is filled with no end marker after it";
    addresearch(nat, 600);
    EXPECT_EQ(queued().size(), static_cast<size_t>(RESQUEUE));
    EXPECT_EQ(researchqueuepos(nat, 600), -1);
    addresearch(-1, 4);  // no nation: nothing, no crash
}

TEST_F(ResQueue, ASpellsPlaceInTheQueue)
{
    // The marker in the middle hides 412, which is still in the array but no longer part of the
    // queue.
    fill({2, 410, 5, 411, -1, 412});
    struct row {
        int nation, spell, pos;
    };
    const row rows[] = {
        {nat, 410, 1}, {nat, 411, 3}, {nat, 412, -1} /* behind the end marker */,
        {nat, 999, -1}, {nat, 0, -1}, {nat, -5, -1}, {-1, 410, -1},
    };
    for (const row &r : rows) EXPECT_EQ(researchqueuepos(r.nation, r.spell), r.pos) << r.spell;
}

TEST_F(ResQueue, RemovingAnEntryClosesTheGap)
{
    struct row {
        const char *name;
        std::vector<int> before;
        int pos;
        std::vector<int> after;
    };
    const row rows[] = {
        {"the middle one", {1, 410, 3}, 1, {1, 3}},
        {"the first one", {1, 410, 3}, 0, {410, 3}},
        {"the last one", {1, 410, 3}, 2, {1, 410}},
        {"a negative position", {1, 410}, -1, {1, 410}},
        {"an empty queue", {}, 0, {}},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        // The places behind the entries start at -1, so the check on the last slot shows that
        // closing the gap brings nothing stray in there.
        for (int16_t &q : spellstuff[nat].resqueue) q = -1;
        for (size_t i = 0; i < r.before.size(); i++) spellstuff[nat].resqueue[i] = static_cast<int16_t>(r.before[i]);
        removeresearch(nat, r.pos);
        EXPECT_EQ(queued(), r.after);
        EXPECT_EQ(spellstuff[nat].resqueue[RESQUEUE - 1], -1);
    }
}

TEST_F(ResQueue, RemovingFromAFullQueueEndsItInTheLastSlot)
{
    for (int i = 0; i < RESQUEUE; i++) spellstuff[nat].resqueue[i] = static_cast<int16_t>(i % 7);
    // Every entry moves down one place and there is no marker to move with them, so the last slot
    // has to be set to -1 or the final entry would stand twice.
    removeresearch(nat, 0);
    EXPECT_EQ(queued().size(), static_cast<size_t>(RESQUEUE - 1));
    EXPECT_EQ(spellstuff[nat].resqueue[0], 1);
    EXPECT_EQ(spellstuff[nat].resqueue[RESQUEUE - 1], -1);
}

}  // namespace
