/*
 * Checks the program's startup choices by running each against small tables of settings: detail
 * level, whether a run may go without a window, and which window attempts are made in what order.
 * The window tests pass openwindow fake driver calls that log each attempt in a shared list and
 * refuse according to file-wide flags, so no real window opens. The listing tests write rows into
 * the global nation, event and spell tables and compare the text printed on standard output.
 * Settings, tables and flags outlive a test, so they must be reset before and after use. Fatal
 * stops are run as exit tests, which leave the calling process as it was.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gui/window/glwindow.h"
#include "media/sprite/sprstore.h"
#include "world/tables/reset.h"
#include "world/tables/event.h"
#include "world/tables/spell.h"
#include "runtime/folders.h"
#include "startup/cmdline.h"
#include "runtime/exit.h"
#include "startup/listings.h"
#include "world/game/settings.h"
#include "startup/startup.h"
#include "world/nations/nation.h"

namespace {

// The choice goes down in order: the option, the stored value, then the machine. For the machine,
// a recognised card at 19999 and an unrecognised one at 20000 both give 12, while 8000 without a
// recognised card drops to 10.
TEST(StartDetail, LevelFromOptionStoredValueOrMachine)
{
    // In gfx and stored, -1 means nothing was given. Zero is a real level, so the second row must
    // give 0 and not fall through to the stored 12.
    struct row { int gfx, stored, good, mem, want; };
    const row rows[] = {
        {3, 12, 1, 32000, 3},     // the command line wins over the file
        {0, 12, 0, 1000, 0},
        {-1, 8, 1, 32000, 8},     // then the stored level
        {-1, -1, 1, 32768, 14},   // a recognised card and 32 GB
        {-1, -1, 1, 19999, 12},
        {-1, -1, 0, 20000, 12},
        {-1, -1, 0, 8000, 10},
    };
    for (const row &r : rows) EXPECT_EQ(choosedetail(r.gfx, r.stored, r.good, r.mem), r.want) << r.gfx << " " << r.stored;
}

// A client run is refused although the two other netmode values pass, and a game name alone does
// not make a run text-only.
TEST(StartTextOnly, OnlyRoadsWithoutAWindowPass)
{
    // The lambdas capture nothing, so they convert to plain function pointers and each row can
    // carry its own change to the settings.
    struct row { const char *what; void (*set)(progsettings &); int want; };
    const row rows[] = {
        {"nothing", [](progsettings &) {}, 0},
        {"server", [](progsettings &s) { s.netmode = 1; }, 1},
        {"client", [](progsettings &s) { s.netmode = 2; }, 0},
        {"status query", [](progsettings &s) { s.netmode = 3; }, 1},
        {"map", [](progsettings &s) { std::strcpy(s.makemapname, "m"); }, 1},
        {"host", [](progsettings &s) { s.hostmode = 1; }, 1},
        {"superhost", [](progsettings &s) { s.superhost = 3; }, 1},
        {"verify", [](progsettings &s) { s.verifymode = 1; }, 1},
        {"new game", [](progsettings &s) { s.newgamemode = 1; }, 1},
        {"simulation", [](progsettings &s) { s.simulation = 1; }, 1},
        {"battle spells", [](progsettings &s) { s.simbatspells = 1; }, 1},
        {"lobby", [](progsettings &s) { s.lobbyservermode = 1; }, 1},
        {"game name only", [](progsettings &s) { std::strcpy(s.gamename, "g"); }, 0},
    };
    for (const row &r : rows) {
        // Without a reset for each row, an option set by an earlier one would still be on and
        // could let a later row pass wrongly.
        resetcmdline();
        r.set(settings);
        EXPECT_EQ(textonlyallowed(), r.want) << r.what;
    }
    resetcmdline();
}

// ---- the window ----

struct initcall { int w, h, mode, multisample; };
// Attempts in the order they were made, refused ones included. A test must clear it before
// openwindow, or the attempts of the test before are compared too.
std::vector<initcall> inits;
int refusemultisample = 0;  // the driver fails every attempt with multisampling
int refusefullscreen = 0;   // the driver fails every fullscreen attempt
int refuseall = 0;
int refusemode = 0;         // the display refuses every mode but the desktop's

// Logs the attempt before looking at the refusal flags, so failed tries appear in the list as
// well. A mode other than 0 counts as fullscreen; 1 is returned for an opened window and 0 for a
// refusal.
int fakeinit(const char *, int w, int h, int, int, int, int mode, int ms)
{
    inits.push_back({w, h, mode, ms});
    if (refuseall) return 0;
    if (refusemultisample && ms > 0) return 0;
    if (refusefullscreen && mode != 0) return 0;
    return 1;
}

// With refusemode set, the pair -2, -2 is the one size accepted, since -2 stands for the desktop's
// own mode.
int fakecheck(int w, int h, int) { return refusemode ? (w == -2 && h == -2) : 1; }

// A driver that opens no window larger than any screen it has; asked for
// the desktop's size (-1), it opens that and records it as the real one
// does.
int fakeinitnohuge(const char *t, int w, int h, int b, int z, int d, int mode, int ms)
{
    // Called for its logging alone: the result is dropped, so the refusal flags have no effect on
    // this driver.
    fakeinit(t, w, h, b, z, d, mode, ms);
    if (w > 16384 || h > 16384) return 0;
    // A negative size is replaced by a 1920 x 1080 desktop. The real size goes into winstate,
    // because the size asked for was just -1.
    winstate.winw = w < 0 ? 1920 : w;
    winstate.winh = h < 0 ? 1080 : h;
    return 1;
}
int nodisplay() { return 0; }
int adisplay() { return 1; }

// Comparing two vectors of attempts needs an equality for their elements, and a plain struct has
// none of its own.
bool operator==(const initcall &a, const initcall &b)
{
    return a.w == b.w && a.h == b.h && a.mode == b.mode && a.multisample == b.multisample;
}

TEST(StartWindow, AttemptsInOrder)
{
    // An opened window reads the unit sprite labels from the sprite files
    // and loads the program's fonts from the data folder.
    initsprites(VRN_BUILD_DATA);
    std::snprintf(datapath, sizeof datapath, "%s", VRN_BUILD_DATA);
    // The first line of numbers is what the settings hold before the call, the second sets the
    // refusal flags, and the want fields are the attempts and the settings expected afterwards.
    struct row {
        const char *what;
        int fullscreen, winx, fullx, fully, multisample;
        int refms, reffull, refmode;
        std::vector<initcall> want;
        int wantfullscreen, wantms, wantfullx, wantwinx, wantwiny;
    };
    // A window width and height both 0 become 1200 x 800, but a width of 1024 or 800 with height 0
    // is left as it is. In the row where fullscreen is refused, the tries are multisampling 4,
    // then 0, then mode 0 at 1200 x 800, and the settings end with fullscreen and multisample both
    // 0.
    const row rows[] = {
        {"defaults: fullscreen at the desktop's mode", 1, 0, -2, -2, 0, 0, 0, 0,
         {{-2, -2, 1, 0}}, 1, 0, -2, 1200, 800},
        {"-w: a 1200 x 800 window", 0, 0, -2, -2, 0, 0, 0, 0,
         {{1200, 800, 0, 0}}, 0, 0, -2, 1200, 800},
        {"stored fullscreen size 0 means the desktop's", 1, 0, 0, 0, 0, 0, 0, 0,
         {{-2, -2, 1, 0}}, 1, 0, -2, 1200, 800},
        {"a refused resolution falls back to the desktop's", 1, 1024, 1920, 1080, 0, 0, 0, 1,
         {{-2, -2, 1, 0}}, 1, 0, -2, 1024, 0},
        {"multisampling refused: two fullscreen tries", 1, 0, -2, -2, 4, 1, 0, 0,
         {{-2, -2, 1, 4}, {-2, -2, 1, 0}}, 1, 0, -2, 1200, 800},
        {"fullscreen refused: the window without multisampling", 1, 0, -2, -2, 4, 1, 1, 0,
         {{-2, -2, 1, 4}, {-2, -2, 1, 0}, {1200, 800, 0, 0}}, 0, 0, -2, 1200, 800},
        {"window refuses multisampling", 0, 800, -2, -2, 8, 1, 0, 0,
         {{800, 0, 0, 8}, {800, 0, 0, 0}}, 0, 0, -2, 800, 0},
    };
    for (const row &r : rows) {
        resetcmdline();
        settings.textonly = 0;
        settings.fullscreen = r.fullscreen;
        settings.winxres = r.winx;
        settings.winyres = 0;
        settings.fullxres = r.fullx;
        settings.fullyres = r.fully;
        settings.multisample = r.multisample;
        // All four flags are written for each row, so a refusal from the row before cannot leak
        // into this one.
        refusemultisample = r.refms;
        refusefullscreen = r.reffull;
        refusemode = r.refmode;
        refuseall = 0;
        inits.clear();
        // openwindow works on the global settings and writes the outcome back there, which is why
        // the settings are compared after the call.
        openwindow(windowcalls{fakeinit, fakecheck});
        EXPECT_TRUE(inits == r.want) << r.what;
        EXPECT_EQ(settings.fullscreen, r.wantfullscreen) << r.what;
        EXPECT_EQ(settings.multisample, r.wantms) << r.what;
        EXPECT_EQ(settings.fullxres, r.wantfullx) << r.what;
        EXPECT_EQ(settings.winxres, r.wantwinx) << r.what;
        EXPECT_EQ(settings.winyres, r.wantwiny) << r.what;
    }
    resetcmdline();
}

// 32768 is above the fake driver's limit of 16384, so the first attempt fails. The second asks for
// -1 by -1, and the settings must then hold the 1920 x 1080 the driver reported, not the -1 that
// was asked for.
TEST(StartWindow, AWindowSizeTheDisplayRefusesOpensTheDesktopSize)
{
    initsprites(VRN_BUILD_DATA);
    std::snprintf(datapath, sizeof datapath, "%s", VRN_BUILD_DATA);
    resetcmdline();
    settings.textonly = 0;
    settings.fullscreen = 0;
    settings.winxres = 32768;
    settings.winyres = 32768;
    settings.multisample = 0;
    inits.clear();
    openwindow(windowcalls{fakeinitnohuge, fakecheck, adisplay});
    const std::vector<initcall> want = {{32768, 32768, 0, 0}, {-1, -1, 0, 0}};
    EXPECT_TRUE(inits == want);
    EXPECT_EQ(settings.winxres, 1920);
    EXPECT_EQ(settings.winyres, 1080);
    resetcmdline();
}

TEST(StartWindow, NoDisplaySaysSoAndNamesTheTextOnlyRoad)
{
    nocrashbox = 1;
    resetcmdline();
    settings.textonly = 0;
    refuseall = 1;
    // The call runs in a child process that must exit with code 1. The text is a regular
    // expression matched against its error output, hence the escaped parentheses.
    EXPECT_EXIT(openwindow(windowcalls{fakeinit, fakecheck, nodisplay}), testing::ExitedWithCode(1),
                "Failed to init OpenGL: no display found \\(run with -T for the text-only roads\\)");
    // The child changed its own copy of the state, but this flag was raised in the parent and has
    // to be lowered here.
    refuseall = 0;
    resetcmdline();
}

// The same refusal without a display probe in the calls: the stop must still come, and just the
// start of the message is checked.
TEST(StartWindow, NoWindowAtAllStops)
{
    nocrashbox = 1;
    resetcmdline();
    settings.textonly = 0;
    refuseall = 1;
    EXPECT_EXIT(openwindow(windowcalls{fakeinit, fakecheck}), testing::ExitedWithCode(1), "Failed to init OpenGL");
    refuseall = 0;
    resetcmdline();
}

// ---- listings ----

std::string captured(void (*fn)())
{
    // Captures cannot be nested, so fn must not start one of its own.
    testing::internal::CaptureStdout();
    fn();
    return testing::internal::GetCapturedStdout();
}

// The tables are global and also used by tests outside this fixture, so they are reset on the way
// in and again on the way out.
class Listings : public testing::Test {
protected:
    void SetUp() override
    {
        nocrashbox = 1;
        resetcmdline();
        resetevents();
        resetspells();
        setbuiltinnations();
    }
    void TearDown() override
    {
        resetevents();
        resetspells();
        setbuiltinnations();
        resetcmdline();
    }
    // Clears the whole record first, so no field from the built-in nations or an earlier row
    // survives. Overlong names are cut to the field and still terminated.
    static void nationrow(int n, int era, const char *name, const char *epithet, int16_t state = 0)
    {
        nation[n] = nationrec{};
        nation[n].era = static_cast<int16_t>(era);
        nation[n].rowstate = state;
        std::snprintf(nation[n].name, sizeof nation[n].name, "%s", name);
        std::snprintf(nation[n].epithet, sizeof nation[n].epithet, "%s", epithet);
    }
    // Also writes an end mark into row e + 1, wiping what stood there. Rows must therefore be
    // written in rising order: row 0 after row 1 would destroy row 1.
    static void eventrow(int e, int rarity, const char *text)
    {
        event[e] = eventrec{};
        event[e].rarity = static_cast<int8_t>(rarity);
        std::snprintf(event[e].text, sizeof event[e].text, "%s", text);
        event[e + 1] = eventrec{};
        event[e + 1].rarity = evtrare_end;
    }
};

TEST_F(Listings, EmptyListingsPrintNothing)
{
    EXPECT_EQ(captured(listbless), "");
    EXPECT_EQ(captured(liststartarmy), "");
    EXPECT_EQ(captured(listevents), "");
}

// A header is printed when the era differs from that of the nation listed before, not once for
// each era. Nation 10 goes back to era 1 after nation 9 of era 2, so the Era 1 header appears a
// second time.
TEST_F(Listings, NationsUnderTheirEraHeaders)
{
    nationrow(5, 1, "Ardent", "Kingdom of Ash");
    nationrow(6, 1, "Brine", "Tide Lords");
    nationrow(7, 0, "Nobody", "no era");                       // era 0: left out
    nationrow(8, 2, "Cinder", "Embers", NATROW_EMPTY);         // empty row: left out
    nationrow(9, 2, "Dusk", "Twilight Court");
    nationrow(10, 1, "Ember", "Second Dawn");
    nationrow(11, 0, "", "", NATROW_END);
    nationrow(12, 3, "Past", "behind the end");
    EXPECT_EQ(captured(listnations),
              "----- Era 1 -----\n"
              "  5  Ardent, Kingdom of Ash\n"
              "  6  Brine, Tide Lords\n"
              "----- Era 2 -----\n"
              "  9  Dusk, Twilight Court\n"
              "----- Era 1 -----\n"
              " 10  Ember, Second Dawn\n");
}

// The second text has 70 characters and must be cut to 60, while the short one is not padded. A
// negative rarity does not keep a row out of the list.
TEST_F(Listings, EventsShowSixtyCharacters)
{
    eventrow(0, 0, "Short");
    eventrow(1, -1, std::string(70, 'x').c_str());
    EXPECT_EQ(captured(listevents), "0  Short\n1  " + std::string(60, 'x') + "\n");
}

// Row 4 has a name but stands behind the end mark in row 3, so reaching it would show the loop
// missing the mark.
TEST_F(Listings, SpellsUntilTheEndRow)
{
    clearspell(1);
    clearspell(2);
    setspellname(1, "Spark");
    setspellname(2, "Frost Needle");
    setspellend(3);
    setspellname(4, "Past the end");
    EXPECT_EQ(captured(listspells), "    1 Spark\n    2 Frost Needle\n");
}

TEST_F(Listings, RitualWhoseSummonIsUnknownStops)
{
    clearspell(1);
    setspellname(1, "Call of the Deep");
    spell[1].effect = 10089;  // summons from a monster group
    spell[1].damage = 15;    // the one group that names no being
    spell[1].pathlevel[0] = 2;
    spell[1].path[0] = 2;
    spell[1].fatigue = 2500;
    setspellend(2);
    // The stop happens in a child process, so the spell row is still intact here and can be
    // changed and used again below.
    EXPECT_EXIT(comsumrits(), testing::ExitedWithCode(1), "neg mnr -1 Call of the Deep \\(15\\)");
    // A ritual of another kind is not listed at all.
    spell[1].effect = 10050;
    EXPECT_EQ(captured(comsumrits), "");
}

// An event row that would fire in every province every turn.
void commonevent(int e)
{
    event[e] = eventrec{};
    event[e].rarity = 0;
    std::snprintf(event[e].text, sizeof event[e].text, "Rain of frogs");
    // The end mark takes the place of row e + 1, so the event is the last row of the table.
    event[e + 1] = eventrec{};
    event[e + 1].rarity = evtrare_end;
}

TEST_F(Listings, EventCheckStopsOnASuperCommonEvent)
{
    commonevent(0);
    // A unique requirement of 4 is not enough to make the event rare; it shows up as u4 in the
    // message beside rarity 0.
    addevtreq(0, req_unique, 4);
    EXPECT_EXIT(eventcheck(), testing::ExitedWithCode(1), "Super common event \\(r0 u4\\): Rain of frogs");
    EXPECT_EXIT(startcheck(), testing::ExitedWithCode(1), "Super common event");
    // --nobugcheck skips the event check; the consistency trap still runs,
    // on the empty world the program's check resets first.
    clearworld(1);
    settings.nobugcheck = 1;
    // There is no result to compare: reaching the end of the test is the check, since a stop here
    // would end the test program.
    startcheck();
}

// Each row takes the event that was just shown to stop the check and adds one thing that makes it
// rare enough. eventcheck reports by exiting, so a row that fails ends the whole program.
TEST_F(Listings, EventCheckPassesRowsThatAreRareEnough)
{
    struct row { const char *why; int rarity; int key; int64_t value; };
    const row rows[] = {
        {"luck class", -1, 0, 0},
        {"rare 1", 0, req_rare, 1},
        {"attribute chance", 0, req_attrchance, 1},
        {"monster", 0, req_monster, 300},
        {"site", 10, req_site, 1},
        {"code", 0, req_code, 12},
        {"story", 0, req_story, 1},
        {"chaos chance", 0, req_chaoschance, 9},
        {"month", 0, req_month, 3},
    };
    for (const row &r : rows) {
        resetevents();
        commonevent(0);
        event[0].rarity = static_cast<int8_t>(r.rarity);
        // Key 0 marks a row that adds no requirement and relies on its rarity alone.
        if (r.key) addevtreq(0, r.key, r.value);
        eventcheck();
        SUCCEED() << r.why;
    }
    // The second row of a delayed chain.
    resetevents();
    // Row 1 is written first and would be too common by itself. What lets it pass is row 0 before
    // it, which carries a delay effect.
    commonevent(1);
    event[0].rarity = -9;
    addevteff(0, eff_delay, 2);
    eventcheck();
}

// An index outside the table, -1 or MAXEVENTS, gives the default. With 5 and then 6 stored under
// one key the answer is 5, and a stored 0 must be returned as 0 and not be taken for a missing
// value.
TEST(EventTable, FirstValueOfAKeyOrTheDefault)
{
    resetevents();
    EXPECT_EQ(evtreq(0, req_rare, 100), 100);
    EXPECT_EQ(evtreq(-1, req_rare, 7), 7);
    EXPECT_EQ(evtreq(MAXEVENTS, req_rare, 7), 7);
    addevtreq(0, req_code, 5);
    addevtreq(0, req_code, 6);
    addevtreq(0, req_rare, 0);
    EXPECT_EQ(evtreq(0, req_code, 0), 5);
    EXPECT_EQ(evtreq(0, req_rare, 100), 0);
    // Only the low 32 bits of a stored key count.
    addevteff(0, static_cast<int>(0), 0);
    // Sets bit 32 above the key. A comparison of all 64 bits would miss the entry and give the
    // default 0 where 4 is expected.
    event[0].eff[0][0] = (int64_t{1} << 32) | eff_delay;
    event[0].eff[0][1] = 4;
    EXPECT_EQ(evteff(0, eff_delay, 0), 4);
    // Three requirements are already in the row, so EVTREQS - 3 more fill it exactly. The next one
    // has no place and must be refused with 0.
    for (int i = 0; i < EVTREQS - 3; i++) EXPECT_EQ(addevtreq(0, 1, i), 1);
    EXPECT_EQ(addevtreq(0, 1, 99), 0);
    resetevents();
}

}  // namespace
