// Hostile inputs to the workshop glue: a damaged "oldworkshop", store
// folders that are relative, climb out or do not exist, a plug-in file that
// is no library, a store that answers garbage or goes away mid-upload, odd
// "vrn6ws_pfid" files and folder names with blanks and quotes. None stops
// the program; the workshop stays off or the publish returns its code.
#include <gtest/gtest.h>

#include <thread>

#include "mods/wsitems.h"
#include "net/workshop/workshop.h"
#include "runtime/binio.h"
#include "runtime/boxmsg.h"
#include "runtime/folders.h"
#include "runtime/log.h"
#include "tests/plugin/storerig.h"
#include "world/game/prefs.h"
#include "world/game/settings.h"

namespace {

using namespace wstest;

// Kept at file level because the hooks below are plain functions. SetUp empties it, and the tests
// look at its last entry for the message that ended a publish.
std::vector<std::string> hsaid;
int hkeepbox(const char *text, int)
{
    hsaid.push_back(text);
    return 1;
}
int hnotes(char *n, int cap)
{
    std::snprintf(n, static_cast<size_t>(cap), "%s", "n");
    return 1;
}
// Ignores the progress text and only runs the callbacks, once for each frame.
void hframe(const char *) { runsteamcallbacks(); }

class wshostile : public testing::Test {
protected:
    storerig store;
    char oldconf[folderlen], oldws[workshoppathlen];
    int oldsteam = 0, olddebug = 0, oldlog = 0;
    int (*oldhook)(const char *, int) = nullptr;

    void SetUp() override
    {
        // Starts each test with the plug-in unloaded, whatever ran before in the same process.
        unloadwsbridge();
        std::memcpy(oldconf, confpath, sizeof oldconf);
        std::memcpy(oldws, prefs.workshoppath, sizeof oldws);
        fs::create_directories(store.dir / "conf");
        std::snprintf(confpath, sizeof confpath, "%s", (store.dir / "conf").c_str());
        oldsteam = settings.usesteam;
        olddebug = debuglevel;
        oldlog = logtofile;
        // Log lines go to standard output and not to a file; the tests capture them there.
        debuglevel = 1;
        logtofile = 0;
        settings.usesteam = 1;
        oldhook = boxmsghook;
        boxmsghook = hkeepbox;
        wsasknotes = hnotes;
        wsframe = hframe;
        hsaid.clear();
    }
    void TearDown() override
    {
        // Unloaded here while the store member still exists; it is destroyed only after TearDown.
        unloadwsbridge();
        wsitemsclear();
        std::memcpy(confpath, oldconf, sizeof oldconf);
        std::memcpy(prefs.workshoppath, oldws, sizeof oldws);
        settings.usesteam = oldsteam;
        debuglevel = olddebug;
        logtofile = oldlog;
        boxmsghook = oldhook;
        wsasknotes = nullptr;
        wsframe = nullptr;
    }
    fs::path oldfile() const { return store.dir / "conf" / "oldworkshop"; }
    fs::path mapfolder(const std::string &name)
    {
        // There is no vrn6ws.txt in it: the tests hand the visibility straight to publishitem.
        const fs::path f = store.dir / "maps" / name;
        fs::create_directories(f);
        writeall(f / "m.map", "m");
        writeall(f / "banner.png", "b");
        return f;
    }
};

// Writes the number lowest byte first. The cast keeps the bit pattern of negative numbers, so -5
// becomes FB FF FF FF.
std::string le32(int32_t v)
{
    std::string s(4, 0);
    for (int i = 0; i < 4; i++) s[i] = static_cast<char>(static_cast<uint32_t>(v) >> (8 * i));
    return s;
}

// A folder as put_string stores it.
std::string stored(const std::string &folder)
{
    // put_string needs a real file, so the bytes go through one. The process id in its name keeps
    // test programs running at the same time apart.
    const fs::path p = fs::temp_directory_path() / ("vrn6ws_str_" + std::to_string(getpid()));
    FILE *f = std::fopen(p.c_str(), "wb");
    put_string(folder.c_str(), f);
    std::fclose(f);
    const std::string s = readall(p);
    fs::remove(p);
    return s;
}

TEST_F(wshostile, damaged_oldworkshop_is_refused_whole_or_cut_to_its_records)
{
    // A record is two bytes and then the folder. The length 2 is given because the literal
    // contains a zero byte, which would otherwise end the string.
    const std::string rec = std::string("\1\0", 2) + stored("/w/1");
    // The file starts with the last index, not the count, so 1000000 announces 1000001 items and
    // the largest int announces 2147483648, more than an int holds. A file cut inside its second
    // record loses the good first one too, while an overlong folder is kept but shortened. The
    // same record twice gives two items.
    struct row {
        const char *name;
        std::string bytes;
        int count;
        size_t firstlen;
        // An empty text is found in any output, so rows without a message pass this check.
        const char *says = "";
    } rows[] = {
        {"last index 1,000,000", le32(1000000) + rec, 0, 0, "oldworkshop: 1000001 items cannot be"},
        {"last index -5", le32(-5) + rec, 0, 0, "oldworkshop: -4 items cannot be"},
        {"last index the largest there is", le32(INT32_MAX) + rec, 0, 0, "oldworkshop: 2147483648 items cannot be"},
        {"cut inside a folder", le32(1) + rec + std::string("\2\0", 2) + stored("/w/2").substr(0, 2), 0, 0},
        {"a folder of 3000 characters", le32(0) + std::string("\2\0", 2) + stored("/" + std::string(2999, 'f')), 1,
         wsitemfolderlen - 1},
        {"two good records", le32(1) + rec + rec, 2, 4},
        {"empty file", "", 0, 0},
    };
    // With steam off the list is read from oldworkshop, the file each row writes.
    settings.usesteam = 0;
    for (const row &r : rows) {
        writeall(oldfile(), r.bytes);
        testing::internal::CaptureStdout();
        // The call returns 1 for refused files too; only the item count and the log tell them
        // apart.
        EXPECT_EQ(findworkshopitems(), 1) << r.name;
        const std::string said = testing::internal::GetCapturedStdout();
        EXPECT_NE(said.find(r.says), std::string::npos) << r.name << ": " << said;
        EXPECT_EQ(workshopitemcount(), r.count) << r.name;
        if (r.count) {
            EXPECT_EQ(std::strlen(wsitempath(0)), r.firstlen) << r.name;
        }
        EXPECT_EQ(steamstarted, 0);
    }
}

TEST_F(wshostile, store_folders_that_are_relative_climb_out_or_are_missing_are_skipped)
{
    const fs::path good = store.dir / "inst" / "good";
    fs::create_directories(good);
    writeall(good / "g.map", "g");
    // The folder x must exist so that x/../good really leads to the good folder. The refusal then
    // comes from the ".." and not from a missing folder.
    fs::create_directories(store.dir / "inst" / "x");
    const std::string bad[] = {"inst/good", (store.dir / "inst" / "x" / ".." / "good").string(),
                               (store.dir / "inst" / "gone").string()};
    ASSERT_TRUE(store.start());
    uint64_t id = 1;
    for (auto &b : bad) {
        store.control({"subscribe", std::to_string(id)});
        // The id is raised only here, after both calls have used it, so the bad folders are items
        // 1 to 3.
        store.control({"install", std::to_string(id++), b});
    }
    store.control({"subscribe", "9"});
    store.control({"install", "9", good.string()});
    ASSERT_EQ(loadwsbridgeat(builddir().c_str()), 1);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    findworkshopitems();
    const std::string out = testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    // Stops the test if the count is wrong, before item 0 is asked for.
    ASSERT_EQ(workshopitemcount(), 1);
    EXPECT_EQ(wsitempath(0), good.string());
    for (auto &b : bad) EXPECT_NE(out.find("folder '" + b + "' is not a usable folder, skipped"), std::string::npos) << b;
}

TEST_F(wshostile, a_plugin_that_cannot_load_leaves_the_workshop_off)
{
    // Three ways to fail: a text file under the plug-in's name, a folder under that name, and a
    // true copy without the files that lie beside it in the build folder.
    const fs::path notlib = store.dir / "notlib", folder = store.dir / "folder", alone = store.dir / "alone";
    fs::create_directories(notlib);
    writeall(notlib / wsbridgefile, "this is no library\n");
    fs::create_directories(folder / wsbridgefile);
    fs::create_directories(alone);
    fs::copy_file(builddir() + "/" + wsbridgefile, alone / wsbridgefile);
    for (const fs::path &p : {notlib, folder, alone}) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(loadwsbridgeat(p.c_str()), -1) << p;
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("Failed to load wsbridge.so"), std::string::npos) << p;
    }
    EXPECT_EQ(steamstarted, 0);
}

// A store that answers the start and the update's setup properly and then
// only garbage.
TEST_F(wshostile, a_store_answering_garbage_fails_the_upload)
{
    fs::create_directories(store.sock.parent_path());
    const int lfd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", store.sock.c_str());
    ASSERT_EQ(bind(lfd, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
    // Listening starts before the plug-in is loaded, so its connection can wait in the queue even
    // if the thread has not reached accept yet.
    ASSERT_EQ(listen(lfd, 1), 0);
    std::thread fake([lfd] {
        const int fd = accept(lfd, nullptr, nullptr);
        std::string in;
        char buf[4096];
        ssize_t n;
        while ((n = recv(fd, buf, sizeof buf, 0)) > 0) {
            // A request may arrive in pieces or together with others, so the bytes are gathered
            // and taken out line by line.
            in.append(buf, n);
            size_t nl;
            while ((nl = in.find('\n')) != std::string::npos) {
                std::vector<std::string> f;
                storeline::split(in.substr(0, nl), f);
                in.erase(0, nl + 1);
                // The answer to everything not named below. A proper answer repeats the request's
                // first field, and this one does not.
                std::string ans = "\x01garbage\t\t%zz\n";
                if (f.size() > 1 && (f[1] == "start" || f[1] == "set")) ans = f[0] + "\tok\n";
                if (f.size() > 1 && (f[1] == "update" || f[1] == "submit")) ans = f[0] + "\tok\t5\n";
                // Without MSG_NOSIGNAL, a send after the plug-in has closed its end would kill the
                // whole test program with SIGPIPE.
                send(fd, ans.data(), ans.size(), MSG_NOSIGNAL);
            }
        }
        close(fd);
    });
    const fs::path m = mapfolder("g");
    // Id 9 makes this an update of an existing item. A creation would already fail, as the thread
    // has no proper answer for one.
    writeall(m / "vrn6ws_pfid", std::string("\x09\0\0\0\0\0\0\0", 8));
    testing::internal::CaptureStdout();
    // Kept in a variable and checked only after the join: an ASSERT that returned here would
    // destroy a running thread, which ends the program.
    const bool up = loadwsbridgeat(builddir().c_str()) == 1 && startsteam() == 1;
    const int r = publishitem(m.c_str(), "T", "D", 2);
    testing::internal::GetCapturedStdout();
    // Must come before the join. The thread reads until the connection closes, and unloading the
    // plug-in closes it.
    unloadwsbridge();
    fake.join();
    close(lfd);
    EXPECT_TRUE(up);
    EXPECT_EQ(r, -8);
    ASSERT_FALSE(hsaid.empty());
    EXPECT_EQ(hsaid.back(), "Update steam item failed -3");
}

TEST_F(wshostile, the_store_going_away_mid_upload_gives_minus_8)
{
    // The same two codes as with garbage answers: -8 from publishitem and -3 in the message. This
    // folder has no id file, so the item is created first and the store goes away after that.
    ASSERT_TRUE(store.start({"--drop", "upload"}));
    ASSERT_EQ(loadwsbridgeat(builddir().c_str()), 1);
    testing::internal::CaptureStdout();
    ASSERT_EQ(startsteam(), 1);
    const int r = publishitem(mapfolder("d").c_str(), "T", "D", 2);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(r, -8);
    ASSERT_FALSE(hsaid.empty());
    EXPECT_EQ(hsaid.back(), "Update steam item failed -3");
}

TEST_F(wshostile, short_and_long_pfid_files_and_a_folder_with_blanks_and_quotes)
{
    ASSERT_TRUE(store.start());
    ASSERT_EQ(loadwsbridgeat(builddir().c_str()), 1);
    testing::internal::CaptureStdout();
    ASSERT_EQ(startsteam(), 1);
    // 3 bytes hold no id: a new item, and the file then holds it.
    const fs::path a = mapfolder("it's a \"quoted\" map");
    writeall(a / "vrn6ws_pfid", "abc");
    EXPECT_EQ(publishitem(a.c_str(), "A", "", 1), 1);
    // The bytes are 0x1A13B8601 with the lowest first, which is 7000000001, the new item's id.
    EXPECT_EQ(readall(a / "vrn6ws_pfid"), std::string("\x01\x86\x3b\xa1\x01\0\0\0", 8));
    EXPECT_TRUE(fs::exists(store.root / "items" / "7000000001" / "content" / "m.map"));
    // The path comes back with its blanks and both kinds of quotes unchanged.
    EXPECT_EQ(store.meta(7000000001, "content"), a.string());
    // 9 bytes: the first 8 are the id.
    const fs::path b = mapfolder("b");
    // The same id with one byte more. Folder b therefore updates the item made from folder a:
    // there is still one item, now with the title B and a second update.
    writeall(b / "vrn6ws_pfid", std::string("\x01\x86\x3b\xa1\x01\0\0\0\x7f", 9));
    EXPECT_EQ(publishitem(b.c_str(), "B", "", 2), 1);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(store.itemcount(), 1);
    EXPECT_EQ(store.meta(7000000001, "title"), "B");
    EXPECT_EQ(store.meta(7000000001, "updates"), "2");
}

}  // namespace
