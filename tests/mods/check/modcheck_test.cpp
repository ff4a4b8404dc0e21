// The checks of a mod: the files it names, and a folder about to be
// published, with the hostile names and folders a downloaded mod may carry.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "media/image/imgfile.h"
#include "mods/check/datafiles.h"
#include "mods/check/modcheck.h"
#include "runtime/fileops.h"
#include "runtime/folders.h"
#include "tests/runtime/scratchdir.h"

namespace modchecktest {

// Builds a mod folder named fine with good and bad data files, and points the global modpath at
// its parent while it lives. The old path is saved first and copied back by the destructor, so a
// test that stops early restores it too.
struct modfolder {
    scratchdir d;
    char keptmods[sizeof modpath];
    modfolder()
    {
        std::memcpy(keptmods, modpath, sizeof keptmods);
        std::snprintf(modpath, sizeof modpath, "%s", (d / "mods").c_str());
        mkdirs((d / "mods/fine").c_str());
        mkdirs((d / "mods/fine/gfx").c_str());
        const uint8_t px[4 * 4 * 4] = {};
        savetga32(px, 4, 4, (d / "mods/fine/gfx/unit.tga").c_str(), 0);
        // A copy of a valid picture under a capitalised name, so a row that asks for it in lower
        // case can fail on the case alone.
        d.put("mods/fine/gfx/Upper.tga", scratchdir::get(d / "mods/fine/gfx/unit.tga"));
        // The extension is right but the content is not, so these two files fail only when their
        // content is looked at.
        d.put("mods/fine/bad.tga", "this is no picture");
        d.put("mods/fine/bad.png", "nor is this");
        // This is no real sound data, yet the row naming it gets no problem: the content of a
        // sample is not checked.
        d.put("mods/fine/roar.wav", "sound");
    }
    ~modfolder() { std::memcpy(modpath, keptmods, sizeof modpath); }
    std::string mod(const std::string &name, const std::string &text) const { return d.put("mods/fine/" + name, text); }
};

// One mod per row naming one data file; the line it gets.
TEST(ModCheck, EachDataFileGetsTheFirstRuleItBreaks)
{
    modfolder f;
    struct row {
        const char *cmd;
        const char *line;  // nullptr: no problem
    };
    // The path with .. leads to a valid picture and is refused for its form alone. Paths starting
    // with ~ or a %NAME% variable count as absolute. A name that differs just in case gets its own
    // message, whether the file on disk has the capital or the request does.
    const row rows[] = {
        {"#spr1 \"gfx/unit.tga\"", nullptr},
        {"#sample \"roar.wav\"", nullptr},
        {"#spr1 \"../fine/gfx/unit.tga\"", "File paths containing .. are not allowed '../fine/gfx/unit.tga'"},
        {"#spr2 \"/etc/passwd\"", "Absolute paths (starting with /) are not allowed '/etc/passwd'"},
        {"#flag \"~/x.tga\"", "Absolute paths (starting with /) are not allowed '~/x.tga'"},
        {"#icon \"%APPDATA%/x.tga\"", "Absolute paths (starting with /) are not allowed '%APPDATA%/x.tga'"},
        {"#spr \"gfx/missing.tga\"", "File 'gfx/missing.tga' not found"},
        {"#xspr1 \"gfx/UNIT.tga\"", "File 'gfx/UNIT.tga' has wrong lower/upper case"},
        {"#xspr2 \"gfx/upper.tga\"", "File 'gfx/upper.tga' has wrong lower/upper case"},
        {"#unmountedspr1 \"bad.tga\"", "File 'bad.tga' is not a supported type of TGA pic"},
        {"#unmountedspr2 \"bad.png\"", "File 'bad.png' is not a supported type of PNG pic"},
        {"#spr1 \"  \"", "Empty string as image/sample file"},
    };
    // One record serves the whole table, so modproblems must start it afresh on each call: line[0]
    // has to belong to the current row.
    static modcheckrec rec;
    for (const row &r : rows) {
        SCOPED_TRACE(r.cmd);
        const std::string path = f.mod("m.zqm", std::string("#modname \"M\"\n#newmonster\n") + r.cmd + "\n#end\n");
        const int n = modproblems(path.c_str(), &rec);
        if (!r.line) {
            EXPECT_EQ(n, 0) << (rec.lines ? rec.line[0] : "");
            continue;
        }
        ASSERT_EQ(n, 1);
        EXPECT_STREQ(rec.line[0], r.line);
    }
}

TEST(ModCheck, AModWithoutDataFilesIsClean)
{
    modfolder f;
    static modcheckrec rec;
    const std::string path = f.mod("plain.zqm", "#modname \"Plain\"\n#selectmonster 5\n#hp 10\n#end\n");
    EXPECT_EQ(modproblems(path.c_str(), &rec), 0);
    EXPECT_EQ(rec.lines, 0);
    // A mod that cannot be loaded counts as one problem. The path in its message changes with the
    // scratch folder, so only the start is compared.
    EXPECT_EQ(modproblems((f.d / "mods/fine/none.zqm").c_str(), &rec), 1);
    EXPECT_EQ(std::string(rec.line[0]).rfind("Failed to load mod '", 0), 0u);
}

TEST(ModCheck, AFolderNamedLikeAModFileIsAProblem)
{
    modfolder f;
    // The mod file itself is fine; the problem lies in the name of the folder holding it.
    mkdirs((f.d / "mods/odd.zqm").c_str());
    static modcheckrec rec;
    const std::string path = f.d.put("mods/odd.zqm/odd.zqm", "#modname \"Odd\"\n");
    EXPECT_EQ(modproblems(path.c_str(), &rec), 1);
    EXPECT_STREQ(rec.line[0], "Folder name must not contain .zqm");
}

// A mod of 10 000 data files: the list keeps 5000, the check counts them
// all but keeps a bounded number of lines.
TEST(ModCheck, TenThousandDataFilesAreBounded)
{
    modfolder f;
    std::string text = "#modname \"Many\"\n";
    // The names all differ and none of the files exists, so each one kept in the list is a problem
    // of its own.
    for (int i = 0; i < 10000; i++) text += "#spr1 \"gfx/n" + std::to_string(i) + ".tga\"\n";
    const std::string path = f.mod("many.zqm", text);
    ASSERT_EQ(bmpl(path.c_str()), 1);
    // ndatafiles is the index of the last entry, 4999 here, and not the number of entries.
    EXPECT_EQ(ndatafiles + 1, MAXDATAFILES);
    EXPECT_STREQ(datafiles[4999], "gfx/n4999.tga");
    static modcheckrec rec;
    // The return value counts all problems found, while rec.lines stops at the number of lines the
    // record can hold.
    EXPECT_EQ(modproblems(path.c_str(), &rec), MAXDATAFILES);
    EXPECT_EQ(rec.lines, MODCHECKLINES);
}

// The folder checks before publishing, in the order they are made.
TEST(ModUpload, FoldersAreRefusedWithTheirMessage)
{
    scratchdir d;
    char keptmods[sizeof modpath];
    std::memcpy(keptmods, modpath, sizeof keptmods);
    std::snprintf(modpath, sizeof modpath, "%s", (d / "mods").c_str());
    struct row {
        const char *folder;
        std::vector<std::pair<const char *, const char *>> files;
        int want;
        const char *msg;
        int vis;
    };
    // The rows show the order of the checks. The folder prog has both required files and is
    // refused for run.BAT, whose capitals do not hide it. Mods and x also lack vrn6ws.txt, but the
    // name is reported first. The last row passes with an equals sign and a capital in its
    // Visibility tag.
    const row rows[] = {
        {"empty", {}, UP_NOFILES, "No files in mod's directory", -1},
        {"prog", {{"a.zqm", "x"}, {"run.BAT", "x"}, {"vrn6ws.txt", "Visibility \"public\""}, {"banner.png", "x"}},
         UP_PROGRAMS, "Executable files not permitted (1)", -1},
        {"Mods", {{"a.zqm", "x"}}, UP_REFUSED, "Bad folder name (Mods)", -1},
        {"x", {{"a.zqm", "x"}}, UP_REFUSED, "Bad folder name (x)", -1},
        {".dot", {{"a.zqm", "x"}}, UP_REFUSED, "Folder name starting with illegal character (.dot)", -1},
        {"nows", {{"a.zqm", "x"}, {"banner.png", "x"}}, UP_REFUSED, "vrn6ws.txt missing", -1},
        {"nobanner", {{"a.zqm", "x"}, {"vrn6ws.txt", "Visibility \"public\""}}, UP_REFUSED, "banner.png missing", -1},
        {"novis", {{"a.zqm", "x"}, {"banner.png", "x"}, {"vrn6ws.txt", "Title \"Mine\"\n"}}, UP_REFUSED,
         "Bad Visibility tag", -1},
        {"oddvis", {{"a.zqm", "x"}, {"banner.png", "x"}, {"vrn6ws.txt", "Visibility \"everyone\"\n"}}, UP_REFUSED,
         "Bad Visibility tag", -1},
        {"good", {{"a.zqm", "x"}, {"banner.png", "x"}, {"vrn6ws.txt", "Visibility=\"Friends\"\n"}}, UP_READY, "", 1},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.folder);
        mkdirs((d / ("mods/" + std::string(r.folder))).c_str());
        for (const auto &fl : r.files) d.put("mods/" + std::string(r.folder) + "/" + fl.first, fl.second);
        // No row expects -9, so the comparison below proves that the check sets vis even when it
        // refuses a folder.
        int vis = -9;
        char msg[400];
        EXPECT_EQ(uploadcheck(r.folder, &vis, msg, sizeof msg), r.want);
        EXPECT_STREQ(msg, r.msg);
        EXPECT_EQ(vis, r.vis);
    }
    int vis = 0;
    char msg[400];
    EXPECT_EQ(uploadcheck("../mods", &vis, msg, sizeof msg), UP_NOFILES) << "never listed outside the mods folder";
    // The test uses EXPECT throughout, which carries on after a failure, so this restore is
    // reached.
    std::memcpy(modpath, keptmods, sizeof modpath);
}

TEST(ModUpload, TooManyFilesAreRefused)
{
    scratchdir d;
    mkdirs((d / "big").c_str());
    for (int i = 0; i < 4999; i++) d.put("big/f" + std::to_string(i), "");
    int vis = 0;
    char msg[400];
    // This call takes the folder's path directly, so modpath can stay as it is. The folder lacks
    // vrn6ws.txt and banner.png too, but the number of files is reported first.
    EXPECT_EQ(uploadcheckat((d / "big").c_str(), "big", &vis, msg, sizeof msg), UP_TOOMANY);
    EXPECT_STREQ(msg, "Too many files in mod's directory (4999)");
}

}  // namespace modchecktest
