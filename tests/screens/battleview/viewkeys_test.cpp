// The battle viewer's keys, driven through the screen under the recording
// mode: each script presses the keys as a player would, and the speed, the
// pause, the round skip and the view's state are read afterwards.
#include "tests/screens/battleview/bvfix.h"

#include "battle/view/bvrun.h"
#include "runtime/busy.h"
#include "world/game/settings.h"

using namespace bvfix;

namespace {

struct keycase {
    const char *name;
    int speed, pause, round, skipround, skipspeed;  // before
    const char *script;
    int wspeed, wpause, wskipround, wskipspeed;     // after
};

const keycase KEYCASES[] = {
    {"z twice is standard again", 100, 0, 0, 0, -1, "type z\ntype z", 100, 0, 0, -1},
    {"z then f is fast", 100, 0, 0, 0, -1, "type z\ntype f", 250, 0, 0, -1},
    {"f twice is standard again", 100, 0, 0, 0, -1, "type f\ntype f", 100, 0, 0, -1},
    {"t is turbo", 100, 0, 0, 0, -1, "type t", 500, 0, 0, -1},
    {"x is the slowest", 100, 0, 0, 0, -1, "type x", 25, 0, 0, -1},
    {"s is standard", 500, 0, 0, 0, -1, "type s", 100, 0, 0, -1},
    {"p pauses", 100, 0, 0, 0, -1, "type p", 100, 1, 0, -1},
    {"space pauses and resumes", 100, 0, 0, 0, -1, "key 32\nkey 32", 100, 0, 0, -1},
    {"a speed key lifts the pause", 100, 0, 0, 0, -1, "type p\ntype z", 50, 0, 0, -1},
    {"n skips to the end of the round", 250, 0, 3, 0, -1, "type n", 250, 0, 4, 250},
    {"n during a skip extends it and keeps the first speed", 2000, 0, 3, 4, 250, "type n", 2000, 0, 5, 250},
    {"the menu pauses and gives back no pause", 100, 0, 0, 0, -1, "type m\nkey esc", 100, 0, 0, -1},
    {"the menu gives back the pause it found", 100, 1, 0, 0, -1, "type m\nkey esc\n-", 100, 1, 0, -1},
    {"the overview gives back the pause it found", 100, 1, 0, 0, -1, "key f1\nkey esc\n-", 100, 1, 0, -1},
};

class ViewKeys : public View, public ::testing::WithParamInterface<keycase> {};

TEST_P(ViewKeys, SetSpeedPauseAndSkip)
{
    const keycase &c = GetParam();
    batspeed = c.speed;
    batpause = c.pause;
    batround = c.round;
    batskipround = c.skipround;
    batskipspeed = c.skipspeed;
    const std::string r = recordscreen(viewframes, c.script);
    EXPECT_EQ(batspeed.load(), c.wspeed) << r;
    EXPECT_EQ(batpause.load(), c.wpause);
    EXPECT_EQ(bvsw.frozen, c.wpause);
    EXPECT_EQ(batskipround.load(), c.wskipround);
    EXPECT_EQ(batskipspeed.load(), c.wskipspeed);
    EXPECT_EQ(batview_open, 1);
}

INSTANTIATE_TEST_SUITE_P(Keys, ViewKeys, ::testing::ValuesIn(KEYCASES),
                         [](const ::testing::TestParamInfo<keycase> &i) {
                             std::string n = i.param.name;
                             for (char &ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// Under a dialog the battle stands still, whatever it did before.
TEST_F(View, DialogsPauseTheBattleWhileOpen)
{
    int seen = -1;
    struct probe {
        static void screen()
        {
            batviewscreen();  // "m" opens the menu; its frames run in there
        }
    };
    const std::string r = recordscreen(probe::screen, "type m\n-\n-");
    // The script ended inside the menu: the battle was paused under it.
    seen = batpause.load();
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(bvsw.frozen, 1);
    EXPECT_NE(r.find("Battle View"), std::string::npos) << r;
}

TEST_F(View, QuitLeavesTheBattleRunningOutUnseen)
{
    batpause = 1;
    const std::string r = recordscreen(viewframes, "type q");
    EXPECT_EQ(batspeed.load(), 10000);
    EXPECT_EQ(batquit.load(), 1);
    EXPECT_EQ(batview_open, 0);
    EXPECT_EQ(batpause.load(), 0);
    EXPECT_NE(r.find("screen returned"), std::string::npos);
}

TEST_F(View, QuitFromTheMenuLeavesTheBattle)
{
    // Find the menu's quit item first, then click it.
    const std::string menu = recordscreen(viewframes, "type m\n-");
    const std::string click = clickontext(menu, "Quit battle replay");
    ASSERT_EQ(click.rfind("click", 0), 0u) << menu;
    recordscreen(viewframes, ("type m\n-\n" + click).c_str());
    EXPECT_EQ(batquit.load(), 1);
    EXPECT_EQ(batview_open, 0);
    EXPECT_EQ(batspeed.load(), 10000);
    EXPECT_EQ(batpause.load(), 0);
}

// A press that closed a dialog does not also pick the square under it:
// the field takes presses again only after the button was let go.
TEST_F(View, APressUsedByADialogSelectsNothingUntilReleased)
{
    fieldunit(3, mon_spear, LEFT, 4, 4);
    pointat(4, 4);
    const std::string menu = recordscreen(viewframes, "type m\n-");
    const std::string exitclick = clickontext(menu, "Exit");
    ASSERT_EQ(exitclick.rfind("click", 0), 0u) << menu;
    const std::string at = "move" + exitclick.substr(5);
    // The press lands on "Exit", is held over the field, let go, and a new
    // press then picks the unit.
    const std::string held = recordscreen(viewframes, ("type m\n-\n" + at + "\nhold 1\n-\n-\nrelease\n-").c_str());
    EXPECT_EQ(count(held, "text'Hit points'"), 0) << held;
    const std::string again = recordscreen(viewframes, "press 1\n-");
    EXPECT_GT(count(again, "text'Hit points'"), 0) << again;
    EXPECT_NE(again.find("Spearman"), std::string::npos) << again;
}

TEST(ViewSpeed, FrameTimeFollowsTheFrameRateLimit)
{
    const int kept = settings.maxfps;
    const struct {
        int fps, ms;
    } rows[] = {{60, 16}, {50, 20}, {200, 5}, {1, 1000}, {0, 1000}, {-3, 1000}};
    for (const auto &r : rows) {
        settings.maxfps = r.fps;
        EXPECT_EQ(bv_speedms(), r.ms) << r.fps;
    }
    settings.maxfps = kept;
}

// Without a window the battle run's calls into the view do the least.
TEST(ViewHooks, WithoutAWindowTheRunSeesNoView)
{
    const bvhookrec kept = bvhooks;
    batviewnohooks();
    EXPECT_EQ(getreadymessage(1, 2, 3, 0), 1);
    batviewframe();
    batcamreset();
    batviewhooks();
    EXPECT_NE(bvhooks.frame, nullptr);
    EXPECT_NE(bvhooks.getready, nullptr);
    bvhooks = kept;
}

}  // namespace

namespace {

// Closing the window while a battle is watched leaves the battle first; the
// program ends when the battle run lets go of it (the busy mark's release).
[[noreturn]] void closewhilewatching()
{
    busybegin();
    quitlater();
    recordscreen(viewframes, "-\n-");
    const bool left = batquit.load() == 1 && batview_open == 0 && batspeed.load() == 10000;
    std::fprintf(stderr, left ? "battle left\n" : "battle not left\n");
    std::_Exit(left ? 0 : 3);
}

TEST_F(View, ClosingTheWindowLeavesTheBattleFirst)
{
    EXPECT_EXIT(closewhilewatching(), testing::ExitedWithCode(0), "battle left");
}

}  // namespace
