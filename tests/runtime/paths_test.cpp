/*
 * Tests the path helpers in two groups. The first works on text alone: splitting paths, comparing
 * and replacing extensions, refusing unsuitable names, and expanding "~" and %NAME% references,
 * mostly from tables of input and expected output. The second works on real files in a scratch
 * folder: counting, finding, deleting and creating them. Helpers that change a path in place are
 * given a writable copy together with its size, and several cases use a buffer that is too small
 * to show where the text is cut.
 */
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/fileops.h"
#include "runtime/paths.h"
#include "scratchdir.h"

namespace {

// Sets an environment variable for one test and puts the old value back.
struct envguard {
    std::string name;
    // Kept apart from the old value, because a variable that was set but empty must be restored as
    // empty and not removed.
    bool had;
    std::string old;
    envguard(const char *n, const char *value) : name(n)
    {
        const char *o = std::getenv(n);
        had = o != nullptr;
        // Copied before the change below, since the pointer from getenv may no longer be valid
        // after setenv or unsetenv.
        if (o) old = o;
        if (value)
            setenv(n, value, 1);
        else
            unsetenv(n);
    }
    ~envguard()
    {
        if (had)
            setenv(name.c_str(), old.c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

// One path and what each helper makes of it, in the order strippath, dirpart, dirpart_noslash,
// getext, stripext.
struct partcase {
    const char *path;
    const char *file, *dir, *dirnoslash, *ext, *stripped;
};

// In "a/b.c/d" the last point is in a folder name: getext still starts there and gives ".c/d",
// while stripext leaves the path alone. A bare file name has the folder "./" or ".", but "/x"
// without its slash gives an empty folder.
const partcase partcases[] = {
    {"save.trn", "save.trn", "./", ".", ".trn", "save"},
    {"maps/world.map", "world.map", "maps/", "maps", ".map", "maps/world"},
    {"a/b.c/d", "d", "a/b.c/", "a/b.c", ".c/d", "a/b.c/d"},
    {"mods\\x.dm", "x.dm", "mods\\", "mods", ".dm", "mods\\x"},
    {"/x", "x", "/", "", "", "/x"},
    {"a/b/", "", "a/b/", "a/b", "", "a/b/"},
    {"v.1/a.b.c", "a.b.c", "v.1/", "v.1", ".c", "v.1/a.b"},
};

TEST(Paths, Parts)
{
    for (const partcase &c : partcases) {
        char out[100];
        strippath(c.path, out, sizeof out);
        EXPECT_STREQ(out, c.file) << c.path;
        dirpart(c.path, out, sizeof out);
        EXPECT_STREQ(out, c.dir) << c.path;
        dirpart_noslash(c.path, out, sizeof out);
        EXPECT_STREQ(out, c.dirnoslash) << c.path;
        getext(c.path, out, sizeof out);
        EXPECT_STREQ(out, c.ext) << c.path;
        // stripext works in place, so it gets a copy and not the constant from the table.
        std::snprintf(out, sizeof out, "%s", c.path);
        stripext(out);
        EXPECT_STREQ(out, c.stripped) << c.path;
    }
    // Room for three characters and the terminator, so the folder "abcdef/" is cut to "abc".
    char small[4];
    dirpart("abcdef/x", small, sizeof small);
    EXPECT_STREQ(small, "abc");
    char p[] = "a/b/c";
    // The result is the index at which the path was cut, here the second slash at 3. With no
    // separator it is -1 and the text stays as it was.
    EXPECT_EQ(cutlastdir(p), 3);
    EXPECT_STREQ(p, "a/b");
    char q[] = "abc";
    EXPECT_EQ(cutlastdir(q), -1);
    EXPECT_STREQ(q, "abc");
}

struct extcase {
    const char *name, *pattern;
    int match, has;
};

// For extmatch "*" takes any name and "." a name without extension; hasext gives neither a special
// meaning. The extension begins at the last point, so "x.tar.gz" has ".gz" and does not match
// ".tar.gz".
const extcase extcases[] = {
    {"world.map", ".map", 1, 1},
    {"world.MAP", ".map", 0, 1},  // extmatch counts case, hasext does not
    {"world.map", "*", 1, 0},
    {"README", ".", 1, 0},
    {"README", ".map", 0, 0},
    {"a.map/b", ".map/b", 1, 1},  // the last '.' anywhere
    {"x.tar.gz", ".gz", 1, 1},
    {"x.tar.gz", ".tar.gz", 0, 0},
};

TEST(Paths, ExtensionRules)
{
    for (const extcase &c : extcases) {
        EXPECT_EQ(extmatch(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
        EXPECT_EQ(hasext(c.name, c.pattern), c.has) << c.name << " " << c.pattern;
    }
    // Blanks at the end of the path and of the new extension are both dropped; an empty extension
    // just removes the old one.
    char p[100] = "maps/world.tga  ";
    setext(p, sizeof p, ".rgb ");
    EXPECT_STREQ(p, "maps/world.rgb");
    setext(p, sizeof p, "");
    EXPECT_STREQ(p, "maps/world");
    // Twelve bytes hold 7 letters, 4 characters of the extension and the terminator, so the final
    // "g" is lost.
    char q[12] = "abcdefg";
    setext(q, sizeof q, ".long");
    EXPECT_STREQ(q, "abcdefg.lon");
}

struct relcase {
    const char *path;
    int rel;
};

// Two points in a row are refused wherever they stand, even in "a..b", which does not step up a
// folder. A leading "~", slash or backslash is refused too.
const relcase relcases[] = {
    {"maps/a.map", 1}, {"a", 1},         {"/etc/passwd", 0}, {"\\x", 0},
    {"~/x", 0},        {"../x", 0},      {"a/../b", 0},      {"a..b", 0},
};

TEST(Paths, RelativePathRefusals)
{
    for (const relcase &c : relcases) EXPECT_EQ(isrelpath(c.path), c.rel) << c.path;
    EXPECT_EQ(isrelpath(nullptr), 0);
}

// Stricter than isrelpath: separators, a leading point and control characters such as a newline
// are refused as well. Blanks and single points inside a name are fine.
TEST(Paths, SafeNames)
{
    const char *good[] = {"mygame", "Ulm v2", "a.b"};
    const char *bad[] = {"", "..", "../x", "a/b", "a\\b", ".hidden", "~x", "a..b", "bad\nname"};
    for (const char *n : good) EXPECT_EQ(issafename(n), 1) << n;
    for (const char *n : bad) EXPECT_EQ(issafename(n), 0) << n;
    EXPECT_EQ(issafename(nullptr), 0);
    EXPECT_EQ(issafename(std::string(256, 'a').c_str()), 0);
}

struct envcase {
    const char *in;
    const char *out;
    const char *printed;  // the warning line, or ""
};

TEST(Paths, ExpandEnvironmentReferences)
{
    envguard home("HOME", "/home/tester");
    envguard set("VRNTEST_DIR", "/srv/vrn/");
    envguard missing("VRNTEST_MISSING", nullptr);
    // Slashes at the end are removed after the expansion, but a doubled one inside stays, as in
    // "/srv/vrn//maps". An unknown variable becomes "." and prints a warning, so the path stays
    // relative instead of starting at the root.
    const envcase cases[] = {
        {"~", "/home/tester", ""},
        {"~/", "/home/tester", ""},
        {"~/.varnholde6", "/home/tester/.varnholde6", ""},
        {"%VRNTEST_DIR%/maps", "/srv/vrn//maps", ""},
        {"%VRNTEST_DIR%", "/srv/vrn", ""},
        {"%VRNTEST_MISSING%/maps", "./maps", "env var 'VRNTEST_MISSING' not found\n"},
        {"%VRNTEST_DIR/maps", "%VRNTEST_DIR/maps", ""},  // unterminated: untouched
        {"plain/folder///", "plain/folder", ""},
        {"/", "/", ""},
        {"~user", "~user", ""},
    };
    for (const envcase &c : cases) {
        char p[200];
        std::snprintf(p, sizeof p, "%s", c.in);
        testing::internal::CaptureStdout();
        expandenvpath(p, sizeof p);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.in;
        EXPECT_STREQ(p, c.out) << c.in;
    }
    // A reference cut by its buffer has no closing '%' within the room.
    char cut[10];
    // Copies the ten bytes "%VRNTEST_D" without a terminator. The call must stay within them and
    // end the text itself, which costs the last character.
    std::memcpy(cut, "%VRNTEST_DIR%", sizeof cut);
    expandenvpath(cut, sizeof cut);
    EXPECT_STREQ(cut, "%VRNTEST_");
}

// An empty HOME counts as unset: both fall back to the home the password
// database gives the user, never to the file-system root or a literal "~".
TEST(Paths, HomeFolderWithoutHome)
{
    const struct passwd *pw = getpwuid(getuid());
    ASSERT_NE(pw, nullptr);
    // Copied at once, because the record belongs to the C library and a later lookup may overwrite
    // it.
    const std::string dbhome = pw->pw_dir;
    ASSERT_EQ(dbhome[0], '/');
    const char *values[] = {"", nullptr};
    for (const char *v : values) {
        envguard home("HOME", v);
        char h[200];
        EXPECT_EQ(homefolder(h, sizeof h), 1) << (v ? "empty" : "unset");
        EXPECT_EQ(std::string(h), dbhome) << (v ? "empty" : "unset");
        char p[300] = "~/.varnholde6";
        expandenvpath(p, sizeof p);
        EXPECT_EQ(std::string(p), dbhome + "/.varnholde6") << (v ? "empty" : "unset");
    }
    envguard home("HOME", "/home/tester");
    char h[200];
    EXPECT_EQ(homefolder(h, sizeof h), 1);
    EXPECT_STREQ(h, "/home/tester");
}

TEST(Paths, CleanAndWindowsForms)
{
    // Leading "./" steps, line ends and a trailing separator are removed, but never so far that
    // nothing is left: "./" becomes "." and "/" stays.
    const std::pair<const char *, const char *> clean[] = {
        {"././a/", "a"}, {"./", "."}, {"a/b\r\n", "a/b"}, {"/", "/"}, {"x\\", "x"}, {"ab", "ab"},
    };
    for (const auto &[in, out] : clean) {
        char p[50];
        std::snprintf(p, sizeof p, "%s", in);
        cleanpath(p, sizeof p);
        EXPECT_STREQ(p, out) << in;
    }
    char tiny[] = "./";
    // The text with its terminator takes three bytes. Told of only two, cleanpath finds no end
    // within the room and leaves the text unchanged.
    cleanpath(tiny, 2);
    EXPECT_STREQ(tiny, "./");
    char w[] = "a/b/c//";
    winpath(w, sizeof w);
    EXPECT_STREQ(w, "a\\b\\c");
}

TEST(Paths, ListingsByExtension)
{
    scratchdir d;
    d.put("a.map", "x");
    d.put("b.map", "x");
    d.put("c.MAP", "x");
    d.put("game.trn", "x");
    d.put("game.2h", "x");
    d.put("other.trn", "x");
    d.put("README", "x");
    mkdir((d / "folder.map").c_str(), 0755);

    // Counts a.map, b.map and folder.map; c.MAP is left out because case matters.
    EXPECT_EQ(countfiles(d.path.c_str(), ".map"), 3);  // the folder counts too
    EXPECT_EQ(countfiles2(d.path.c_str(), ".map", ".trn"), 5);
    EXPECT_EQ(countfiles(d.path.c_str(), "."), 1);
    EXPECT_EQ(countentries(d.path.c_str()), 8);
    // -1 sets a folder that cannot be read apart from one without matches, which would give 0.
    EXPECT_EQ(countfiles((d / "none").c_str(), "*"), -1);

    EXPECT_EQ(fileexists_case("%s/c.MAP", d.path.c_str()), 1);
    EXPECT_EQ(fileexists_case("%s/c.map", d.path.c_str()), 0);
    EXPECT_EQ(fileexists_nocase("%s/C.map", d.path.c_str()), 1);
    EXPECT_EQ(fileexists_nocase("%s/none", d.path.c_str()), 0);
    EXPECT_EQ(direxists_case("%s/folder.map/", d.path.c_str()), 1);
    EXPECT_EQ(direxists_case("%s/FOLDER.map", d.path.c_str()), 0);

    // Prefix and extension must both fit: game.2h fails on the extension, other.trn on the prefix.
    EXPECT_EQ(deletefilesprefix(d.path.c_str(), "game", ".trn"), 1);
    EXPECT_FALSE(fileexists((d / "game.trn").c_str()));
    EXPECT_TRUE(fileexists((d / "other.trn").c_str()));
    // A folder is never deleted, even when its name carries the extension.
    EXPECT_EQ(deletefiles(d.path.c_str(), ".map"), 2);
    // The deletion above counted a.map and b.map; stat confirms that the folder of the same
    // extension is still there.
    struct stat st;
    EXPECT_EQ(stat((d / "folder.map").c_str(), &st), 0);
    EXPECT_EQ(deletefiles((d / "none").c_str(), "*"), -1);
}

TEST(Paths, FailedDeletionsAreNotCounted)
{
    scratchdir d;
    // A file whose full name does not fit the path room cannot be deleted
    // through it, whoever runs the test.
    std::string deep = d.path;
    while (deep.size() < 2420) deep += "/" + std::string(200, 'd');
    // Each step of the loop adds 201 characters until the folder's path has at least 2420; the
    // file name then adds another 105.
    ASSERT_GE(mkdirs(deep.c_str()), 0);
    std::string far = deep + "/" + std::string(100, 'f') + ".tmp";
    FILE *f = std::fopen(far.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fclose(f);
    EXPECT_EQ(deletefiles(deep.c_str(), ".tmp"), 0);
    EXPECT_TRUE(fileexists(far.c_str()));
    std::remove(far.c_str());

    if (geteuid() == 0) return;  // the owner of every file can delete anything
    mkdir((d / "locked").c_str(), 0755);
    d.put("locked/a.tmp", "x");
    d.put("locked/b.tmp", "x");
    // Removing a file needs write permission on its folder, not on the file. With 0555 both
    // deletions fail, and the count has to be 0.
    chmod((d / "locked").c_str(), 0555);
    EXPECT_EQ(deletefiles((d / "locked").c_str(), ".tmp"), 0);
    // Once the permission is back the same call removes both files, so nothing else had stopped
    // it. It also lets the scratch folder be emptied.
    chmod((d / "locked").c_str(), 0755);
    EXPECT_EQ(deletefiles((d / "locked").c_str(), ".tmp"), 2);
}

TEST(Paths, CreateNumbered)
{
    scratchdir d;
    char name[300];
    FILE *f = createnumbered(d.path.c_str(), "tmp_gm", "", name, sizeof name);
    ASSERT_TRUE(f);
    std::fclose(f);
    // Numbers start at 0, and an empty extension adds no point to the name.
    EXPECT_EQ(std::string(name), d / "tmp_gm0");
    d.put("shot1.tga", "taken");
    f = createnumbered(d.path.c_str(), "shot", "tga", name, sizeof name);
    ASSERT_TRUE(f);
    std::fclose(f);
    EXPECT_EQ(std::string(name), d / "shot0.tga");
    // Now shot0 and shot1 both exist, so the search goes on to 2. The file is opened for the
    // caller, who has to close it.
    f = createnumbered(d.path.c_str(), "shot", "tga", name, sizeof name);
    ASSERT_TRUE(f);
    std::fclose(f);
    EXPECT_EQ(std::string(name), d / "shot2.tga");  // an existing name is passed over
    EXPECT_EQ(scratchdir::get(d / "shot1.tga"), "taken");
    // An empty or null prefix and a missing folder all give a null result instead of a file.
    EXPECT_EQ(createnumbered(d.path.c_str(), "", "x", name, sizeof name), nullptr);
    EXPECT_EQ(createnumbered(d.path.c_str(), nullptr, "x", name, sizeof name), nullptr);
    EXPECT_EQ(createnumbered((d / "none").c_str(), "a", "x", name, sizeof name), nullptr);
}

TEST(Paths, DiskSpaceProbeLeavesNothing)
{
    scratchdir d;
    EXPECT_EQ(checkdiskspace(d.path.c_str(), 2500), 1);
    // Whatever the probe writes must be gone again when it returns, so the folder is as empty as
    // before.
    EXPECT_EQ(countentries(d.path.c_str()), 0);
    EXPECT_EQ(checkdiskspace((d / "none").c_str(), 10), 0);
}

}  // namespace
