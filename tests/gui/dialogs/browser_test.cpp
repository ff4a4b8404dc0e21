// The file browser: listing with its filters and hidden names, the two
// sorts, the way up, typed names made safe, folders that would not fit,
// and the box under the recording mode over fixture folders.
#include "tests/gui/dialogs/recfixture.h"

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "gui/dialogs/browser.h"
#include "runtime/fileops.h"
#include "runtime/platform.h"
#include "tests/runtime/scratchdir.h"

namespace {

// A filter list is read up to the entry "END", so that must come last. ".map" picks files by their
// ending, "*" takes every file, and "." takes names without a dot.
const char *const mapfilter[] = {".map", "END"};
const char *const allfilter[] = {"*", "END"};
const char *const dotfilter[] = {".", "END"};

void touchat(const std::string &path, time_t t)
{
    struct utimbuf u{t, t};
    utime(path.c_str(), &u);
}

// A fixture folder: two folders, maps, pictures and names without a dot,
// each file a day newer than the one before in the order made.
struct folderfixture : testing::Test {
    scratchdir d;
    std::string root;
    char out[3000];
    void SetUp() override
    {
        root = d / "fx";
        mkdir(root.c_str(), 0755);
        mkdir((root + "/maps").c_str(), 0755);
        mkdir((root + "/Zeta").c_str(), 0755);
        const char *files[] = {"b.map", "A.map", "c.tga", "README", "a.map", ".hidden.map", "my map.map"};
        // Raised by a day before each use, so b.map gets the first day after this start and "my
        // map.map" the seventh.
        time_t t = 1700000000;
        for (const char *f : files) {
            // Content first, then the time: writing the file sets its modification time to now and
            // would undo touchat.
            d.put(std::string("fx/") + f, "x");
            touchat(root + "/" + f, t += 86400);
        }
        // The browser's state is global, so it is built anew; a mode or sort left by an earlier
        // test would change the listings.
        browser = browserrec{};
        mystrcpy(browser.folder, root.c_str(), sizeof browser.folder);
        browser.out = out;
        browser.outsize = sizeof out;
    }
    // browsehigh is the index of the last entry, not a count, and is -1 for an empty list, so the
    // loop includes it.
    std::string names()
    {
        std::string s;
        for (int i = 0; i <= browsehigh; i++) s += std::string(browselist[i].isdir ? "/" : "") + browselist[i].name + " ";
        return s;
    }
};

TEST_F(folderfixture, FiltersChooseTheFilesAndFoldersAlwaysShow)
{
    // Hidden names need the flag as well as a matching filter, as the fourth row shows. Folders
    // pass each of the filters, but mode -1 leaves them out.
    struct row {
        const char *const *filters;
        int hidden, mode;
        const char *want;
    } rows[] = {
        {mapfilter, 0, 0, "/Zeta /maps A.map a.map b.map my map.map "},
        {allfilter, 0, 0, "/Zeta /maps A.map README a.map b.map c.tga my map.map "},
        {dotfilter, 0, 0, "/Zeta /maps README "},
        {mapfilter, 1, 0, "/Zeta /maps .hidden.map A.map a.map b.map my map.map "},
        {mapfilter, 0, -1, "A.map a.map b.map my map.map "},
    };
    for (const row &r : rows) {
        browser.filters = r.filters;
        browser.hidden = r.hidden;
        browser.mode = r.mode;
        browser.sort = 1;
        browselisting();
        EXPECT_EQ(names(), r.want);
    }
}

TEST_F(folderfixture, ByNameFoldersFirstThenBytesAscendingByDateNewestFirst)
{
    browser.filters = allfilter;
    browser.sort = 1;
    browselisting();
    EXPECT_EQ(names(), "/Zeta /maps A.map README a.map b.map c.tga my map.map ");
    // The action lists anew by itself, as names() is read with no browselisting() between. Answer
    // 2 means that the browser stays open, 1 that a file was chosen.
    EXPECT_EQ(browseact(BR_BYDATE, -1), 2);
    EXPECT_EQ(browser.sort, 2);
    EXPECT_EQ(names(), "/Zeta /maps my map.map a.map README c.tga A.map b.map ");
    // The date text is in local time, so the zone is fixed and the list made again. Entry 2 is "my
    // map.map", after the two folders: 1700000000 + 7 * 86400 = 1700604800, which is 22:13:20 UTC
    // on 21 November 2023.
    setenv("TZ", "UTC", 1);
    tzset();
    browselisting();
    EXPECT_STREQ(browselist[2].date, "Tue Nov 21 22:13:20 2023");
}

TEST_F(folderfixture, TheWayUpStopsAtTheStartInMode2AndAtTheRoot)
{
    browser.filters = mapfilter;
    // Mode -2 ties the way up to the starting folder: none there, one inside "maps", and none
    // again after coming back.
    browser.mode = -2;
    browser.sort = 1;
    browselisting();
    EXPECT_EQ(browsecanup(), 0);
    const int maps = 1;  // "/maps" after "/Zeta"
    EXPECT_EQ(browseact(BR_ROW + maps, -1), 2);
    EXPECT_EQ(std::string(browser.folder), root + "/maps");
    EXPECT_EQ(browsecanup(), 1);
    EXPECT_EQ(browseact(BR_UP, -1), 2);
    EXPECT_EQ(std::string(browser.folder), root);
    EXPECT_EQ(browsecanup(), 0);
    browser.mode = 0;
    EXPECT_EQ(browsecanup(), 1);
    mystrcpy(browser.folder, "/", sizeof browser.folder);
    EXPECT_EQ(browsecanup(), 0);
    // The parent of "/tmp" is an edge case: cutting the path at its last slash would leave an
    // empty string instead of "/".
    mystrcpy(browser.folder, "/tmp", sizeof browser.folder);
    browseact(BR_UP, -1);
    EXPECT_STREQ(browser.folder, "/");
}

TEST_F(folderfixture, TypedNamesLoseTheirDangerousCharactersAndKeepSpacesOnlyForExistingFiles)
{
    // Each forbidden character becomes one underscore, so the ten ahead of ".map" give ten.
    // Slashes are among them, which turns "../../etc/passwd" into a single name inside the folder.
    // A space changes too unless a file of that name exists: the fixture has "my map.map" but no
    // "new map.map".
    struct row {
        const char *typed, *want;
        int answer;
    } rows[] = {
        {"a:b?.map", "/a_b_.map", 1},
        {"%&*/\\:;?|~.map", "/__________.map", 1},
        {"my map.map", "/my map.map", 1},
        {"new map.map", "/new_map.map", 1},
        {"", "", 2},
        {".", "", 2},
        {"..", "", 2},
        {"../../etc/passwd", "/.._.._etc_passwd", 1},
    };
    for (const row &r : rows) {
        // Emptied for each row, so that a refused name shows as an empty string and not as the
        // path from the row before.
        out[0] = 0;
        mystrcpy(browser.filename, r.typed, sizeof browser.filename);
        EXPECT_EQ(browseact(BR_OK, -1), r.answer) << r.typed;
        EXPECT_EQ(std::string(out), r.answer == 1 ? root + r.want : "") << r.typed;
    }
}

TEST_F(folderfixture, AFolderWhosePathWouldNotFitIsNotEntered)
{
    browser.filters = mapfilter;
    std::string deep = root;
    // A path just short of the folder slot; the next folder would not fit.
    std::string name(200, 'd');
    // Each turn adds 201 characters, the slash and the name, as long as the result stays below
    // BROWSEFOLDERLEN. At the end deep still fits the slot and one more level does not.
    while (deep.size() + name.size() + 1 < BROWSEFOLDERLEN) {
        deep += "/" + name;
        mkdir(deep.c_str(), 0755);
    }
    // The next level does exist on disk, so the refusal comes from its length and not from a
    // missing folder.
    mkdir((deep + "/" + name).c_str(), 0755);
    mystrcpy(browser.folder, deep.c_str(), sizeof browser.folder);
    browselisting();
    ASSERT_EQ(browsehigh, 0);
    EXPECT_EQ(browseact(BR_ROW, -1), 2);
    EXPECT_EQ(std::string(browser.folder), deep) << "refused, not cut";
}

TEST_F(folderfixture, AFolderOfManyEntriesListsTheFirst2048AndAnUnreadableOneNothing)
{
    const std::string big = d / "big";
    mkdir(big.c_str(), 0755);
    for (int i = 0; i < 2100; i++) d.put("big/f" + std::to_string(i) + ".map", "");
    mystrcpy(browser.folder, big.c_str(), sizeof browser.folder);
    browser.filters = mapfilter;
    browser.sort = 1;
    EXPECT_EQ(browselisting(), 2048);
    // Comparing neighbours proves the order without fixing which 52 of the 2100 files are left
    // out.
    for (int i = 0; i < browsehigh; i++) EXPECT_LE(std::strcmp(browselist[i].name, browselist[i + 1].name), 0);
    mystrcpy(browser.folder, (d / "nosuch").c_str(), sizeof browser.folder);
    EXPECT_EQ(browselisting(), 0);
    EXPECT_EQ(browsehigh, -1);
}

TEST_F(folderfixture, TheDeleteKeyNeverTakesAFolder)
{
    browser.filters = mapfilter;
    browser.deletekeys = 1;
    browser.sort = 1;
    browselisting();
    EXPECT_EQ(browseact(BR_DELETE, BR_ROW + 0), 2);  // "Zeta": no question, nothing gone
    EXPECT_TRUE(direxists((root + "/Zeta").c_str()));
    browser.deletekeys = 0;
    // Row 2 is A.map, after the two folders. As a file it could be deleted, so here deletekeys at
    // 0 is what keeps it.
    EXPECT_EQ(browseact(BR_DELETE, BR_ROW + 2), 2);
    EXPECT_TRUE(fileexists((root + "/A.map").c_str()));
}

// The box over the fixture folder, from inside it so the record holds no
// temporary path.
struct BrowserRecord : DialogRecord {
    scratchdir d;
    char cwd[4096] = "";
    void SetUp() override
    {
        DialogRecord::SetUp();
        if (!getcwd(cwd, sizeof cwd)) cwd[0] = 0;
        mkdir((d / "fx").c_str(), 0755);
        mkdir((d / "fx/maps").c_str(), 0755);
        time_t t = 1700000000;
        for (const char *f : {"b.map", "A.map", "c.tga", "my map.map", "maps/inner.map"}) {
            d.put(std::string("fx/") + f, "x");
            touchat(d / (std::string("fx/") + f), t += 86400);
        }
        setenv("TZ", "UTC", 1);
        tzset();
        // The tests name the folder as "fx", which resolves only from inside the scratch folder.
        // If the change fails they are skipped, but TearDown still runs.
        if (chdir(d.path.c_str()) != 0) GTEST_SKIP();
    }
    void TearDown() override
    {
        // The working folder belongs to the whole process, so later tests would inherit it. Going
        // back here also comes before the member d is destroyed.
        if (cwd[0] && chdir(cwd) != 0) ADD_FAILURE() << "cannot go back to " << cwd;
        DialogRecord::TearDown();
    }
};

char chosen[300];

TEST_F(BrowserRecord, PickAFileSortByDateGoIntoAFolderAndBack)
{
    const std::string got = recordscreen(
        [] {
            dialogresult = filebrowser("Choose map", -2, 0, 0, 1, "fx", mapfilter, "", chosen, sizeof chosen);
        },
        "-\ndown ctrl\nkey t\nup ctrl\n-\nkey f5\n-\n");
    expectrecord("browser_sorts.txt", got);
    EXPECT_EQ(dialogresult, -99) << "still open when the script ended";
}

TEST_F(BrowserRecord, TheDeleteKeyWithCancelAndYesThenAFileChosen)
{
    // The script asks twice about the same file: Escape at the first question keeps it, y at the
    // second deletes it. The click near the same spot then picks "my map.map", now that b.map has
    // left the list.
    const std::string got = recordscreen(
        [] {
            dialogresult = filebrowser("Save map", 0, 1, 1, 1, "fx", mapfilter, "", chosen, sizeof chosen);
        },
        "-\nmove 200 315\n-\nkey delete\n-\nkey esc\n-\nmove 200 315\n-\nkey delete\n-\nkey y\n-\n"
        "click 200 313\n-\nkey return\n-\n");
    expectrecord("browser_names.txt", got);
    EXPECT_EQ(dialogresult, 1);
    EXPECT_STREQ(chosen, "fx/my map.map");
    EXPECT_FALSE(fileexists("fx/b.map"));
    EXPECT_TRUE(fileexists("fx/A.map"));
    // The record puts a backslash before a quote inside a text, so the search text needs it too.
    EXPECT_NE(got.find("text'Are you sure you want to delete \\'b.map\\''"), std::string::npos);
}

// namedbrowser takes no arguments, so a test hands it the filters and the first name through these
// two variables and must not leave its own values to the next.
const char *const *recfilters = mapfilter;
const char *recname = "";

// The browser with the name field over the fixture folder, in mode -2.
void namedbrowser()
{
    dialogresult = filebrowser("Save map", -2, 0, 1, 1, "fx", recfilters, recname, chosen, sizeof chosen);
}

TEST_F(BrowserRecord, TheWayUpOnlyAfterEnteringAFolderAndATypedNameMadeSafe)
{
    recfilters = mapfilter;
    recname = "";
    const std::string got = recordscreen(namedbrowser, "-\nclick 200 350\n-\nclick 200 333\n-\ntype new:map?.map\n-\n"
                                                       "key return\n-\n");
    expectrecord("browser_wayup.txt", got);
    EXPECT_EQ(dialogresult, 1);
    EXPECT_STREQ(chosen, "fx/new_map_.map");
    // The way-up row: not in the starting folder (frame 1), offered in
    // "maps" (frame 3), gone again once back (frame 5).
    auto frame = [&got](int n) {
        const size_t a = got.find("frame " + std::to_string(n) + " ");
        const size_t b = got.find("frame " + std::to_string(n + 1) + " ");
        // The last frame has no header after it; b is then npos and the piece runs to the end of
        // the record.
        return a == std::string::npos ? std::string() : got.substr(a, b == std::string::npos ? b : b - a);
    };
    EXPECT_EQ(frame(1).find("text'..'"), std::string::npos);
    EXPECT_NE(frame(3).find("text'..'"), std::string::npos);
    EXPECT_NE(frame(3).find("text'fx/maps'"), std::string::npos);
    EXPECT_EQ(frame(5).find("text'..'"), std::string::npos);
}

TEST_F(BrowserRecord, ANameWithASpaceKeptOnlyForAFileThatExists)
{
    struct row {
        const char *typed, *want;
    } rows[] = {{"my map.map", "fx/my map.map"}, {"our map.map", "fx/our_map.map"}};
    for (const row &r : rows) {
        recname = r.typed;
        const std::string got = recordscreen(namedbrowser, "-\nkey return\n-\n");
        EXPECT_EQ(dialogresult, 1) << r.typed;
        EXPECT_STREQ(chosen, r.want);
        // The field shows the name as given, space included; "our map.map" gets its underscore in
        // the path handed back.
        EXPECT_NE(got.find("value'" + std::string(r.typed) + "'"), std::string::npos) << "the field shows the name";
    }
    recname = "";
}

// The root's listing differs from machine to machine: no golden record,
// only what must hold.
TEST_F(BrowserRecord, AtTheRootNoWayUp)
{
    // Mode 0 offers a way up from other folders, so its absence here is due to the root.
    const std::string got = recordscreen(
        [] { dialogresult = filebrowser("Choose map", 0, 0, 1, 1, "/", mapfilter, "", chosen, sizeof chosen); },
        "-\nkey esc\n");
    EXPECT_EQ(dialogresult, 0);
    EXPECT_NE(got.find("text'/'"), std::string::npos) << "the path shown";
    EXPECT_EQ(got.find("text'..'"), std::string::npos);
    EXPECT_EQ(got.find("| id 4 "), std::string::npos) << "no area answers the way up";
}

TEST_F(BrowserRecord, EveryFileOrOnlyNamesWithoutADot)
{
    time_t t = 1710000000;
    for (const char *f : {"fx/README", "fx/notes.txt"}) {
        d.put(f, "x");
        touchat(d / f, t += 86400);
    }
    std::string got;
    for (const char *const *f : {allfilter, dotfilter}) {
        recfilters = f;
        got += recordscreen(namedbrowser, "-\nkey esc\n");
        EXPECT_EQ(dialogresult, 0) << "Escape cancels";
    }
    recfilters = mapfilter;
    expectrecord("browser_filters.txt", got);
    // Starting at 1 passes over a match at the very start, the first run's own, and finds where
    // the second run begins.
    const size_t second = got.find("frame 1 ", 1);
    // Stops the test here, because substr with npos as its start would throw.
    ASSERT_NE(second, std::string::npos);
    const std::string every = got.substr(0, second), nodot = got.substr(second);
    for (const char *n : {"'maps'", "'A.map'", "'README'", "'c.tga'", "'notes.txt'"})
        EXPECT_NE(every.find(std::string("text") + n), std::string::npos) << n;
    EXPECT_NE(nodot.find("text'README'"), std::string::npos);
    EXPECT_NE(nodot.find("text'maps'"), std::string::npos) << "folders always show";
    for (const char *n : {"'A.map'", "'c.tga'", "'notes.txt'"})
        EXPECT_EQ(nodot.find(std::string("text") + n), std::string::npos) << n;
    EXPECT_EQ(got.find("c:\\"), std::string::npos) << "no drive buttons where the drives do not exist";
}

}  // namespace
