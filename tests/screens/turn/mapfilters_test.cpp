// The map filters: the dialog's toggles and the word it leaves, and the
// Ctrl keys of the turn screen on the live word.
#include "tests/screens/turn/screenfix.h"

#include <vector>

#include "screens/turn/mapfilters.h"

using namespace turnfx;

namespace mapfilterstest {

// These tests check the map filter word, a set of bits stored in the nation's kint1 with a live
// copy in tscreen.livefilter. Some run the filter dialog alone through leave(), which seeds both
// copies, plays a script and returns the stored word. Others play Ctrl keys on the whole turn
// screen or call togglefilter directly, to show when a change reaches the stored word and when it
// stays in the live one.
constexpr int bit(int b) { return 1 << b; }

void dialog() { mapfilters(nat_a); }

class MapFilters : public TurnWorld {
protected:
    int keepflags = 0;
    void SetUp() override
    {
        TurnWorld::SetUp();
        keepflags = gameinfo.gameflags;
        // Cleared after the base set-up, because the game flags decide which toggles the dialog
        // offers.
        gameinfo.gameflags = 0;
    }
    void TearDown() override
    {
        gameinfo.gameflags = keepflags;
        tscreen = turnscreenrec{};
        TurnWorld::TearDown();
    }
    static int leave(int word, const char *script = "-\nkey esc\n")
    {
        kingdom[nat_a].kint1 = word;
        tscreen.nation = nat_a;
        tscreen.livefilter = word;
        // Each call replaces the record, so a test must look at lastrecord before it calls leave()
        // again.
        lastrecord = recordscreen(dialog, script);
        EXPECT_EQ(tscreen.livefilter, kingdom[nat_a].kint1) << "the live word is the stored one";
        return kingdom[nat_a].kint1;
    }
    static inline std::string lastrecord;
};

TEST_F(MapFilters, LeavingWithoutChangesRebuildsTheWord)
{
    // Bits 2 and 3 come back with their partners 8 and 4, and bit 0 stays. Bits 11, 15, 20 and 31
    // belong to no toggle shown here and are dropped.
    const int word = leave(bit(2) | bit(3) | bit(0) | bit(11) | bit(15) | bit(20) | bit(31));
    expectrecord("orders_mapfilters.txt", lastrecord);
    EXPECT_EQ(word, bit(2) | bit(8) | bit(3) | bit(4) | bit(0)) << std::hex << word;
}

TEST_F(MapFilters, HiddenTogglesKeepTheirBits)
{
    struct hiddencase {
        const char *what;
        int flags;
        const char *label;
        int bits;  // kept as they were
    } cases[] = {
        {"no disciple game: no allied troops toggles", 0, "Show allied troops in my provinces", bit(12)},
        {"a game without names", 0x4, "Names", bit(10)},
    };
    for (const hiddencase &k : cases) {
        SCOPED_TRACE(k.what);
        gameinfo.gameflags = k.flags;
        EXPECT_EQ(leave(k.bits) & k.bits, k.bits);
        EXPECT_EQ(lastrecord.find("'" + std::string(k.label) + "'"), std::string::npos);
        // The other direction: a hidden toggle must not set its bits in a word that lacked them.
        EXPECT_EQ(leave(0) & k.bits, 0);
    }
    // With this flag the allied troops toggle, absent in the first case, has to appear.
    gameinfo.gameflags = 0x80;
    leave(0);
    EXPECT_NE(lastrecord.find("'Show allied troops in my provinces'"), std::string::npos);
}

TEST_F(MapFilters, ClickingAToggleFlipsItsBits)
{
    EXPECT_EQ(leave(0, "-\nclickon Dominion\n-\nclickon Flags and forts\n-\nkey esc\n"), bit(0) | bit(2) | bit(8));
    EXPECT_EQ(leave(bit(16), "-\nclickon Remote rituals\n-\nkey esc\n"), 0);
}

TEST_F(MapFilters, CtrlDigitsOnTheMap)
{
    struct keycase {
        const char *what;
        int before;
        std::vector<std::string> keys;
        int after;
    } cases[] = {
        {"Ctrl+1 sets flags and forts", 0, {"down ctrl", "type 1", "up ctrl"}, bit(2) | bit(8)},
        {"Ctrl+1 again clears both", bit(2) | bit(8), {"down ctrl", "type 1", "up ctrl"}, 0},
        {"Ctrl+2 sets armies", 0, {"down ctrl", "type 2", "up ctrl"}, bit(3) | bit(4)},
        {"Ctrl+3 dominion", 0, {"down ctrl", "type 3", "up ctrl"}, bit(0)},
        {"Ctrl+0 flips the remote rituals", bit(16), {"down ctrl", "type 0", "up ctrl"}, 0},
        {"Ctrl+0 the other way", 0, {"down ctrl", "type 0", "up ctrl"}, bit(16)},
        {"while Tab is held nothing lasts", 0, {"down tab", "key tab", "down ctrl", "type 3", "up ctrl", "up tab"}, 0},
    };
    for (const keycase &k : cases) {
        SCOPED_TRACE(k.what);
        kingdom[nat_a].kint1 = k.before;
        std::string s = "-\n";
        for (const std::string &l : k.keys) s += l + "\n";
        // Typing e ends the month, which makes the screen return so the stored word can be read.
        s += "-\ntype e\n";
        recordscreen(screen, s.c_str());
        EXPECT_EQ(kingdom[nat_a].kint1, k.after) << std::hex << kingdom[nat_a].kint1;
    }
    // The same toggle while Tab shows every layer changes the frame's word
    // only.
    tscreen.nation = nat_a;
    tscreen.tabheld = 1;
    kingdom[nat_a].kint1 = 0;
    // 0x7DD has bit 0 set, and code 53 flips that bit, giving 0x7DC. The stored word stays 0 while
    // Tab is held.
    tscreen.livefilter = 0x7DD;
    togglefilter(53);
    EXPECT_EQ(kingdom[nat_a].kint1, 0);
    EXPECT_EQ(tscreen.livefilter, 0x7DC);
    tscreen.tabheld = 0;
    // With Tab released the flip turns 0x7DC back into 0x7DD, and the whole live word is stored.
    // Flipping the stored 0 by itself would have given 1.
    togglefilter(53);
    EXPECT_EQ(kingdom[nat_a].kint1, 0x7DD);
}

TEST_F(MapFilters, CtrlFOpensTheDialog)
{
    kingdom[nat_a].kint1 = bit(2);
    const std::string rec = recordscreen(screen, "-\ndown ctrl\ntype f\nup ctrl\n-\nkey esc\n-\ntype e\n");
    EXPECT_NE(rec.find("'Map Filters'"), std::string::npos);
    // Bit 8 joins bit 2 only because the dialog rebuilt the word on leaving, so this also shows
    // that it ran to its end.
    EXPECT_EQ(kingdom[nat_a].kint1, bit(2) | bit(8));
}

}  // namespace mapfilterstest
