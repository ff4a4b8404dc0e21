// The game's workshop glue against the real plug-in and the stand-in store:
// loading, listing the installed items, "oldworkshop", and publishing a
// folder, each edge case a row of a table; then the hostile inputs.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "mods/wsitems.h"
#include "net/workshop/bridge.h"
#include "net/workshop/workshop.h"
#include "runtime/binio.h"
#include "runtime/boxmsg.h"
#include "runtime/fileops.h"
#include "runtime/folders.h"
#include "runtime/log.h"
#include "tests/plugin/storerig.h"
#include "world/game/prefs.h"
#include "world/game/settings.h"

namespace {

using namespace wstest;

// The game's hooks are plain function pointers and cannot carry a rig along, so what they record
// lies here at file level. The rig's constructor empties both lists, which keeps one row's
// messages out of the next.
std::vector<std::string> glueboxes;
std::vector<std::string> glueframes;

// Stands in for the message box: it keeps the text and returns 1 at once, so no row waits for a
// user.
int gluekeepbox(const char *text, int)
{
    glueboxes.push_back(text);
    return 1;
}

// Answers the question for change notes. The text comes back from the store as the item's note in
// the row that updates an item, and the 1 lets the publishing go on.
int gluenotes(char *notes, int capacity)
{
    std::snprintf(notes, static_cast<size_t>(capacity), "%s", "Rivers redrawn");
    return 1;
}

// A 0 means the user cancelled; the notes buffer is left untouched.
int gluecancel(char *, int) { return 0; }

// Called for each frame while an item is published. Null and empty texts are not recorded, but the
// callbacks are run for them too.
void glueframe(const char *text)
{
    if (text && *text) glueframes.push_back(text);
    runsteamcallbacks();
}

// Everything the glue touches, put back when the rig goes.
struct gluerig {
    // Being a member, the store exists before the constructor's body uses its folder and outlives
    // the destructor's body, which unloads the plug-in first.
    storerig store;
    fs::path conf, data, maps, bin;
    // These have the same sizes as the game's own arrays, since whole arrays are copied out and
    // back with the size of these.
    char oldconf[folderlen], olddata[folderlen], oldws[workshoppathlen];
    int oldsteam, olddebug, oldlogtofile;
    std::string oldpath;
    int (*oldhook)(const char *, int);

    gluerig()
    {
        // An earlier test may have left the plug-in loaded; each rig starts without it.
        unloadwsbridge();
        conf = store.dir / "conf";
        data = store.dir / "data";
        maps = store.dir / "maps";
        bin = store.dir / "bin";
        for (auto &d : {conf, data, maps, bin}) fs::create_directories(d);
        writeall(data / wslegalfile, "agreement");
        // The desktop's opener, recording its one argument.
        writeall(bin / "xdg-open", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"" + (store.dir / "opened").string() +
                                       ".new\" && mv \"" + (store.dir / "opened").string() + ".new\" \"" +
                                       (store.dir / "opened").string() + "\"\n");
        fs::permissions(bin / "xdg-open", fs::perms::owner_all);
        std::memcpy(oldconf, confpath, sizeof oldconf);
        std::memcpy(olddata, datapath, sizeof olddata);
        std::memcpy(oldws, prefs.workshoppath, sizeof oldws);
        std::snprintf(confpath, sizeof confpath, "%s", conf.c_str());
        std::snprintf(datapath, sizeof datapath, "%s", data.c_str());
        // A known starting value, so that a row can tell whether listing the items changed the
        // workshop folder.
        std::snprintf(prefs.workshoppath, sizeof prefs.workshoppath, "%s", "/steamworkshop");
        oldsteam = settings.usesteam;
        olddebug = debuglevel;
        oldlogtofile = logtofile;
        settings.usesteam = 1;
        debuglevel = 1;
        // Some rows look for log lines in the captured standard output, so the log must not go to
        // a file.
        logtofile = 0;
        oldpath = std::getenv("PATH") ? std::getenv("PATH") : "";
        // The rig's bin folder comes first, so its xdg-open is found before the desktop's and no
        // real window opens.
        setenv("PATH", (bin.string() + ":" + oldpath).c_str(), 1);
        oldhook = boxmsghook;
        boxmsghook = gluekeepbox;
        wsasknotes = gluenotes;
        wsframe = glueframe;
        glueboxes.clear();
        glueframes.clear();
    }
    ~gluerig()
    {
        unloadwsbridge();
        wsitemsclear();
        std::memcpy(confpath, oldconf, sizeof oldconf);
        std::memcpy(datapath, olddata, sizeof olddata);
        std::memcpy(prefs.workshoppath, oldws, sizeof oldws);
        settings.usesteam = oldsteam;
        debuglevel = olddebug;
        logtofile = oldlogtofile;
        setenv("PATH", oldpath.c_str(), 1);
        boxmsghook = oldhook;
        // These two are cleared, not put back: the rig does not save what they held before.
        wsasknotes = nullptr;
        wsframe = nullptr;
    }

    bool up(const std::vector<std::string> &options = {})
    {
        // The order matters: the store runs first, then the plug-in is loaded, then steam is
        // started, and the first failure ends the chain. A store that a row has already started is
        // kept, and the options are then not used.
        return (store.pid > 0 || store.start(options)) && loadwsbridgeat(builddir().c_str()) == 1 && startsteam() == 1;
    }
    // A map folder ready to publish.
    fs::path mapfolder(const std::string &name = "ridge")
    {
        const fs::path f = maps / name;
        fs::create_directories(f);
        // The three files have 24, 20 and 20 bytes. With the 8 of vrn6ws_pfid that makes the 72
        // bytes the upload row expects, so a change to these texts changes that row too.
        writeall(f / "ridge.map", "a ridge and two valleys\n");
        writeall(f / "banner.png", "not really a picture");
        writeall(f / "vrn6ws.txt", "Visibility \"public\"\n");
        return f;
    }
    uint64_t pfid(const fs::path &f) const
    {
        const std::string s = readall(f / "vrn6ws_pfid");
        // A file of the wrong size gives a number no real id here has: 3 bytes give 3000000, an
        // empty file 0. The row then fails with a hint of what was found.
        if (s.size() != 8) return s.size() * 1000000;
        uint64_t v = 0;
        // The id is stored lowest byte first, so the loop starts from the last byte and shifts the
        // earlier ones in below it.
        for (int i = 7; i >= 0; i--) v = v << 8 | static_cast<unsigned char>(s[i]);
        return v;
    }
    std::string opened() const
    {
        // The opener runs as a process of its own and may finish after publishitem has returned,
        // so this waits up to 3 seconds for its file.
        for (int i = 0; i < 300 && !fs::exists(store.dir / "opened"); i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return readall(store.dir / "opened");
    }
    // Installed items: one folder each below the store's install folder.
    fs::path install(uint64_t id, const std::vector<std::string> &files)
    {
        const fs::path f = store.dir / "installed" / std::to_string(id);
        fs::create_directories(f);
        for (auto &n : files) writeall(f / n, "x");
        // The results are not looked at: the row without the plug-in calls this without starting
        // the store and needs only the folder.
        store.control({"subscribe", std::to_string(id)});
        store.control({"install", std::to_string(id), f.string()});
        return f;
    }
    std::string publish(const fs::path &f, int vis = 2)
    {
        // The result as text, so that a row can join it with its other findings into one string.
        return std::to_string(publishitem(f.c_str(), "Ridge", "Two valleys", vis));
    }
    std::string said() const
    {
        // Brackets around each message show in one string how many boxes came up and in which
        // order.
        std::string s;
        for (auto &b : glueboxes) s += "[" + b + "]";
        return s;
    }
};

std::string gnum(long long v) { return std::to_string(v); }

struct gluecase {
    const char *name;
    // Returns all that the row observed as a single string, compared with expect in one go. When
    // the setup fails it returns words such as "no rig", which no row expects.
    std::function<std::string(gluerig &)> run;
    const char *expect;
};

const gluecase gluecases[] = {
    {"no banner.png gives -4 before the plug-in is asked",
     [](gluerig &r) {
         if (!r.up()) return std::string("no rig");
         const fs::path f = r.mapfolder();
         fs::remove(f / "banner.png");
         // No nextid file in the store's folder shows that the store was never asked for an id.
         const std::string res = r.publish(f);
         return res + r.said() + " nextid " + gnum(fs::exists(r.store.root / "nextid"));
     },
     "-4[Error: banner.png does not exist] nextid 0"},
    {"a valid vrn6ws_pfid updates that item and never creates one",
     [](gluerig &r) {
         if (!r.up()) return std::string("no rig");
         const fs::path f = r.mapfolder();
         const std::string first = r.publish(f);
         const uint64_t id = r.pfid(f);
         const std::string second = r.publish(f);
         // The leading 11 is two results of 1 side by side. The id file is unchanged after the
         // second publish, and the one item counts two updates.
         return first + second + " " + gnum(r.pfid(f) == id) + " items " + gnum(r.store.itemcount()) + " updates " +
                r.store.meta(id, "updates") + " " + r.store.meta(id, "note");
     },
     "11 1 items 1 updates 2 Rivers redrawn"},
    {"8 zero bytes create a new item and the file is overwritten",
     [](gluerig &r) {
         if (!r.up()) return std::string("no rig");
         const fs::path f = r.mapfolder();
         // The file has the right size but holds id 0, which counts as no item yet. After the
         // publish it holds the new item's id.
         writeall(f / "vrn6ws_pfid", std::string(8, '\0'));
         const std::string res = r.publish(f);
         return res + " " + gnum(r.pfid(f)) + " items " + gnum(r.store.itemcount());
     },
     "1 7000000001 items 1"},
    {"a creation needing the agreement opens the page, tells so, and still uploads",
     [](gluerig &r) {
         if (!r.up() || !r.store.control({"legal"})) return std::string("no rig");
         const fs::path f = r.mapfolder();
         const std::string res = r.publish(f);
         const std::string page = (r.data / wslegalfile).string();
         // The order is part of the check: the agreement message comes first and the completion
         // after it, so the missing agreement did not stop the upload.
         const std::string want = "[You must accept steams legal workshop agreement first. " + page +
                                  " has been opened in a separate window][Workshop item upload completed]";
         // "1|" and the page mean that the opener got exactly one argument, the page's full path.
         return res + " " + gnum(r.said() == want) + " " + gnum(r.opened() == "1|" + page) + " " +
                r.store.meta(r.pfid(f), "updates");
     },
     "1 1 1 1"},
    {"without the plug-in the list comes from oldworkshop and publishing is refused",
     [](gluerig &r) {
         const fs::path a = r.install(11, {"a.map"});
         wsitemsclear();
         wsitemadd(wsitem_map, a.c_str());
         if (saveworkshopitems() != 1) return std::string("no file");
         // The list is emptied after saving, so the one item found next can only have come from
         // the file.
         wsitemsclear();
         const int found = findworkshopitems();
         const std::string listed = gnum(found) + " started " + gnum(steamstarted) + " items " +
                                    gnum(workshopitemcount()) + " " +
                                    gnum(std::string(prefs.workshoppath) == a.parent_path().string()) + " ";
         const std::string res = r.publish(r.mapfolder());
         return listed + res + r.said();
     },
     "1 started 0 items 1 1 0[Error: Not connected to steam]"},
    {"a folder with a .map and a .zqm file gets flags 3, the others their own",
     [](gluerig &r) {
         if (!r.store.start()) return std::string("no store");
         r.install(21, {"both.map", "both.zqm"});
         r.install(22, {"only.map"});
         r.install(23, {"only.zqm"});
         r.install(24, {"readme.txt"});
         if (!r.up()) return std::string("no rig");
         findworkshopitems();
         std::string out;
         // A .map file gives 1 and a .zqm file 2, so both together give 3. The folder with only a
         // text file is still listed, with 0.
         for (int i = 0; i < workshopitemcount(); i++) out += gnum(wsitemflags(i)) + " ";
         return out + gnum(std::string(prefs.workshoppath) == (r.store.dir / "installed").string()) + " " +
                gnum(fs::exists(r.conf / "oldworkshop"));
     },
     "3 1 2 0 1 1"},
    {"more than 200 installed items list the first 200",
     [](gluerig &r) {
         std::string sub, inst;
         for (int i = 0; i < 205; i++) {
             const fs::path f = r.store.dir / "installed" / gnum(1000 + i);
             fs::create_directories(f);
             writeall(f / "m.map", "x");
             sub += gnum(1000 + i) + "\n";
             inst += gnum(1000 + i) + "\t" + f.string() + "\n";
         }
         // The store's two files are written directly, before up() starts it, which saves 410
         // control calls for the 205 items.
         fs::create_directories(r.store.root);
         writeall(r.store.root / "subscribed", sub);
         writeall(r.store.root / "installed", inst);
         if (!r.up()) return std::string("no rig");
         findworkshopitems();
         // Ids run from 1000 to 1204. Index 0 is 1000 and index 199 is 1199, so the list keeps the
         // store's order and drops the last five.
         return gnum(workshopitemcount()) + " " + fs::path(wsitempath(0)).filename().string() + " " +
                fs::path(wsitempath(199)).filename().string();
     },
     "200 1000 1199"},
    {"no installed item deletes oldworkshop and keeps the workshop folder",
     [](gluerig &r) {
         writeall(r.conf / "oldworkshop", "old");
         std::snprintf(prefs.workshoppath, sizeof prefs.workshoppath, "%s", "/kept/here");
         // Item 5 is subscribed but never installed, so the store has no folder to offer for it.
         if (!r.up() || !r.store.control({"subscribe", "5"})) return std::string("no rig");
         findworkshopitems();
         return gnum(workshopitemcount()) + " " + gnum(fs::exists(r.conf / "oldworkshop")) + " " + prefs.workshoppath;
     },
     "0 0 /kept/here"},
    {"loadwsbridge gives -1 without the file and -2 for a missing export",
     [](gluerig &r) {
         testing::internal::CaptureStdout();
         testing::internal::CaptureStderr();
         // The maps folder has no plug-in in it, hence -1. The lackone folder has one that lacks
         // steam_uploadprogress, hence -2.
         const int a = loadwsbridgeat(r.maps.c_str());
         const int b = loadwsbridgeat((builddir() + "/tests/lackone").c_str());
         const std::string out = testing::internal::GetCapturedStdout();
         testing::internal::GetCapturedStderr();
         // After both failed loads startsteam must refuse as well, with -1.
         const int c = startsteam();
         return gnum(a) + " " + gnum(b) + " " + gnum(out.find("Failed to load wsbridge.so\n") != std::string::npos) +
                " " + gnum(out.find("Failed to load steam_uploadprogress()\n") != std::string::npos) + " " + gnum(c);
     },
     "-1 -2 1 1 -1"},
    {"cancelled change notes give -5 and upload nothing",
     [](gluerig &r) {
         if (!r.up()) return std::string("no rig");
         // Set after up(), because the rig's constructor has already put gluenotes there. The
         // store then holds no item at all, not even an empty one.
         wsasknotes = gluecancel;
         const std::string res = r.publish(r.mapfolder());
         return res + " items " + gnum(r.store.itemcount());
     },
     "-5 items 0"},
    {"a refused creation gives -6 with its message",
     [](gluerig &r) {
         // The store's reason, 15, appears only in the message, as -15; publishitem itself returns
         // -6.
         if (!r.up() || !r.store.control({"refusecreate", "15"})) return std::string("no rig");
         testing::internal::CaptureStdout();
         const std::string res = r.publish(r.mapfolder());
         testing::internal::GetCapturedStdout();
         return res + r.said();
     },
     "-6[Create new steam item failed -15]"},
    {"the upload shows its phases and byte counts each frame",
     [](gluerig &r) {
         if (!r.up({"--steps", "2"})) return std::string("no rig");
         const std::string res = r.publish(r.mapfolder());
         std::string out = res;
         // The text begins with the result 1, then each frame's text in order. Two steps split the
         // 72 bytes into 36 and 72.
         for (auto &f : glueframes) out += "|" + f;
         return out;
     },
     "1|Workshop item is being uploaded (phase 3, 0/72 bytes)"
     "|Workshop item is being uploaded (phase 0, 0/72 bytes)"
     "|Workshop item is being uploaded (phase 0, 36/72 bytes)"
     "|Workshop item is being uploaded (phase 4, 72/72 bytes)"
     "|Workshop item is being uploaded (phase 5, 72/72 bytes)"},
};

class gluetable : public testing::TestWithParam<gluecase> {};

TEST_P(gluetable, behaves)
{
    gluerig r;
    // The row's name is added because the test itself is only called by its number.
    EXPECT_EQ(GetParam().run(r), GetParam().expect) << GetParam().name;
}

// Tests are numbered by their place in the table, case0 onwards, so a row put in the middle
// renames those after it.
INSTANTIATE_TEST_SUITE_P(workshop, gluetable, testing::ValuesIn(gluecases),
                         [](const testing::TestParamInfo<gluecase> &i) { return "case" + std::to_string(i.index); });

}  // namespace

namespace {

// What "vrn6ws.txt" gives the publishing screens: the value compared
// without regard to case, a missing file and another value refused with
// their messages.
TEST(wsvisibility, reads_the_visibility_tag)
{
    gluerig r;
    // Public gives 2, friends 1 and private 0. A missing or unknown tag gives -2 and a missing
    // file -1, each with its own message. The plug-in is not loaded, as only a file is read.
    const struct {
        const char *text;  // null: no file
        int vis;
        const char *said;
    } rows[] = {
        {"Visibility \"public\"\n", 2, ""},
        {"Visibility \"Private\"\n", 0, ""},
        {"# ours\nVisibility=\"FRIENDS\"\n", 1, ""},
        {"Visibility \"everyone\"\n", -2, "[Bad Visibility tag]"},
        {"Title \"x\"\n", -2, "[Bad Visibility tag]"},
        {nullptr, -1, "[vrn6ws.txt missing]"},
    };
    const fs::path f = r.maps / "v";
    fs::create_directories(f);
    for (auto &row : rows) {
        // Removed for every row, so the row with a null text really finds no file.
        fs::remove(f / "vrn6ws.txt");
        if (row.text) writeall(f / "vrn6ws.txt", row.text);
        // One rig serves all the rows, so the messages of the row before have to go first.
        glueboxes.clear();
        EXPECT_EQ(wsvisibility(f.c_str()), row.vis) << (row.text ? row.text : "no file");
        EXPECT_EQ(r.said(), row.said) << (row.text ? row.text : "no file");
    }
}

}  // namespace
