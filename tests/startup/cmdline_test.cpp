/*
 * Feeds command lines to the parser inside the test process and checks what they leave in the
 * global settings, in debuglevel and in the mod list. Most checks are rows of one table that pair
 * a command line with the address of one setting and its expected value. Names, texts, forced
 * events, nations and fractions have tests of their own, and so do the later fix-ups, the usage
 * text and the built-in values. Tests that need mod or password files share a fixture with a
 * temporary folder. All state is global, so a test starts with a reset, and whatever it wants to
 * compare later must be copied before the next one.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "runtime/fileops.h"
#include "mods/modlist.h"
#include "runtime/log.h"
#include "startup/cmdline.h"
#include "runtime/exit.h"
#include "runtime/folders.h"
#include "world/game/settings.h"

namespace {

// Reads the words as the program would after its own name, from built-in
// settings and a fresh parser.
void parse(std::initializer_list<const char *> words, bool fixups = false)
{
    // The reset comes first, because otherwise settings of an earlier command line would show up
    // in this one's results.
    resetcmdline();
    std::vector<std::string> store{"vrn6"};
    for (const char *w : words) store.emplace_back(w);
    std::vector<char *> argv;
    for (std::string &w : store) argv.push_back(w.data());
    // The closing null pointer follows the form of a real argv. It is not counted: the length
    // passed on is that of store.
    argv.push_back(nullptr);
    feedcommandline(static_cast<int>(store.size()), argv.data());
    // The fix-ups are a separate step, off by default, so that the parser tests see the values
    // exactly as the words left them.
    if (fixups) cmdlinefixups();
}

// A short name for the tables below. They hold addresses within the global object, which stay the
// same however often it is reset.
progsettings &s = settings;

// One expected effect of one command line. The value is a pointer because the table is built
// before any parsing, and it is followed only after the row's words have been read.
struct intcase {
    const char *name;
    std::initializer_list<const char *> words;
    const int *value;
    int expected;
};

// One row per (command line, setting, value). Rows for the same command
// line check its several effects.
const intcase intcases[] = {
    // letter words and counters
    {"-wT window", {"-wT"}, &s.fullscreen, 0},
    {"-wT textonly", {"-wT"}, &s.textonly, 1},
    {"-w -T window", {"-w", "-T"}, &s.fullscreen, 0},
    {"-dd", {"-dd"}, &debuglevel, 2},
    {"-d -d", {"-d", "-d"}, &debuglevel, 2},
    {"-g -d -d hosts", {"-g", "-d", "-d"}, &s.hostmode, 1},
    {"lone dash", {"-"}, &debuglevel, 0},
    {"-xx", {"-xx"}, &s.fastgrx, 2},
    {"-tw keeps window off", {"-tw", "5"}, &s.fullscreen, 1},
    {"-tw no weekday stored", {"-tw", "5"}, &s.hosttime[5], -1},
    // last one wins
    {"finalhost then host", {"--finalhost", "--host"}, &s.hostmode, 1},
    {"-s then defsound", {"-s", "--defsound"}, &s.soundmode, 1},
    {"-u after -w", {"-w", "-u"}, &s.fullscreen, 1},
    // prefix options
    {"superhost alone", {"--superhost"}, &s.superhost, 100},
    {"superhost= empty", {"--superhost="}, &s.superhost, 0},
    {"superhost=12", {"--superhost=12"}, &s.superhost, 12},
    {"superhost=abc", {"--superhost=abc"}, &s.superhost, 0},
    {"superhost=7xyz", {"--superhost=7xyz"}, &s.superhost, 7},
    {"vcrseed=123", {"--vcrseed=123"}, &s.vcrseed, 123},
    {"vcrseed= empty", {"--vcrseed="}, &s.vcrseed, 0},
    {"first= last= change nothing", {"--first=5", "--last=9"}, &s.superhost, 0},
    {"multiai number", {"--multiai", "4"}, &s.multiai, 4},
    {"multiai prefix word", {"--multiaiXYZ", "3"}, &s.multiai, 3},
    {"multiai negative", {"--multiai", "-1"}, &s.multiai, -1},
    // general clamps
    {"forcereqap high", {"--forcereqap", "5000"}, &s.forcereqap, 999},
    {"forcecattrn low", {"--forcecattrn", "-3"}, &s.forcecattrn, 0},
    {"maxunits top", {"--maxunits", "600000"}, &s.maxunits, 600000},
    {"maxunits zero", {"--maxunits", "0"}, &s.maxunits, 0},
    {"endturn unchecked", {"--endturn", "7000"}, &s.endturn, 7000},
    // network
    {"server port", {"-S", "--port", "2000", "-T"}, &s.port, 2000},
    {"server netmode", {"-S", "--port", "2000", "-T"}, &s.netmode, 1},
    {"server no music", {"-S", "--port", "2000", "-T"}, &s.musicvol, 0},
    {"server no sound", {"-S", "--port", "2000", "-T"}, &s.soundmode, 0},
    {"port top", {"--port", "65535"}, &s.port, 65535},
    {"port as last word", {"--port"}, &s.port, 0},
    {"ipadr takes --port", {"--ipadr", "--port"}, &s.port, 0},
    {"hours interval", {"--hours", "24"}, &s.hostinterval, 1440},
    {"hours clears days", {"--hosttime", "2", "9", "--hours", "24"}, &s.hosttime[2], -1},
    {"hosttime after hours", {"--hours", "24", "--hosttime", "0", "12"}, &s.hostinterval, 0},
    {"hosttime sunday", {"--hours", "24", "--hosttime", "0", "12"}, &s.hosttime[0], 12},
    {"two host days", {"-t", "1", "18", "-t", "4", "18"}, &s.hosttime[4], 18},
    {"hosttime day 7", {"--hosttime", "7", "12"}, &s.hosttime[0], -1},
    {"hosttime hour 24", {"--hosttime", "3", "24"}, &s.hosttime[3], -1},
    {"hosttime hour -5", {"--hosttime", "3", "-5"}, &s.hosttime[3], -1},
    {"minutes", {"--minutes", "90"}, &s.hostinterval, 90},
    {"minutes zero ignored", {"--minutes", "0"}, &s.hostinterval, 0},
    {"pauseday", {"--pauseday", "6"}, &s.pauseday[6], 1},
    {"uploadtime", {"--uploadtime", "30"}, &s.uploadtime, 1800000},
    {"uploadtime negative", {"--uploadtime", "-1"}, &s.uploadtime, -1},
    {"uploadtime huge", {"--uploadtime", "99999999"}, &s.uploadtime, 2147483647},
    {"uploadmaxp", {"--uploadmaxp", "900"}, &s.uploadmaxp, 500},
    {"timerwarn high", {"--timerwarn", "200000"}, &s.timerwarn, 100000},
    {"timerwarn low", {"--timerwarn", "-5"}, &s.timerwarn, 0},
    {"team nation", {"--team", "600", "20", "0"}, &s.teamof[5], 15},
    {"team kind", {"--team", "600", "20", "0"}, &s.teamtype[5], 1},
    {"team game", {"--team", "600", "20", "0"}, &s.teamgame, 1},
    {"team without nation", {"--team", "x", "3", "2"}, &s.teamof[5], 3},
    {"statusdump", {"--statusdump"}, &s.statusdump, -1},
    {"tcpquery", {"--tcpquery"}, &s.usesteam, 0},
    // new game
    {"hofsize low", {"--hofsize", "3"}, &s.hofsize, 5},
    {"hofsize wide", {"--hofsize", "18"}, &s.hofsize, 18},
    {"globals", {"--globals", "12"}, &s.globals, 12},
    {"indepstr", {"--indepstr", "15"}, &s.indepstr, 15},
    {"research out of range", {"--research", "7"}, &s.research, 2},
    {"magicsites out of range", {"--magicsites", "80"}, &s.magicsites, -1},
    {"eventrarity out of range", {"--eventrarity", "3"}, &s.eventrarity, -1},
    {"richness low", {"--richness", "20"}, &s.richness, 50},
    {"supplies high", {"--supplies", "1000"}, &s.supplies, 300},
    {"thrones 1", {"--thrones", "2", "200", "-1"}, &s.thrones[0], 2},
    {"thrones 2", {"--thrones", "2", "200", "-1"}, &s.thrones[1], 100},
    {"thrones 3", {"--thrones", "2", "200", "-1"}, &s.thrones[2], 0},
    {"nonewai wins", {"--nonewai", "--newailvl", "4"}, &s.newailvl, -1},
    {"newailvl high", {"--newailvl", "9"}, &s.newailvl, 6},
    {"era 0", {"--era", "0"}, &s.newgameera, 0},
    {"requiredap", {"--requiredap", "5000"}, &s.requiredap, 1000},
    {"randmap", {"--randmap", "150"}, &s.randmap, 100},
    // random map
    {"mapsize width", {"--mapsize", "50", "20000"}, &s.mapwidth, 100},
    {"mapsize height", {"--mapsize", "50", "20000"}, &s.mapheight, 11000},
    {"mapprov low", {"--mapprov", "5"}, &s.mapprov, 10},
    {"mapprov high", {"--mapprov", "5000"}, &s.mapprov, 1980},
    {"mapscol blue", {"--mapscol", "10", "20", "30"}, &s.mapscol[2], 30},
    {"mapscol alpha kept", {"--mapscol", "10", "20", "30"}, &s.mapscol[3], -1},
    {"riverpart", {"--riverpart", "1500"}, &s.riverpart, 1000},
    {"bridges", {"--bridges", "-3"}, &s.bridges, 0},
    {"mapbunch low", {"--mapbunch", "1"}, &s.mapbunch, 2},
    {"mapbunch high", {"--mapbunch", "500"}, &s.mapbunch, 100},
    {"mapbunch no digits", {"--mapbunch", "many"}, &s.mapbunch, 2},
    {"makemap no workshop", {"--makemap", "mymap.map"}, &s.usesteam, 0},
    // graphics
    {"res width", {"-w", "-r", "1280", "800"}, &s.winxres, 1280},
    {"res height", {"-w", "-r", "1280", "800"}, &s.fullyres, 800},
    {"res low height", {"--res", "1920", "50"}, &s.fullxres, 1920},
    {"res low height kept", {"--res", "1920", "50"}, &s.winyres, -1},
    {"maxfps zero", {"--maxfps", "0"}, &s.maxfps, 60},
    {"maxfps high", {"--maxfps", "500"}, &s.maxfps, 200},
    {"filtering negative", {"--filtering", "-1"}, &s.filtering, 2},
    {"filtering high", {"--filtering", "9"}, &s.filtering, 3},
    {"maxtexsize low", {"--maxtexsize", "2"}, &s.maxtexsize, 8},
    {"maxtexsize high", {"--maxtexsize", "100000"}, &s.maxtexsize, 100000},
    {"partamount low", {"--partamount", "-5"}, &s.partamount, -1},
    {"partamount high", {"--partamount", "12"}, &s.partamount, 9},
    {"multisample then noglext", {"--multisample", "8", "--noglext"}, &s.multisample, 0},
    {"noglext then multisample", {"--noglext", "--multisample", "8"}, &s.multisample, 8},
    {"noglext", {"--noglext", "--multisample", "8"}, &s.glext, 0},
    {"textsize", {"--textsize", "10"}, &s.textsize, 50},
    {"battextsize", {"--battextsize", "5000"}, &s.battextsize, 1000},
    {"bitplanes", {"--bitplanes", "999"}, &s.bitplanes, 256},
    {"zbuffer negative", {"--zbuffer", "-8"}, &s.zbuffer, 16},
    // audio
    {"musicvol 50", {"--musicvol", "50"}, &s.musicvol, 127},
    {"fxvol 0", {"--fxvol", "0"}, &s.fxvol, 0},
    {"clickvol 250", {"--clickvol", "250"}, &s.clickvol, 255},
    {"clickvol 1", {"--clickvol", "1"}, &s.clickvol, 2},
    {"musicvol -5", {"--musicvol", "-5"}, &s.musicvol, 0},
    {"randpitch high", {"--randpitch", "150"}, &s.randpitch, 100},
    {"randpitch low", {"--randpitch", "-4"}, &s.randpitch, 0},
    // a number argument without digits leaves the setting as it was
    {"hofsize no digits", {"--hofsize", "abc"}, &s.hofsize, 10},
    {"port no digits", {"--port", "abc"}, &s.port, 0},
    {"timeleft no digits", {"--timeleft", "x"}, &s.timeleft, -1},
    {"musicvol no digits", {"--musicvol", "loud"}, &s.musicvol, 255},
    {"hosttime no hour", {"--hosttime", "2", "noon"}, &s.hosttime[2], -1},
    {"digits then text", {"--mapprov", "12abc"}, &s.mapprov, 12},
};

// Lets gtest name the row in its messages, where it would otherwise print the raw bytes of the
// struct.
void PrintTo(const intcase &c, std::ostream *os)
{
    *os << c.name;
}

// Holds no state of its own. What one row leaves in the settings is cleared by the reset in the
// next row's parse().
class IntCases : public testing::TestWithParam<intcase> {};

// Several expected values are converted or clamped. 24 hours become 1440 minutes, and an upload
// time of 30 becomes 30 * 60000 = 1800000, while 99999999 stops at 2147483647, the largest int.
// Volumes go from percent to a scale up to 255: 50 gives 127.5, cut to 127, and 250 counts as 100
// and gives 255. A team line for nation 600, or for one without digits, lands on nation 5.
TEST_P(IntCases, SetsTheSetting)
{
    const intcase &c = GetParam();
    parse(c.words);
    // Read through the pointer only now, after the parse. Rows that expect the built-in value,
    // such as hofsize 10 for "abc", show that a refused word changes nothing.
    EXPECT_EQ(*c.value, c.expected) << c.name;
}

// The index at the end keeps test names apart when two rows come out alike once their signs are
// replaced by underscores.
INSTANTIATE_TEST_SUITE_P(Parser, IntCases, testing::ValuesIn(intcases),
                         [](const testing::TestParamInfo<intcase> &i) {
                             // The characters go through unsigned char because isalnum is
                             // undefined for a negative value, which a plain char may hold.
                             std::string n;
                             for (const char *p = i.param.name; *p; p++)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n + "_" + std::to_string(i.index);
                         });

// Letters joined behind one dash must do the same as letters given one by one. The three settings
// compared are those that w, T and x change.
TEST(Parser, LetterWordsEqualSeparateWords)
{
    parse({"-wTx"});
    // A copy, not a reference: the second parse resets and refills the same global object, and the
    // comparison would then be of that object with itself.
    const progsettings joined = settings;
    parse({"-w", "-T", "-x"});
    EXPECT_EQ(joined.fullscreen, settings.fullscreen);
    EXPECT_EQ(joined.textonly, settings.textonly);
    EXPECT_EQ(joined.fastgrx, settings.fastgrx);
}

// A word that is neither an option nor an argument of one becomes the game name, and a later one
// replaces an earlier one. The rows show how many words an option takes: --mapscol takes four
// numbers, so "west" is the name.
TEST(Parser, GameNameAfterArguments)
{
    struct {
        std::initializer_list<const char *> words;
        const char *gamename;
        int winxres, winyres;
    } rows[] = {
        {{"--res", "1024", "768", "mygame"}, "mygame", 1024, 768},
        // a refused width takes no height: 768 is a game name, then mygame
        {{"--res", "100", "768", "mygame"}, "mygame", -1, -1},
        {{"--res", "100", "768"}, "768", -1, -1},
        {{"--mapscol", "1", "2", "3", "4", "west"}, "west", -1, -1},
        {{"first", "second"}, "second", -1, -1},
        // The longest name the field holds is kept whole; a longer one is
        // refused (cmdline_death_test), never cut into another game's name.
        {{"a234567890123456789012345678901"}, "a234567890123456789012345678901", -1, -1},
    };
    // The resolution is checked beside the name. Both sizes stay at the built-in -1 when the width
    // is refused, so in the second row 100 is dropped, 768 becomes the name, and mygame then
    // replaces it.
    for (const auto &r : rows) {
        parse(r.words);
        EXPECT_STREQ(settings.gamename, r.gamename);
        EXPECT_EQ(settings.winxres, r.winxres);
        EXPECT_EQ(settings.winyres, r.winyres);
    }
}

// Overlong text arguments are cut to what their field holds and the program goes on, unlike an
// overlong game name, which ends it.
TEST(Parser, TextArgumentsAreBounded)
{
    const std::string longword(3000, 'p');
    // All six options share one command line, so a text that ran over its field could also spoil a
    // neighbour checked below.
    parse({"--masterpass", longword.c_str(), "--lgpasswd", longword.c_str(), "--ipadr", longword.c_str(),
           "--statuspage", longword.c_str(), "--blueprint", longword.c_str(), "--mapfile", longword.c_str()});
    EXPECT_EQ(std::strlen(settings.masterpass), 31u);
    EXPECT_EQ(std::strlen(settings.lgpasswd), 31u);
    EXPECT_EQ(std::strlen(settings.ipadr), 249u);
    EXPECT_EQ(std::strlen(settings.statuspage), 2499u);
    EXPECT_EQ(std::strlen(settings.blueprint), 2499u);
    EXPECT_EQ(std::strlen(settings.mapfile), 499u);

    // A text argument takes the next word whatever it looks like. Here --port becomes the address
    // and does not start an option that would wait for a number.
    parse({"--ipadr", "--port"});
    EXPECT_STREQ(settings.ipadr, "--port");
    EXPECT_EQ(cmdlinepending(), 0);
    // --preexec takes a single word, so the one after it is read as the game name.
    parse({"--preexec", "echo", "x"});
    EXPECT_STREQ(settings.preexec, "echo");
    EXPECT_STREQ(settings.gamename, "x");
}

// The name is stored without its extension, and a name without one is kept whole. The underscore
// in map_2 is allowed, while cmdline_death_test shows a dash being refused.
TEST(Parser, MakemapCutsTheExtension)
{
    const struct {
        const char *word, *name;
    } rows[] = {{"mymap.map", "mymap"}, {"x.png", "x"}, {"plain", "plain"}, {"map_2", "map_2"}};
    for (const auto &r : rows) {
        parse({"--makemap", r.word});
        EXPECT_STREQ(settings.makemapname, r.name);
    }
}

// The values lie on the edge of what is accepted: event -1, province 1989 and chance 101 pass,
// while cmdline_death_test shows -2, 1990 and 102 ending the program.
TEST(Parser, ForcedEventsFillSlotsInOrder)
{
    parse({"--forceevent", "12", "1", "-1", "101", "--forceevent", "-1", "3", "1989", "0"});
    // This is the index of the last filled slot, not a count: -1 with no event, 1 after two.
    EXPECT_EQ(settings.lastforcedevt, 1);
    const int want[2][4] = {{12, 1, -1, 101}, {-1, 3, 1989, 0}};
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(settings.forcedevtnr[i], want[i][0]);
        EXPECT_EQ(settings.forcedevtcount[i], want[i][1]);
        EXPECT_EQ(settings.forcedevtprov[i], want[i][2]);
        EXPECT_EQ(settings.forcedevtchance[i], want[i][3]);
    }
}

// 1030 is 1024 + 6: it selects nation 6, and the 1024 is kept on top of the 20 that --easyai
// stores. 499 is the highest nation number.
TEST(Parser, ComputerPlayersAndClosedNations)
{
    parse({"--easyai", "1030", "--impai", "499", "--closed", "7", "--closed", "600"});
    EXPECT_EQ(settings.nationsetup[6], 20 + 1024);
    EXPECT_EQ(settings.nationsetup[499], 25);
    EXPECT_EQ(settings.nationsetup[7], nationclosed);
    // Nation 600 does not exist. Its --closed is passed over without ending the program, and
    // nothing of it may land in slot 0 either.
    EXPECT_EQ(settings.nationsetup[0], 0);
}

// Numbers out of range are clamped, but words that give no usable number, "nan" among them, leave
// the built-in value. For gamma that is -1, which lies outside its range of 0.1 to 5, so the two
// outcomes can't be mistaken for each other. The sea size is given in hundredths: 350 becomes 3.5,
// and 5 would be 0.05 and is raised to 0.1.
TEST(Parser, FloatSettings)
{
    const struct {
        const char *opt, *word;
        const float *value;
        float expected;
    } rows[] = {
        {"--gamma", "0", &s.gamma, 0.1f},     {"--gamma", "9.5", &s.gamma, 5.0f},
        {"--gamma", "1.8", &s.gamma, 1.8f},   {"--gamma", "nan", &s.gamma, -1.0f},
        {"--gamma", "bright", &s.gamma, -1.0f}, {"--seasize", "350", &s.seasize, 3.5f},
        {"--seasize", "5", &s.seasize, 0.1f}, {"--seasize", "2000", &s.seasize, 10.0f},
    };
    for (const auto &r : rows) {
        parse({r.opt, r.word});
        // These pointers into the settings are followed after each parse, as in the table of whole
        // numbers.
        EXPECT_FLOAT_EQ(*r.value, r.expected) << r.opt << " " << r.word;
    }
}

// Each parse here passes true, so cmdlinefixups runs after the words are read and may overrule
// them: --defsound asks for sound, yet a run in text mode ends up silent.
TEST(Fixups, BatchRoadsRunSilentAndFastGraphicsSimplify)
{
    parse({"--verify", "--defsound"}, true);
    EXPECT_EQ(settings.textonly, 1);
    EXPECT_EQ(settings.soundmode, 0);
    parse({"--tcpquery"}, true);
    EXPECT_EQ(settings.textonly, 1);
    parse({"-T", "--defsound"}, true);
    EXPECT_EQ(settings.soundmode, 0);
    // The counter-check: a plain window is neither a text run nor fast graphics, so sound and
    // graphics level keep their built-in values.
    parse({"-w"}, true);
    EXPECT_EQ(settings.soundmode, 1);
    EXPECT_EQ(settings.gfxlevel, -1);
    // Two x letters make fastgrx 2. The fix-ups then set the whole group of graphics settings
    // below, none of which was named on the command line.
    parse({"-xx"}, true);
    EXPECT_EQ(settings.gfxlevel, 5);
    EXPECT_EQ(settings.bat3d, 0);
    EXPECT_EQ(settings.batgrid, 1);
    EXPECT_EQ(settings.filtering, 0);
    EXPECT_EQ(settings.animback, 0);
    EXPECT_EQ(settings.fade, 0);
    EXPECT_EQ(settings.simpgui, 1);
}

// The defaults in the usage text are the settings of the moment, so the 10 and the 7 given here
// must appear in it. For maxunits the text gives 600000 although the setting itself is 0.
TEST(Usage, ShowsCurrentValues)
{
    parse({"--bridges", "10", "--randpitch", "7"});
    char buf[20000] = {};
    // The stream gets one byte less than the buffer, which starts out zeroed. The last byte
    // therefore stays 0 and strstr always finds an end.
    std::FILE *f = fmemopen(buf, sizeof buf - 1, "w");
    ASSERT_NE(f, nullptr);
    writeusage(f);
    // Closing flushes the stream. Before that, part of the text may not have reached the buffer.
    std::fclose(f);
    EXPECT_NE(std::strstr(buf, "    --bridges X      Bridge chance 0-100, 0=no bridges (default 10)\n"), nullptr);
    EXPECT_NE(std::strstr(buf, "    --randpitch X   Set max sound effect pitch randomness (default 7)\n"), nullptr);
    EXPECT_NE(std::strstr(buf, "    --maxunits X    Sets max nbr of units in a game (default and max 600000)\n"), nullptr);
    EXPECT_NE(std::strstr(buf, "    --impai X       Nation ai controlled X=nation number (5-499)\n"), nullptr);
}

// ---- the mod list and password files work on real files ----

class CmdlineFiles : public testing::Test {
protected:
    // mkdtemp writes the folder's real name over the six X, which is why the template is an array
    // and not a pointer to a literal. Pointing modpath at the folder makes -M look for its mods
    // there. If the folder can't be made, the failed assertion keeps the test body from running.
    void SetUp() override
    {
        char tmpl[] = "/tmp/vrn6cmdtest_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        std::snprintf(modpath, sizeof modpath, "%s", dir.c_str());
    }
    // Files go before the folder, since remove takes a folder only when it is empty. Folders that
    // a test makes inside it are not recorded, so the test has to remove them itself.
    void TearDown() override
    {
        for (const std::string &f : made) std::remove(f.c_str());
        std::remove(dir.c_str());
    }
    // Writes a file below the temporary folder, notes it for TearDown and returns its full path
    // for options that take one. A subfolder in the name must exist already, as fopen makes none.
    std::string write(const char *name, const char *text)
    {
        const std::string path = dir + "/" + name;
        std::FILE *f = std::fopen(path.c_str(), "wb");
        std::fputs(text, f);
        std::fclose(f);
        made.push_back(path);
        return path;
    }
    std::string dir;
    std::vector<std::string> made;
};

// The first -M drops the mods enabled earlier, and those after it add to the list. A mod named
// twice is listed once, and one that can't be found is reported while reading goes on.
TEST_F(CmdlineFiles, EnablemodReplacesTheSettingsFileMods)
{
    write("a.zqm", "#modname \"A\"\n");
    write("b.zqm", "#modname \"B\"\n");
    resetcmdline();
    // Stands for a mod taken from the settings file. It has to be enabled between the reset and
    // the feeding, which parse() leaves no room for.
    enablemod("fromfile.zqm", "./");
    testing::internal::CaptureStdout();
    std::vector<std::string> store{"vrn6", "-M", "a.zqm", "--enablemod", "b.zqm", "-M", "a.zqm", "-M", "../etc/x.zqm"};
    std::vector<char *> argv;
    for (std::string &w : store) argv.push_back(w.data());
    feedcommandline(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Can't find mod: ../etc/x.zqm\n");
    // hem is the index of the last mod in the list, so 1 means two mods. This is asserted because
    // the lines below read both entries.
    ASSERT_EQ(hem, 1);
    EXPECT_STREQ(modname[0], "a.zqm");
    EXPECT_STREQ(moddir[0], "./");
    EXPECT_STREQ(modname[1], "b.zqm");
}

// A mod the game could not read is refused with the reason: a folder below
// a mod's own folder, an empty mod file. A mod in its own folder is taken.
TEST_F(CmdlineFiles, UnreadableModsAreRefusedWithTheReason)
{
    // Makes a as well as a/b. Both folders must stand before write() can put files in them.
    mkdirs((dir + "/a/b").c_str());
    mkdirs((dir + "/own").c_str());
    write("a/b/x.zqm", "#modname \"X\"\n");
    write("own/y.zqm", "#modname \"Y\"\n");
    write("empty.zqm", "");
    resetcmdline();
    testing::internal::CaptureStdout();
    std::vector<std::string> store{"vrn6", "-M", "a/b/x.zqm", "-M", "empty.zqm", "-M", "own/y.zqm"};
    std::vector<char *> argv;
    for (std::string &w : store) argv.push_back(w.data());
    feedcommandline(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Can't use mod a/b/x.zqm: a mod lies in a folder of its own directly in the mods folder, not deeper\n"
              "Can't use mod empty.zqm: the mod file is empty\n");
    // Only y.zqm got in. The two refused mods used up no slot, so it stands at index 0, with its
    // folder stored relative to the mods folder and ending in a slash.
    ASSERT_EQ(hem, 0);
    EXPECT_STREQ(modname[0], "y.zqm");
    EXPECT_STREQ(moddir[0], "own/");
    // The order matters: files first, then a/b before a, because a folder must be empty to be
    // removed. TearDown will try the files again, which does no harm, and can then remove the
    // emptied temporary folder.
    for (const char *f : {"/a/b/x.zqm", "/own/y.zqm", "/a/b", "/a", "/own"}) std::remove((dir + f).c_str());
}

// The list is emptied by the -M itself, whether or not its mod is found. The player does not fall
// back to the mods of the settings file, and hem returns to -1, the value for no mods.
TEST_F(CmdlineFiles, MissingModStillEmptiesTheList)
{
    resetcmdline();
    enablemod("fromfile.zqm", "./");
    testing::internal::CaptureStdout();
    std::vector<std::string> store{"vrn6", "-M", "none.zqm"};
    std::vector<char *> argv;
    for (std::string &w : store) argv.push_back(w.data());
    feedcommandline(3, argv.data());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Can't find mod: none.zqm\n");
    EXPECT_EQ(hem, -1);
}

// The password file comes after --masterpass and replaces what that stored. The line end, here
// \r\n, is not part of the password, and a file without any line end is read just as well.
TEST_F(CmdlineFiles, PasswordsFromFiles)
{
    const std::string mp = write("mp.txt", "plumtree\r\n");
    const std::string lp = write("lp.txt", "lobbykey");
    parse({"--masterpass", "visible", "--masterpassfile", mp.c_str(), "--lgpasswdfile", lp.c_str()});
    EXPECT_STREQ(settings.masterpass, "plumtree");
    EXPECT_STREQ(settings.lgpasswd, "lobbykey");
}

// Three files that give no usable password: one with nothing but a line end, one with 40
// characters where 31 are allowed, and one that does not exist. An overlong password in a file
// ends the program, while one given directly with --masterpass is cut.
TEST_F(CmdlineFiles, BadPasswordFilesStopTheProgram)
{
    // Set in the parent, so that each of the three child processes below starts with it.
    nocrashbox = 1;
    const std::string empty = write("empty.txt", "\n");
    const std::string longer = write("long.txt", "0123456789012345678901234567890123456789\n");
    const std::string missing = dir + "/missing.txt";
    EXPECT_EXIT(parse({"--masterpassfile", empty.c_str()}), testing::ExitedWithCode(1), "--masterpassfile: no password in");
    EXPECT_EXIT(parse({"--lgpasswdfile", longer.c_str()}), testing::ExitedWithCode(1), "longer than 31 characters");
    EXPECT_EXIT(parse({"--masterpassfile", missing.c_str()}), testing::ExitedWithCode(1), "--masterpassfile: can't read");
}

}  // namespace

namespace {

// Pins the built-in values that other tests lean on when they expect a setting to be unchanged.
// Anyone who changes a default has to change it here and in those rows too.
TEST(Settings, BuiltInValuesAndNationReset)
{
    resetsettings();
    const struct {
        const int *value;
        int builtin;
    } rows[] = {
        {&s.indepstr, 4},    {&s.zbuffer, 16},     {&s.swamppart, 8},  {&s.wastepart, 5},
        {&s.gorgepart, 20},  {&s.fxvol, 200},      {&s.clickvol, 50},  {&s.fullxres, -2},
        {&s.winxres, -1},    {&s.endturn, -1},     {&s.multiai, -1},   {&s.lastforcedevt, -1},
        {&s.hosttime[6], -1}, {&s.timerwarn, 30},  {&s.newailvl, 2},   {&s.mapscol[3], -1},
        {&s.borderwidth, -1}, {&s.fullscreen, 1},  {&s.soundmode, 1},  {&s.musicvol, 255},
        {&s.diplomacy, 2},   {&s.bat3d, 1},        {&s.batgrid, 0},    {&s.maxunits, 0},
    };
    for (const auto &r : rows) EXPECT_EQ(*r.value, r.builtin);
    EXPECT_FLOAT_EQ(s.seasize, 3.5f);
    EXPECT_FLOAT_EQ(s.gamma, -1.0f);

    // Three nation entries and one setting that belongs to no nation. Clearing must return the
    // first three to 0, including nation 499 at the top of the range, and leave the port alone.
    s.nationsetup[6] = 20;
    s.teamof[499] = 3;
    s.teamtype[5] = 2;
    s.port = 2000;
    clearnationsettings();
    EXPECT_EQ(s.nationsetup[6], 0);
    EXPECT_EQ(s.teamof[499], 0);
    EXPECT_EQ(s.teamtype[5], 0);
    EXPECT_EQ(s.port, 2000);
}

}  // namespace
