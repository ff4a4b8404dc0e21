// Linked into every test program: each suite of tests finds the game's data
// tables (monsters, weapons, armours, items, spells, sites, nations, events
// and the others a mod may change but the descriptions and sounds, with the
// ends and sprite counts kept beside them), the program settings and the
// log level
// as the suite before it found them. Tests fill rows of those tables as
// small fixtures; a row left behind would let a later suite pass only in
// this order, or stop it with a broken row, as a mod's rows would stay
// after the mod is switched off. ctest runs each suite in a process of its
// own; scripts/wholetests runs each program whole and shuffled, and the
// tests of one suite still keep what they change among themselves.
//
// A suite that reads the game's built-in data (which a program reads once
// per fixture kind, on first need) leaves the tables as the data left them:
// the suites after it expect that data.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "mods/core/builtindata.h"
#include "mods/core/modbackup.h"
#include "mods/core/modexec.h"
#include "runtime/log.h"
#include "world/game/settings.h"
#include "world/tables/worldrecs.h"
#include "world/units/monpath.h"

namespace {

constexpr int ntabs = static_cast<int>(modtab::count);
// The rows of every table, and the ends and sprite counts kept beside them.
struct tables {
    std::vector<std::vector<unsigned char>> rows;
    int lastmon = 0, monspr = 0, itemspr = 0, itemsprtop = 0;
};

// The description and sound tables hold pointers to texts and samples that
// the mods' own restore frees: only that restore may put them back.
bool kept(int i)
{
    const auto t = static_cast<modtab>(i);
    return t != modtab::dscr && t != modtab::spelldscr && t != modtab::sound;
}

void take(tables &t)
{
    t.lastmon = lastmonster;
    t.monspr = lastmonspr;
    t.itemspr = lastitemspr;
    t.itemsprtop = itemsprmax;
    auto &rows = t.rows;
    rows.resize(ntabs);
    for (int i = 0; i < ntabs; i++) {
        if (!kept(i)) continue;
        long long size = 0;
        const auto *at = static_cast<const unsigned char *>(modtablearea(static_cast<modtab>(i), &size));
        rows[i].assign(at, at + size);
    }
}

// Puts the tables back; true when any had changed.
bool putback(const tables &t)
{
    lastmonster = t.lastmon;
    lastmonspr = t.monspr;
    lastitemspr = t.itemspr;
    itemsprmax = t.itemsprtop;
    bool changed = false;
    const auto &rows = t.rows;
    for (int i = 0; i < static_cast<int>(rows.size()); i++) {
        if (!kept(i)) continue;
        long long size = 0;
        void *at = modtablearea(static_cast<modtab>(i), &size);
        if (size != static_cast<long long>(rows[i].size()) || std::memcmp(at, rows[i].data(), rows[i].size()) == 0)
            continue;
        std::memcpy(at, rows[i].data(), rows[i].size());
        changed = true;
    }
    return changed;
}

// The tables as the last whole read of the built-in data left them.
tables &afterload()
{
    static tables t;
    return t;
}

class keepsuites : public testing::EmptyTestEventListener {
public:
    void OnTestSuiteStart(const testing::TestSuite &) override
    {
        take(before);
        loads = builtinloads();
        level = debuglevel;
        std::memcpy(&sets, &settings, sizeof sets);
    }
    void OnTestSuiteEnd(const testing::TestSuite &) override
    {
        debuglevel = level;
        std::memcpy(&settings, &sets, sizeof sets);
        // A suite that read the data leaves it as read, without its own
        // changes after the read.
        const bool changed = putback(builtinloads() != loads ? afterload() : before);
        if (changed) resetmonpathcache();
    }

private:
    tables before;
    int loads = 0;
    int level = 0;
    progsettings sets{};
};

// Registered before main runs the tests: GoogleTest keeps its listeners
// from the first use of the unit test on.
const bool registered = [] {
    onbuiltinload([] { take(afterload()); });
    testing::UnitTest::GetInstance()->listeners().Append(new keepsuites);
    return true;
}();

}  // namespace
