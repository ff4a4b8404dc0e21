// The workshop plug-in loaded as the game loads it, driven against the
// stand-in store service: its edge cases as one table.
#include <gtest/gtest.h>

#include <functional>

#include "net/workshop/bridge.h"
#include "net/workshop/workshop.h"
#include "tests/plugin/storerig.h"

namespace {

using namespace wstest;

// A running store service, a loaded plug-in and a folder to publish. store is declared first and
// so destroyed last: the plug-in is shut down and unloaded while the service still runs, and then
// storerig stops it and removes the folder with the content in it. The plug-in's functions are
// reached through the global wsb, so two rigs must not live at once.
struct bridgerig {
    storerig store;
    fs::path content;
    bridgerig()
    {
        // Drops whatever an earlier test left loaded, so that a case starts with no plug-in.
        unloadwsbridge();
        content = store.dir / "my map";
        fs::create_directories(content);
        // 3000 bytes here and 3 in the banner make the 3003 that the upload and install cases
        // expect.
        writeall(content / "my.map", std::string(3000, 'm'));
        writeall(content / "banner.png", "png");
    }
    ~bridgerig()
    {
        // deinit is null when a case never got the plug-in loaded. It has to be called before the
        // unload, which takes its code away.
        if (wsb.deinit) wsb.deinit();
        unloadwsbridge();
    }
    bool load() { return loadwsbridgeat(builddir().c_str()) == 1; }
    // The order matters: init answers 0 when no service listens, so the store has to be started
    // first.
    bool up() { return store.start() && load() && wsb.init(wsappid) == 1; }
    // Each round lets the plug-in handle its callbacks and then asks for the status. Any value but
    // 0 ends the wait, failures included; 0 after 200 rounds means that no result came.
    int waitcreate(int *legal, uint64_t *id)
    {
        for (int i = 0; i < 200; i++) {
            wsb.runcallbacks();
            const int st = wsb.createitemstatus(legal, id);
            if (st) return st;
        }
        return 0;
    }
    // Gives 0 when the creation fails or never finishes, and discards the legal flag.
    uint64_t create()
    {
        int legal = 0;
        uint64_t id = 0;
        wsb.startcreateitem();
        return waitcreate(&legal, &id) == 1 ? id : 0;
    }
    int waitupdate(int *legal)
    {
        for (int i = 0; i < 200; i++) {
            wsb.runcallbacks();
            const int st = wsb.updateitemstatus(legal);
            if (st) return st;
        }
        return 0;
    }
    // Returns the immediate answer: 1 when the update is under way, or a setter's negative code.
    // The outcome itself comes later, through waitupdate. The banner is taken from content even
    // when folder points elsewhere.
    int update(uint64_t id, int vis, const std::string &folder)
    {
        const std::string banner = (content / "banner.png").string();
        return wsb.updateitem(id, "Ridge", "A map", vis, folder.c_str(), banner.c_str(), "first");
    }
};

// A case folds all it observed into one string, so a single comparison covers return values,
// outputs and printed text. A setup that fails returns words such as "no rig", which match no
// expectation and show up in the failure.
struct bridgecase {
    const char *name;
    std::function<std::string(bridgerig &)> run;
    const char *expect;
};

// Shortens the building of the result strings.
std::string num(long long v) { return std::to_string(v); }

// Every case runs with a fresh rig, so ids, settings and stored items don't carry over from one to
// the next.
const bridgecase bridgecases[] = {
    {"before start the status calls answer -1 and 0 and leave their outputs",
     [](bridgerig &r) {
         if (!r.store.start() || !r.load()) return std::string("no rig");
         // Odd starting values make an untouched output recognisable: the expected 77, 88, 5 and 6
         // are these same numbers.
         int legal = 77;
         uint64_t id = 88, done = 5, total = 6;
         // The service is up but init was never called, so these three calls must do nothing; the
         // item count of 0 at the end confirms that no creation got through.
         wsb.startcreateitem();
         wsb.runcallbacks();
         wsb.deinit();
         const int created = wsb.createitemstatus(&legal, &id);
         std::string out = num(created) + " " + num(legal) + " " + num(id);
         const int updated = wsb.updateitemstatus(&legal);
         out += " / " + num(updated) + " " + num(legal);
         const int phase = wsb.uploadprogress(&done, &total);
         out += " / " + num(phase) + " " + num(done) + " " + num(total);
         out += " / items " + num(r.store.itemcount());
         return out;
     },
     "-1 77 88 / -1 77 / 0 5 6 / items 0"},
    {"a failed start prints its line, answers 0, and a later start succeeds",
     [](bridgerig &r) {
         if (!r.load()) return std::string("no rig");
         testing::internal::CaptureStdout();
         // No service is running yet, so this start fails. The same loaded plug-in is started
         // again below, without a reload.
         const int first = wsb.init(wsappid);
         const std::string said = testing::internal::GetCapturedStdout();
         const bool started = r.store.start();
         return num(first) + " '" + said + "' " + num(started) + " " + num(wsb.init(wsappid));
     },
     "0 'Steam init failed\n' 1 1"},
    {"a creation refused with code 2 gives -2 and the id the store reported",
     [](bridgerig &r) {
         if (!r.up() || !r.store.control({"refusecreate", "2"})) return std::string("no rig");
         // Unlike the calls before a start, a refused creation does write its outputs: 5 and 12345
         // both become 0.
         int legal = 5;
         uint64_t id = 12345;
         testing::internal::CaptureStdout();
         wsb.startcreateitem();
         const int st = r.waitcreate(&legal, &id);
         const std::string said = testing::internal::GetCapturedStdout();
         return num(st) + " " + num(legal) + " " + num(id) + " '" + said + "'";
     },
     "-2 0 0 'onitemcreated: fail 2\n'"},
    {"a created item gets the store's new id and status 1",
     [](bridgerig &r) {
         if (!r.up()) return std::string("no rig");
         int legal = 5;
         uint64_t id = 0;
         wsb.startcreateitem();
         const int st = r.waitcreate(&legal, &id);
         // The first id, 7000000001, doesn't fit in 32 bits, so it also shows that ids pass
         // through the plug-in uncut.
         return num(st) + " " + num(legal) + " " + num(id);
     },
     "1 0 7000000001"},
    {"an update whose content folder the store cannot find gives -9",
     [](bridgerig &r) {
         if (!r.up()) return std::string("no rig");
         const uint64_t id = r.create();
         testing::internal::CaptureStdout();
         // The missing folder isn't noticed by the call itself, which answers 1. The error arrives
         // with the callbacks, so the output is captured until the wait is over.
         const int u = r.update(id, 2, (r.store.dir / "nowhere").string());
         int legal = 3;
         const int st = r.waitupdate(&legal);
         const std::string said = testing::internal::GetCapturedStdout();
         return num(u) + " " + num(st) + " " + num(legal) + " '" + said + "'";
     },
     "1 -9 0 'onitemupdated: FileNotFound\n'"},
    {"visibility 0, 1, 2 and 7 reach the store as private, friends, public, public",
     [](bridgerig &r) {
         if (!r.up()) return std::string("no rig");
         const uint64_t id = r.create();
         std::string out;
         for (int vis : {0, 1, 2, 7}) {
             int legal = 0;
             // Each update is waited for before the next begins, so the visibility read back
             // belongs to this round.
             if (r.update(id, vis, r.content.string()) != 1 || r.waitupdate(&legal) != 1) return out + " failed";
             out += r.store.meta(id, "visibility") + " ";
         }
         // The store's count of 4 shows that each round was submitted, the one with the
         // out-of-range 7 included.
         return out + r.store.meta(id, "updates");
     },
     "private friends public public 4"},
    {"while the content uploads progress answers 0 with growing byte counts, the other phases by number",
     [](bridgerig &r) {
         // Splits the upload into three steps of 3003 / 3 = 1001 bytes, hence 0, 1001 and 2002.
         // The full 3003 never appears, because by then the phase has moved on to 4.
         if (!r.up() || !r.store.control({"steps", "3"})) return std::string("no rig");
         const uint64_t id = r.create();
         if (r.update(id, 2, r.content.string()) != 1) return std::string("no update");
         std::string out;
         int legal = 0;
         for (int i = 0; i < 50 && !wsb.updateitemstatus(&legal); i++) {
             uint64_t done = 0, total = 0;
             // Progress is read before runcallbacks moves the upload on, so no phase is skipped.
             // The byte counts are added to the text for phase 0 alone.
             const int phase = wsb.uploadprogress(&done, &total);
             out += num(phase) + (phase == 0 ? ":" + num(done) + "/" + num(total) : "") + " ";
             wsb.runcallbacks();
         }
         // The loop has already seen the final status, so this second reading also shows that
         // asking doesn't clear it.
         return out + "status " + num(wsb.updateitemstatus(&legal)) + " " + r.store.meta(id, "note");
     },
     "2 3 0:0/3003 0:1001/3003 0:2002/3003 4 5 status 1 first"},
    {"a failing setter gives -10 to -14 and submits nothing",
     [](bridgerig &r) {
         if (!r.up()) return std::string("no rig");
         const uint64_t id = r.create();
         std::string out;
         for (const char *s : {"SetItemTitle", "SetItemDescription", "SetItemVisibility", "SetItemContent",
                               "SetItemPreview"}) {
             // A failure set for one setter must not last into the next round, or the title would
             // keep failing and -10 would repeat.
             if (!r.store.control({"failsetter", s})) return out + " no control";
             testing::internal::CaptureStdout();
             out += num(r.update(id, 2, r.content.string())) + " ";
             // A statement of its own, because the captured text is complete only after the update
             // has run.
             out += testing::internal::GetCapturedStdout();
         }
         int legal = 0;
         // Gives a wrongly submitted update the chance to show itself; a status of 0 and an empty
         // count say that there was none.
         for (int i = 0; i < 5; i++) wsb.runcallbacks();
         return out + "status " + num(wsb.updateitemstatus(&legal)) + " updates '" + r.store.meta(id, "updates") + "'";
     },
     "-10 SetItemTitle failed\n-11 SetItemDescription failed\n-12 SetItemVisibility failed\n"
     "-13 SetItemContent failed\n-14 SetItemPreview failed\nstatus 0 updates ''"},
    {"the legal agreement's flag comes with the update's result",
     [](bridgerig &r) {
         if (!r.up()) return std::string("no rig");
         const uint64_t id = r.create();
         // The flag is switched on after the item is created, so the 1 can only come from the
         // update's result.
         if (!r.store.control({"legal"}) || r.update(id, 1, r.content.string()) != 1) return std::string("no update");
         int legal = 0;
         const int st = r.waitupdate(&legal);
         return num(st) + " " + num(legal);
     },
     "1 1"},
    {"the store going away mid-upload turns the status negative",
     [](bridgerig &r) {
         if (!r.up() || !r.store.control({"drop", "upload"})) return std::string("no rig");
         const uint64_t id = r.create();
         testing::internal::CaptureStdout();
         // The update is accepted with 1 before the connection is lost; the loss appears as -3 in
         // a later poll.
         const int u = r.update(id, 2, r.content.string());
         int legal = 0;
         const int st = r.waitupdate(&legal);
         // Ends the capture and discards the text, which this case doesn't compare.
         testing::internal::GetCapturedStdout();
         return num(u) + " " + num(st);
     },
     "1 -3"},
    {"subscribed items and their install folders come from the store's files",
     [](bridgerig &r) {
         if (!r.up()) return std::string("no rig");
         r.store.control({"subscribe", "41"});
         r.store.control({"subscribe", "42"});
         // Only 42 gets an install folder, so asking about 41 answers 0 although it is subscribed.
         r.store.control({"install", "42", r.content.string()});
         uint64_t ids[4] = {};
         const int n = wsb.getsubeditems(ids, 4);
         // Too small on purpose: the path, /tmp/vrn6ws plus six characters plus "/my map", has 24
         // characters, so it must be cut to 19 and a terminator.
         char folder[20];
         uint64_t size = 0;
         const int a = wsb.getsubediteminfo(41, &size, folder, sizeof folder);
         const int b = wsb.getsubediteminfo(42, &size, folder, sizeof folder);
         return num(n) + " " + num(ids[0]) + " " + num(ids[1]) + " " + num(a) + " " + num(b) + " " + num(size) +
                " " + num(std::strlen(folder));
     },
     "2 41 42 0 1 3003 19"},
};

class bridgetable : public testing::TestWithParam<bridgecase> {};

TEST_P(bridgetable, behaves)
{
    // Made inside the test body, so that it is torn down before the next case starts.
    bridgerig r;
    EXPECT_EQ(GetParam().run(r), GetParam().expect) << GetParam().name;
}

// gtest allows only letters, digits and underscores in these names, so the index is used; the
// readable name is printed when a case fails.
INSTANTIATE_TEST_SUITE_P(wsbridge, bridgetable, testing::ValuesIn(bridgecases),
                         [](const testing::TestParamInfo<bridgecase> &i) { return "case" + std::to_string(i.index); });

// The plug-in links none of the game's libraries: what it needs is the
// store's API library and the C++ and C runtimes.
TEST(wsbridge, links_nothing_of_the_game)
{
    // Reads the dynamic section of the built library. Error output is merged in, so a missing tool
    // or file shows up in the messages below.
    const std::string lib = builddir() + "/wsbridge_osx.so";
    FILE *p = popen(("readelf -d '" + lib + "' 2>&1").c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    EXPECT_NE(out.find("[libsteam_api.so]"), std::string::npos) << out;
    // The library's run path has to hold $ORIGIN, which makes the loader look for libsteam_api.so
    // in the plug-in's own folder.
    EXPECT_NE(out.find("[$ORIGIN]"), std::string::npos) << out;
    for (const char *bad : {"SDL", "libGL", "libz", "lodepng", "sodium", "vrn_"})
        EXPECT_EQ(out.find(bad), std::string::npos) << bad;
}

}  // namespace
