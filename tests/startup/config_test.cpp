#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gui/areas/areas.h"
#include "mods/modlist.h"
#include "runtime/binio.h"
#include "runtime/fileops.h"
#include "runtime/log.h"
#include "startup/cmdline.h"
#include "startup/config.h"
#include "runtime/exit.h"
#include "runtime/folders.h"
#include "world/game/settings.h"
#include "tests/runtime/scratchdir.h"
#include "tests/runtime/synctrace.h"

namespace {

// A settings file as some version of the program wrote it: the numbers in
// file order, with the version's own fields only.
struct configimage {
    int version = 264;
    int fade = 1, soundmode = 1, musicvol = 255, fxvol = 200, animback = 1, fullscreen = 1;
    int fullxres = -2, fullyres = -2, reserved = 0, opacity = -1, detail = -1;
    std::string workshop = "/steamworkshop";
    int modcount = -1;  // -1: the number of pairs below
    std::vector<std::pair<std::string, std::string>> mods;
    int tail[17] = {1, 10, 1, 1, 1, 0, 60, 0, 0, 0, 0, 1, 0, 0, 1, 50, 0};  // lightfx .. clickclose
    int textsize = 100, rightmove = 0;
    int cutafter = -1;  // numbers written before the file ends; -1 whole
};

class Config : public testing::Test {
protected:
    scratchdir d;

    void SetUp() override
    {
        nocrashbox = 1;
        resetcmdline();
        resetprefs();
        std::snprintf(confpath, sizeof confpath, "%s", d.path.c_str());
        std::snprintf(modpath, sizeof modpath, "%s", (d / "mods").c_str());
        mkdirs(modpath);
    }
    void TearDown() override
    {
        resetcmdline();
        resetprefs();
    }

    std::string file() const { return d / "vrn6config"; }

    void addmodfile(const std::string &rel)
    {
        const std::string p = d / ("mods/" + rel);
        const size_t slash = p.rfind('/');
        mkdirs(p.substr(0, slash).c_str());
        d.put("mods/" + rel, "#modname\n");
    }

    void write(const configimage &c)
    {
        std::FILE *f = std::fopen(file().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        int numbers = 0;
        auto num = [&](int v) {
            if (c.cutafter >= 0 && numbers >= c.cutafter) return;
            wrint(v, f);
            numbers++;
        };
        auto cut = [&] { return c.cutafter >= 0 && numbers >= c.cutafter; };
        num(c.version);
        for (int v : {c.fade, c.soundmode, c.musicvol, c.fxvol, c.animback, c.fullscreen, c.fullxres, c.fullyres,
                      c.reserved, c.opacity, c.detail})
            num(v);
        if (c.version >= 264 && !cut()) put_string(c.workshop.c_str(), f);
        num(c.modcount >= 0 ? c.modcount : static_cast<int>(c.mods.size()));
        if (!cut()) {
            for (auto &[n, dir] : c.mods) {
                put_string(n.c_str(), f);
                put_string(dir.c_str(), f);
            }
        }
        for (int v : c.tail) num(v);
        if (c.version >= 261) num(c.textsize);
        if (c.version >= 262) num(c.rightmove);
        std::fclose(f);
    }
};

// Every stored value, the way the round trip compares them.
std::vector<int *> storednumbers()
{
    progsettings &s = settings;
    return {&s.fade,           &s.soundmode,       &s.musicvol,          &s.fxvol,         &s.animback,
            &s.fullscreen,     &s.fullxres,        &s.fullyres,          &prefs.reserved,  &s.opacity,
            &prefs.detaillevel, &s.lightfx,        &prefs.panelzoom,     &prefs.wheelzoom, &s.edgescroll,
            &prefs.tokenpaths, &prefs.tokenmoves,  &s.maxfps,            &s.autoorder,     &prefs.showtips,
            &prefs.leftscroll, &prefs.warnendturn, &s.tracers,           &s.multiturnmove, &s.multisample,
            &prefs.batwheelcam, &s.clickvol,       &prefs.clickclose,    &s.textsize,      &s.rightmove};
}

TEST_F(Config, EveryFieldSurvivesSaveAndLoad)
{
    // Values inside every field's range and unlike the built-in ones.
    const std::vector<int> values = {0, 3, 17, 33, 0, 2, 1920, 1080, 77, 85, 14, 0, 12, 0, 2,
                                     0, 1,  144, 1, 1, 1, 1,   0,    1,  8,  0,  9,  1, 150, 1};
    std::vector<int *> fields = storednumbers();
    ASSERT_EQ(fields.size(), values.size());
    for (size_t i = 0; i < fields.size(); i++) *fields[i] = values[i];
    std::snprintf(prefs.workshoppath, sizeof prefs.workshoppath, "%s", (d / "ws").c_str());
    addmodfile("alpha.vrnm");
    addmodfile("beta/beta.vrnm");
    addmodfile("gamma/gamma.vrnm");
    enablemod("alpha.vrnm", "./");
    enablemod("beta.vrnm", "beta/");
    enablemod("gamma.vrnm", "gamma/");
    saveconfig();

    resetcmdline();
    resetprefs();
    loadconfig();
    for (size_t i = 0; i < fields.size(); i++) EXPECT_EQ(*fields[i], values[i]) << "field " << i;
    EXPECT_STREQ(prefs.workshoppath, (d / "ws").c_str());
    ASSERT_EQ(hem, 2);
    EXPECT_STREQ(modname[1], "beta.vrnm");
    EXPECT_STREQ(moddir[1], "beta/");
    EXPECT_STREQ(moddir[2], "gamma/");
    EXPECT_FALSE(fileexists((d / "vrn6config.new").c_str()));
}

TEST_F(Config, FixedOffsetsAndModCount)
{
    struct row { int mods; };
    for (row r : {row{0}, row{3}}) {
        resetcmdline();
        for (int i = 0; i < r.mods; i++) {
            const std::string n = "m" + std::to_string(i) + ".vrnm";
            enablemod(n.c_str(), "./");
        }
        settings.fullxres = 1600;
        prefs.detaillevel = 12;
        saveconfig();
        std::FILE *f = std::fopen(file().c_str(), "rb");
        ASSERT_NE(f, nullptr);
        const int want[12] = {264, 1, 1, 255, 200, 1, 1, 1600, -2, 0, -1, 12};
        for (int i = 0; i < 12; i++) EXPECT_EQ(rdint(f), want[i]) << "offset " << 4 * i;
        char ws[workshoppathlen];
        get_string(ws, f);
        EXPECT_STREQ(ws, "/steamworkshop");
        EXPECT_EQ(rdint(f), r.mods);
        for (int i = 0; i < r.mods; i++) {
            char n[100], dir[100];
            get_string(n, f);
            get_string(dir, f);
            EXPECT_EQ(std::string(n), "m" + std::to_string(i) + ".vrnm");
            EXPECT_STREQ(dir, "./");
        }
        EXPECT_EQ(rdint(f), 1);  // light effects follow the list
        std::fclose(f);
    }
}

TEST_F(Config, VersionGates)
{
    struct row {
        int version;
        bool kept;       // file still there afterwards
        bool read;       // its values used
        int textsize, rightmove;
        const char *workshop;
    };
    const row rows[] = {
        {259, false, false, 100, 0, "/steamworkshop"},
        {0, false, false, 100, 0, "/steamworkshop"},
        {260, true, true, 100, 0, "/steamworkshop"},
        {261, true, true, 150, 0, "/steamworkshop"},
        {262, true, true, 150, 1, "/steamworkshop"},
        {263, true, true, 150, 1, "/steamworkshop"},
        {264, true, true, 150, 1, "/mine"},
        {265, true, false, 100, 0, "/steamworkshop"},  // a newer program's file is left alone
    };
    for (const row &r : rows) {
        resetcmdline();
        resetprefs();
        configimage c;
        c.version = r.version;
        c.musicvol = 99;
        c.textsize = 150;
        c.rightmove = 1;
        c.workshop = "/mine";
        write(c);
        loadconfig();
        EXPECT_EQ(fileexists(file().c_str()) != 0, r.kept) << r.version;
        EXPECT_EQ(settings.musicvol, r.read ? 99 : 255) << r.version;
        EXPECT_EQ(settings.textsize, r.textsize) << r.version;
        EXPECT_EQ(settings.rightmove, r.rightmove) << r.version;
        EXPECT_STREQ(prefs.workshoppath, r.workshop) << r.version;
    }
}

TEST_F(Config, StoredValuesAreClamped)
{
    struct row {
        int fx, fy, textsize, sound, musicvol, multisample;
        int wfx, wfy, wtextsize, wsound, wmusicvol, wmultisample;
    };
    const row rows[] = {
        {320, 200, 30, 0, 255, 0, 640, 400, 50, 1, 255, 0},
        {-2, -2, 500, 2, 300, 4, -2, -2, 200, 2, 255, 4},
        {-2, 600, 100, 1, -5, 99, 640, 600, 100, 1, 0, 16},
        {1920, -2, 200, 5, 10, -1, 1920, 400, 200, 5, 10, 0},
    };
    for (const row &r : rows) {
        resetcmdline();
        configimage c;
        c.fullxres = r.fx;
        c.fullyres = r.fy;
        c.textsize = r.textsize;
        c.soundmode = r.sound;
        c.musicvol = r.musicvol;
        c.tail[13] = r.multisample;
        write(c);
        loadconfig();
        EXPECT_EQ(settings.fullxres, r.wfx);
        EXPECT_EQ(settings.fullyres, r.wfy);
        EXPECT_EQ(settings.textsize, r.wtextsize);
        EXPECT_EQ(settings.soundmode, r.wsound);
        EXPECT_EQ(settings.musicvol, r.wmusicvol);
        EXPECT_EQ(settings.multisample, r.wmultisample);
    }
}

TEST_F(Config, OverlongTextsAreCutToTheirFields)
{
    configimage c;
    c.workshop = std::string(5000, 'w');
    const std::string longname = std::string(300, 'n');
    addmodfile(longname.substr(0, 99));
    c.mods = {{longname, ""}, {"after.vrnm", ""}};
    addmodfile("after.vrnm");
    c.tail[6] = 75;  // frame limit, behind the list
    write(c);
    loadconfig();
    EXPECT_EQ(std::strlen(prefs.workshoppath), 2499u);
    ASSERT_EQ(hem, 1);
    EXPECT_EQ(std::string(modname[0]), longname.substr(0, 99));
    EXPECT_STREQ(modname[1], "after.vrnm");
    EXPECT_EQ(settings.maxfps, 75);
}

TEST_F(Config, ModListEndsAtFiveHundred)
{
    struct row { int count; int pairs; int wanthem; };
    const row rows[] = {
        {501, 501, 499},        // one too many: the list is full, the rest unread
        {600, 600, 499},
        {2147483647, 3, 2},     // a count no file could hold ends with the file
        {-7, 0, -1},
    };
    for (const row &r : rows) {
        resetcmdline();
        resetprefs();
        configimage c;
        c.modcount = r.count;
        // Distinct pairs: the same mod file in a folder of its own each.
        for (int i = 0; i < r.pairs; i++) {
            c.mods.push_back({"m.vrnm", "d" + std::to_string(i) + "/"});
            addmodfile("d" + std::to_string(i) + "/m.vrnm");
        }
        c.tail[6] = 75;
        write(c);
        loadconfig();
        EXPECT_EQ(hem, r.wanthem) << r.count;
        // A damaged list leaves the fields behind it at their built-in values.
        EXPECT_EQ(settings.maxfps, r.count > 500 ? 60 : 75) << r.count;
    }
}

TEST_F(Config, ClickingOutsideTheWindowClosesItWhenTheFileSaysSo)
{
    for (const int on : {1, 0}) {
        configimage c;
        c.tail[16] = on;
        write(c);
        clickoutclose = 1 - on;
        loadconfig();
        EXPECT_EQ(prefs.clickclose, on);
        EXPECT_EQ(clickoutclose, on) << "the gui step follows the file";
    }
    clickoutclose = 0;
}

TEST_F(Config, CutFileKeepsBuiltInValues)
{
    configimage c;
    c.musicvol = 12;
    c.cutafter = 9;  // ends after the fullscreen height
    c.tail[6] = 75;
    write(c);
    loadconfig();
    EXPECT_EQ(settings.musicvol, 12);
    EXPECT_EQ(prefs.detaillevel, -1);
    EXPECT_EQ(settings.maxfps, 60);
    EXPECT_EQ(settings.clickvol, 50);
    EXPECT_STREQ(prefs.workshoppath, "/steamworkshop");
}

TEST_F(Config, MissingModsAreDroppedAndNomodsEmptiesTheList)
{
    addmodfile("here.vrnm");
    configimage c;
    c.mods = {{"gone.vrnm", "./"}, {"here.vrnm", "./"}, {"../../etc/passwd", "./"}, {"here.vrnm", "../"}};
    write(c);

    loadconfig();
    ASSERT_EQ(hem, 0);
    EXPECT_STREQ(modname[0], "here.vrnm");

    // --nomods after the file empties what it enabled.
    char prog[] = "vrn6", nomods[] = "--nomods";
    char *argv[] = {prog, nomods};
    feedcommandline(2, argv);
    EXPECT_EQ(hem, -1);

    // -M names the mods of this run instead of the file's.
    resetcmdline();
    addmodfile("other.vrnm");
    loadconfig();
    ASSERT_EQ(hem, 0);
    char m[] = "-M", other[] = "other.vrnm";
    char *argv2[] = {prog, m, other};
    feedcommandline(3, argv2);
    ASSERT_EQ(hem, 0);
    EXPECT_STREQ(modname[0], "other.vrnm");
}

// Mods that no game could read are left out where the file is read, each
// with its reason in the log: a folder below a mod's own folder (the mod
// list never holds one) and an empty mod file.
TEST_F(Config, UnreadableModsAreLeftOutWithTheReason)
{
    addmodfile("deep/er/nested.vrnm");
    addmodfile("fine/fine.vrnm");
    mkdirs((d / "mods/hollow").c_str());
    d.put("mods/hollow/empty.vrnm", "");
    configimage c;
    c.mods = {{"nested.vrnm", "deep/er/"}, {"empty.vrnm", "hollow/"}, {"fine.vrnm", "fine/"}, {"fine.vrnm", "./fine/"}};
    write(c);
    debuglevel = 1;
    logtofile = 0;
    testing::internal::CaptureStdout();
    loadconfig();
    const std::string out = testing::internal::GetCapturedStdout();
    debuglevel = 0;
    ASSERT_EQ(hem, 0);
    EXPECT_STREQ(modname[0], "fine.vrnm");
    EXPECT_STREQ(moddir[0], "fine/");
    EXPECT_NE(out.find("Mod nested.vrnm in 'deep/er/' not enabled: a mod lies in a folder of its own directly in the "
                       "mods folder, not deeper\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Mod empty.vrnm in 'hollow/' not enabled: the mod file is empty\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Mod fine.vrnm in './fine/' not enabled: a mod lies"), std::string::npos) << out;
}

// The settings file is synced under its temporary name, renamed over the
// old one, and then its folder is synced: a power loss leaves the old file
// or the new one, never the rename undone.
TEST_F(Config, TheFileIsSyncedAndThenItsFolder)
{
    char buf[PATH_MAX];
    ASSERT_NE(realpath(d.path.c_str(), buf), nullptr);
    const std::string dir = buf, path = dir + "/vrn6config";
    synctrace::start();
    saveconfig();
    const std::vector<std::string> trace = synctrace::stop();
    std::vector<std::string> want = {"fsync " + path + ".new", "rename " + path, "fsync " + dir};
    std::vector<std::string> got;
    for (const std::string &e : trace)
        if (e.find(dir) != std::string::npos) got.push_back(e);
    EXPECT_EQ(got, want);
}

TEST_F(Config, NoFileKeepsBuiltInValues)
{
    loadconfig();
    EXPECT_EQ(settings.soundmode, 1);
    EXPECT_EQ(settings.fullxres, -2);
    EXPECT_EQ(prefs.detaillevel, -1);
    EXPECT_EQ(prefs.panelzoom, 10);
    EXPECT_EQ(hem, -1);
}

TEST_F(Config, SaveStopsWhenTheFileCannotBeMade)
{
    std::snprintf(confpath, sizeof confpath, "%s", (d / "no/such/folder").c_str());
    EXPECT_EXIT(saveconfig(), testing::ExitedWithCode(1), "cannot create config file");
}

// Only a plain file is read. Anything else under that name belongs to the
// user: a pipe must not hang the start (it waits for a writer that never
// comes), and a folder is neither read nor deleted; each gets a log line.
TEST_F(Config, OnlyAPlainFileIsRead)
{
    struct row {
        const char *what;
        void (*make)(const char *path);
    };
    const row rows[] = {
        {"pipe", [](const char *p) { ASSERT_EQ(mkfifo(p, 0600), 0); }},
        {"empty folder", [](const char *p) { ASSERT_EQ(mkdir(p, 0700), 0); }},
    };
    for (const row &r : rows) {
        r.make(file().c_str());
        EXPECT_EXIT(
            {
                // Before the fix the pipe hung here: the alarm ends it.
                alarm(10);
                debuglevel = 1;
                logtofile = 0;
                testing::internal::CaptureStdout();
                loadconfig();
                const std::string out = testing::internal::GetCapturedStdout();
                std::_Exit(out.find("is not a plain file; left alone") != std::string::npos ? 0 : 2);
            },
            testing::ExitedWithCode(0), "")
            << r.what;
        struct stat st;
        EXPECT_EQ(lstat(file().c_str(), &st), 0) << r.what << " was removed";
        EXPECT_EQ(settings.musicvol, 255) << r.what;
        std::remove(file().c_str());
    }
}

}  // namespace
