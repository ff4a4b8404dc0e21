/*
 * Exercises the file functions of runtime/fileops.h against real files: copying, moving, making
 * folders, whole-file and small-value input and output, line reading, searching, replacing and
 * appending. Tests work in a scratchdir, and the table-driven ones make a fresh one for each row,
 * so no row sees files left by another. A call is judged twice, by its return code and by what
 * then lies on disk, since several codes stand for more than one outcome. Calls that end the
 * program on failure run in child processes through EXPECT_EXIT. The last tests put links, FIFOs
 * and folders where a regular file is expected.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/fileops.h"
#include "runtime/exit.h"
#include "scratchdir.h"

namespace {

// stat follows links, so a link to a folder counts as a folder here; a missing path gives false.
bool isdir(const std::string &p)
{
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The letters run a to z and start over, so a byte's value depends on its position. A lost or
// doubled block of 10000 bytes would show, because 10000 % 26 is 16 and the letters after it would
// be shifted by 16. A shorter pattern is also a prefix of a longer one, which LoadTexts uses when
// it compares a cut text with pattern(999).
std::string pattern(size_t n)
{
    std::string s;
    for (size_t i = 0; i < n; i++) s += static_cast<char>('a' + i % 26);
    return s;
}

struct copycase {
    const char *name;
    // With blocks of 10000 bytes, 123457 makes twelve full blocks and a last one of 3457.
    size_t size;
};

// Empty, exactly one copy block, and several blocks with a remainder.
const copycase copycases[] = {{"empty", 0}, {"oneblock", 10000}, {"large", 123457}};

TEST(FileOps, CopyKeepsEveryByte)
{
    for (const copycase &c : copycases) {
        scratchdir d;
        std::string body = pattern(c.size);
        std::string src = d.put("src", body);
        EXPECT_EQ(copyfile(src.c_str(), (d / "dst").c_str()), static_cast<int64_t>(c.size)) << c.name;
        EXPECT_TRUE(fileexists((d / "dst").c_str())) << c.name;
        EXPECT_EQ(scratchdir::get(d / "dst"), body) << c.name;
    }
}

TEST(FileOps, CopyRefusals)
{
    scratchdir d;
    std::string src = d.put("src", "keep me");
    // The two codes tell the sides apart: -1 when the source cannot be opened, -2 when the target
    // is refused, here because its folder does not exist.
    EXPECT_EQ(copyfile((d / "none").c_str(), (d / "dst").c_str()), -1);
    EXPECT_EQ(copyfile(src.c_str(), (d / "nofolder/dst").c_str()), -2);
    // Copying a file onto itself must not truncate it.
    EXPECT_EQ(copyfile(src.c_str(), (d.path + "/./src").c_str()), -2);
    // Checked after the refused copies, because a copy that opened its target for writing first
    // would have emptied the source and still could return -2.
    EXPECT_EQ(scratchdir::get(src), "keep me");
}

struct movecase {
    const char *name;
    size_t size;
    // 1 when the file was moved, 0 when it was not.
    int result;
    bool sourcestays;
};

const movecase movecases[] = {
    {"empty source stays and leaves an empty target", 0, 0, true},
    {"moved", 5, 1, false},
    {"large moved", 30001, 1, false},
};

TEST(FileOps, Move)
{
    for (const movecase &c : movecases) {
        scratchdir d;
        std::string body = pattern(c.size);
        std::string src = d.put("src", body);
        EXPECT_EQ(movefile(src.c_str(), (d / "dst").c_str()), c.result) << c.name;
        // fileexists returns an int, so the expected bool is turned into 1 or 0 to match it.
        EXPECT_EQ(fileexists(src.c_str()), c.sourcestays ? 1 : 0) << c.name;
        EXPECT_EQ(scratchdir::get(d / "dst"), body) << c.name;
    }
    scratchdir d;
    // A missing source gives the same 0 as an empty one; a caller that must tell them apart has to
    // ask fileexists.
    EXPECT_EQ(movefile((d / "none").c_str(), (d / "dst").c_str()), 0);
}

TEST(FileOps, MakeFolders)
{
    scratchdir d;
    mkdir((d / "a").c_str(), 0755);
    // 0 means the folder was there already, 1 that something was made, -1 that the path cannot be
    // made, as below where a plain file stands in the middle of it.
    EXPECT_EQ(mkdirs((d / "a").c_str()), 0);
    EXPECT_EQ(mkdirs((d / "a/b/c").c_str()), 1);
    EXPECT_TRUE(isdir(d / "a/b") && isdir(d / "a/b/c"));
    // Three missing levels are made in one call, and the closing slash does no harm.
    EXPECT_EQ(mkdirsf("%s/x/y/z/", d.path.c_str()), 1);
    EXPECT_TRUE(isdir(d / "x/y/z"));
    d.put("file", "x");
    EXPECT_EQ(mkdirs((d / "file/sub").c_str()), -1);

    // Only the part before the last slash becomes folders; save.trn itself is not made. With no
    // folder part, or with just "./", there is nothing to make and the result is 0.
    EXPECT_EQ(mkfiledir("%s/m/n/save.trn", d.path.c_str()), 1);
    EXPECT_TRUE(isdir(d / "m/n"));
    EXPECT_EQ(mkfiledir("%s", "save.trn"), 0);
    EXPECT_EQ(mkfiledir("./%s", "save.trn"), 0);
}

TEST(FileOps, WholeFilesAndAppends)
{
    scratchdir d;
    EXPECT_EQ(savefilestr((d / "empty").c_str(), ""), 0);
    EXPECT_TRUE(fileexists((d / "empty").c_str()));
    EXPECT_EQ(filesize((d / "empty").c_str()), 0);
    // The try forms return the number of bytes written, or -1 on failure, where savefile ends the
    // program (see NeededFilesEndTheProgram).
    EXPECT_EQ(trysavefilestr((d / "t").c_str(), "hello"), 5);
    EXPECT_EQ(trysavefile((d / "nofolder/t").c_str(), "x", 1), -1);

    // Appending an empty string does not even create the file.
    appendfilestr((d / "missing").c_str(), "");
    EXPECT_FALSE(fileexists((d / "missing").c_str()));
    appendfilestr((d / "log").c_str(), "one ");
    appendfilestr((d / "log").c_str(), "two");
    EXPECT_EQ(scratchdir::get(d / "log"), "one two");
    EXPECT_EQ(filesizef("%s/%s", d.path.c_str(), "log"), 7);
    // A missing file has size 0 just like the empty one above, so size alone does not prove that a
    // file exists.
    EXPECT_EQ(filesize((d / "none").c_str()), 0);
    EXPECT_EQ(filetime((d / "none").c_str()), 0);
    EXPECT_GT(filetime((d / "log").c_str()), 0);
}

TEST(FileOps, SmallValueFilesRoundTrip)
{
    scratchdir d;
    // The fifth value has eight different bytes, so a swapped or dropped byte changes it; the
    // negative values and the limits check that the sign survives.
    const int64_t values[] = {0, 1, -1, -2, 0x0102030405060708LL, INT64_MIN, INT64_MAX};
    for (int64_t v : values) {
        putsmallfile((d / "v8").c_str(), v);
        EXPECT_EQ(filesize((d / "v8").c_str()), 8);
        EXPECT_EQ(getsmallfile((d / "v8").c_str()), v);
    }
    const int32_t values4[] = {0, -2, 123456789, INT32_MIN, INT32_MAX};
    for (int32_t v : values4) {
        putsmallfile4((d / "v4").c_str(), v);
        EXPECT_EQ(filesize((d / "v4").c_str()), 4);
        EXPECT_EQ(getsmallfile4((d / "v4").c_str()), v);
    }
    // Lowest byte first.
    putsmallfile((d / "v8").c_str(), 0x0102030405060708LL);
    EXPECT_EQ(scratchdir::get(d / "v8"), std::string("\x08\x07\x06\x05\x04\x03\x02\x01", 8));
    putsmallfile4((d / "v4").c_str(), -2);
    EXPECT_EQ(scratchdir::get(d / "v4"), std::string("\xFE\xFF\xFF\xFF", 4));
    // Too short for the value: 0.
    EXPECT_EQ(getsmallfile(d.put("short8", "12345").c_str()), 0);
    // Three bytes of the four needed: the result is 0, not a number built from the part that was
    // read.
    EXPECT_EQ(getsmallfile4(d.put("short4", "123").c_str()), 0);
}

TEST(FileOps, LoadTexts)
{
    scratchdir d;
    // loadsmalltext is given no size, so the caller's buffer must hold 1000 bytes: up to 999 of
    // text and the closing zero.
    char buf[1000];
    loadsmalltext(d.put("long", pattern(5000)).c_str(), buf);
    EXPECT_EQ(std::string(buf), pattern(999));
    loadsmalltext(d.put("crlf", "abc\r\n").c_str(), buf);
    EXPECT_STREQ(buf, "abc");
    char small[4] = "zzz";
    loadtext(d.put("t", "abcdef").c_str(), small, 4);
    EXPECT_STREQ(small, "abc");
    // A size of 0 leaves no room even for the closing zero, so the buffer must keep what the call
    // before put there.
    loadtext((d / "t").c_str(), small, 0);
    EXPECT_STREQ(small, "abc");
    unsigned char head[4];
    // loadfilebuf fills all four bytes with file data and adds no closing zero, so head must not
    // be used as a string.
    EXPECT_EQ(loadfilebuf((d / "t").c_str(), head, 4), 4);
    EXPECT_EQ(head[3], 'd');
    // The file has six bytes; from offset 4 only "ef" is left, so 2 is returned although 4 were
    // asked for.
    EXPECT_EQ(loadfileat((d / "t").c_str(), 4, 4, head), 2);
    EXPECT_EQ(head[0], 'e');
}

struct linecase {
    const char *name;
    std::string text;
    int n;
    bool raw;
    // The count covers the whole line in the file, not just the stored part. "abcdef\n" read with
    // n = 4 stores "abc" but consumes 7 bytes, so the next call starts at "xy" and not at "def".
    std::vector<std::pair<std::string, int>> lines;  // stored line, bytes consumed
};

const linecase linecases[] = {
    {"cut to the buffer", "abcdef\nxy\n", 4, false, {{"abc", 7}, {"xy", 3}}},
    {"CR-LF trimmed", "ab\r\ncd\r\n", 100, false, {{"ab", 4}, {"cd", 4}}},
    {"CR-LF kept raw", "ab\r\ncd", 100, true, {{"ab\r\n", 4}, {"cd", 2}}},
    {"trailing blanks trimmed", "a b \t\n\n", 100, false, {{"a b", 6}, {"", 1}}},
    {"over-long line raw", std::string(300, 'q') + "\nz", 10, true, {{std::string(9, 'q'), 301}, {"z", 1}}},
};

TEST(FileOps, LineReaders)
{
    for (const linecase &c : linecases) {
        scratchdir d;
        FILE *f = std::fopen(d.put("f", c.text).c_str(), "rb");
        ASSERT_TRUE(f);
        char buf[100];
        for (const auto &[line, used] : c.lines) {
            int r = c.raw ? freadline_raw(f, buf, c.n) : freadline(f, buf, c.n);
            EXPECT_EQ(r, used) << c.name;
            EXPECT_EQ(std::string(buf), line) << c.name;
        }
        // An empty line still returns 1 for its newline, so 0 can only mean the end of the file;
        // the buffer is emptied then, so no old line is left in it.
        EXPECT_EQ(freadline(f, buf, c.n), 0) << c.name;
        EXPECT_STREQ(buf, "") << c.name;
        std::fclose(f);
    }
    char buf[10];
    EXPECT_EQ(freadline(nullptr, buf, 10), 0);
}

struct lastcase {
    const char *name;
    std::string text;
    int n;
    const char *line;  // null: none found
};

// Unlike freadline, lastline keeps a carriage return. The long file has 3010 bytes, more than the
// 999 read from its end, so its last line must be found without seeing the start.
const lastcase lastcases[] = {
    {"empty line after the last", "one\ntwo\n\n", 100, "two"},
    {"no final newline", "one\ntwo", 100, "two"},
    {"carriage return stays", "one\r\ntwo\r\n", 100, "two\r"},
    {"cut to the buffer", "x\nabcdef\n", 4, "abc"},
    {"newlines only", "\n\n\n", 100, nullptr},
    {"empty file", "", 100, nullptr},
    {"long file, last line from the tail", std::string(3000, 'x') + "\nend line\n", 100, "end line"},
};

TEST(FileOps, LastLine)
{
    for (const lastcase &c : lastcases) {
        scratchdir d;
        std::string p = d.put("f", c.text);
        char buf[100];
        int r = lastline(p.c_str(), buf, c.n);
        if (!c.line) {
            // With no line found the result is 0 even when the file has bytes, as with the three
            // newlines.
            EXPECT_EQ(r, 0) << c.name;
            continue;
        }
        // The result is the number of bytes read from the file's tail, at most 999, not the length
        // of the line: "one\ntwo" gives 7 although the line is "two".
        int expect = c.text.size() > 999 ? 999 : static_cast<int>(c.text.size());
        EXPECT_EQ(r, expect) << c.name;
        EXPECT_STREQ(buf, c.line) << c.name;
    }
    char buf[10];
    EXPECT_EQ(lastline("/nonexistent/none", buf, 10), 0);
}

struct findcase {
    const char *text, *find;
    int found;
    int next;  // the byte after the find, -1 for the end
};

// In "abababc!" the search for "ababc" has matched "abab" when it meets an a instead of the c. It
// must fall back to the "ab" just read and go on from there; starting from nothing would miss the
// match. An empty search text is never found and consumes nothing, so the next byte is still the
// first.
const findcase findcases[] = {
    {"aaab", "aab", 1, -1},       // a partial match falls back, not to nothing
    {"abababc!", "ababc", 1, '!'},
    {"xyz", "xyz", 1, -1},
    {"hello world", "o w", 1, 'o'},
    {"abc", "abd", 0, -1},
    {"abc", "", 0, 'a'},
};

TEST(FileOps, StreamSearchFindsEveryOccurrence)
{
    for (const findcase &c : findcases) {
        scratchdir d;
        std::string p = d.put("f", c.text);
        FILE *f = std::fopen(p.c_str(), "rb");
        ASSERT_TRUE(f);
        EXPECT_EQ(fskipto(f, c.find), c.found) << c.text << " / " << c.find;
        // After a find the stream stands just behind the match, so a caller can read on from
        // there; after a miss it is at the end.
        EXPECT_EQ(std::fgetc(f), c.next == -1 ? EOF : c.next) << c.text << " / " << c.find;
        std::fclose(f);
        EXPECT_EQ(filecontains(p.c_str(), c.find), c.found) << c.text << " / " << c.find;
    }
    // -1 for a file that cannot be opened keeps it apart from 0, a file without the text.
    EXPECT_EQ(filecontains("/nonexistent/none", "a"), -1);
}

TEST(FileOps, ReplaceInFile)
{
    scratchdir d;
    std::string p = d.put("f", "aaa");
    // The replacement contains the text sought, so text already put in must not be searched again,
    // or the work would never end.
    EXPECT_EQ(replaceinfile(p.c_str(), "a", "ab"), 1);
    EXPECT_EQ(scratchdir::get(p), "ababab");
    p = d.put("g", "aabb");
    // Taking "ab" out of "aabb" brings a new "ab" together; it stays, because the file is gone
    // through once.
    replaceinfile(p.c_str(), "ab", "");
    EXPECT_EQ(scratchdir::get(p), "ab");
    // Growth far beyond the file's own size loses nothing.
    p = d.put("h", std::string(5000, 'x'));
    replaceinfile(p.c_str(), "x", "yyyy");
    EXPECT_EQ(scratchdir::get(p), std::string(20000, 'y'));
}

TEST(FileOps, Queries)
{
    scratchdir d;
    EXPECT_EQ(fileexists(d.path.c_str()), 0);  // a folder is no file
    EXPECT_EQ(direxists(d.path.c_str()), 1);
    std::string p = d.put("f", "x");
    EXPECT_EQ(fileexists(p.c_str()), 1);
    EXPECT_EQ(fileexistsf("%s/%s", d.path.c_str(), "f"), 1);
    EXPECT_EQ(direxists(p.c_str()), 0);
    EXPECT_EQ(direxistsf("%s", d.path.c_str()), 1);
    char buf[4096];
    EXPECT_EQ(abspath((d.path + "/./f").c_str(), buf, sizeof buf), 1);
    // This holds only while d.path is itself in the form abspath gives, as p is built from it.
    EXPECT_EQ(std::string(buf), p);
    EXPECT_EQ(abspath((d / "none").c_str(), buf, sizeof buf), 0);
    // On failure the buffer is emptied, so the path from the call before cannot be taken for the
    // answer.
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(filetimetext(p.c_str(), buf, sizeof buf), 1);
    EXPECT_GT(std::strlen(buf), 10u);
    EXPECT_EQ(filetimetext((d / "none").c_str(), buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
}

TEST(FileOpsDeath, NeededFilesEndTheProgram)
{
    // Set before the child processes start, so each of them inherits it. It is not put back
    // afterwards.
    nocrashbox = 1;
    scratchdir d;
    char buf[1000];
    EXPECT_EXIT(loadfilebuf((d / "none").c_str(), buf, 10), testing::ExitedWithCode(1), "error opening .*/none");
    EXPECT_EXIT(loadsmalltext((d / "none").c_str(), buf), testing::ExitedWithCode(1), "error opening");
    EXPECT_EXIT(savefile((d / "no/f").c_str(), "abc", 3), testing::ExitedWithCode(1),
                "savefile: error '.*/no/f' \\(3\\)");
    EXPECT_EXIT(getsmallfile((d / "none").c_str()), testing::ExitedWithCode(1),
                "getsmallfile: error opening file '.*/none'");
    EXPECT_EXIT(putsmallfile4((d / "no/f").c_str(), 1), testing::ExitedWithCode(1),
                "putsmallfile: error opening file");
    EXPECT_EXIT(appendfilestr((d / "f").c_str(), nullptr), testing::ExitedWithCode(1), "appendfilestr: no str");
    EXPECT_EXIT(appendfile((d / "no/f").c_str(), "a", 1), testing::ExitedWithCode(1),
                "appendfile: error opening file");
}

// What may stand where the game looks for a file: none of it is a file, and
// none of it may hold the program up. A FIFO with no writer would block an
// ordinary open for ever; the test would then hang, not fail.
TEST(FileOps, NoRegularFileIsRefusedAtOnce)
{
    scratchdir d;
    const std::string fifo = d / "fifo", dir = d / "dir", dev = "/dev/null", link = d / "linktofifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    ASSERT_EQ(symlink(fifo.c_str(), link.c_str()), 0);
    for (const std::string &p : {fifo, dir, dev, link}) {
        SCOPED_TRACE(p);
        // -1 says that something other than a regular file is there, 0 that nothing is; the link
        // counts as what it points to.
        EXPECT_EQ(regularfile(p.c_str()), -1);
        EXPECT_EQ(fileexists(p.c_str()), 0);
        EXPECT_EQ(filesize(p.c_str()), 0);
        // Cleared first, so that EINVAL can only come from the call that follows.
        errno = 0;
        EXPECT_EQ(openregular(p.c_str()), nullptr);
        EXPECT_EQ(errno, EINVAL);
        EXPECT_EQ(filecontains(p.c_str(), "x"), -1);
    }
    EXPECT_EQ(regularfile((d / "none").c_str()), 0);
    EXPECT_EQ(openregular((d / "none").c_str()), nullptr);
    // A regular file, and a link to one, read as before: blocking again once
    // open, so a read waits for the disk as it should.
    const std::string f = d.put("f", "bytes"), flink = d / "flink";
    ASSERT_EQ(symlink(f.c_str(), flink.c_str()), 0);
    for (const std::string &p : {f, flink}) {
        FILE *in = openregular(p.c_str());
        ASSERT_NE(in, nullptr);
        EXPECT_EQ(fcntl(fileno(in), F_GETFL) & O_NONBLOCK, 0);
        char buf[8] = {};
        // Eight bytes are asked for and five come back, the whole file.
        EXPECT_EQ(std::fread(buf, 1, sizeof buf, in), 5u);
        std::fclose(in);
    }
}

// A link planted where the game writes a file of its own is replaced by the
// file; the file it pointed at is left as it was.
TEST(FileOps, WritesReplaceLinksAndNeverFollowThem)
{
    scratchdir d;
    const std::string victim = d.put("victim", "keep me"), out = d / "stats.txt";
    ASSERT_EQ(symlink(victim.c_str(), out.c_str()), 0);
    EXPECT_EQ(trysavefilestr(out.c_str(), "new"), 3);
    EXPECT_EQ(scratchdir::get(victim), "keep me");
    EXPECT_EQ(scratchdir::get(out), "new");
    struct stat st;
    // lstat looks at the name itself. stat would follow a link left in place, find the regular
    // victim file and let the check pass.
    ASSERT_EQ(lstat(out.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));

    // So is a small value file's (a game's last nation).
    const std::string small = d / "lastnation";
    ASSERT_EQ(symlink(victim.c_str(), small.c_str()), 0);
    putsmallfile4(small.c_str(), 7);
    EXPECT_EQ(scratchdir::get(victim), "keep me");
    EXPECT_EQ(getsmallfile4(small.c_str()), 7);
    ASSERT_EQ(lstat(small.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));

    // A link at the temporary name is removed, never written through.
    ASSERT_EQ(symlink(victim.c_str(), (out + ".tmp").c_str()), 0);
    char temp[4096];
    FILE *f = openreplace(out.c_str(), temp, sizeof temp);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::string(temp), out + ".tmp");
    std::fputs("again", f);
    // Until this call the new text lies only under the temporary name; closing moves it over the
    // target, and the temporary name is gone afterwards.
    EXPECT_EQ(closereplace(f, temp, out.c_str()), 0);
    EXPECT_EQ(scratchdir::get(victim), "keep me");
    EXPECT_EQ(scratchdir::get(out), "again");
    EXPECT_NE(access(temp, F_OK), 0);
}

// A log appended to in a folder others fill: whatever stands at its name
// that is no file (a link to someone's file, a link to nothing, a FIFO with
// or without a reader) gives way to a fresh log; the link's target is left
// as it was and nothing waits. A file is appended to, a folder refused.
TEST(FileOps, AppendsReplaceWhatIsNoFile)
{
    const struct {
        const char *what;
        int kind;  // 0 nothing, 1 file, 2 link to a file, 3 dangling link, 4 FIFO, 5 FIFO being read, 6 folder
        const char *after;  // the log afterwards, nullptr when the append is refused
    } rows[] = {
        {"nothing", 0, "line\n"},
        {"a file", 1, "old\nline\n"},
        {"a link to a file", 2, "line\n"},
        {"a link to nothing", 3, "line\n"},
        {"a FIFO", 4, "line\n"},
        {"a FIFO being read", 5, "line\n"},
        {"a folder", 6, nullptr},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        scratchdir d;
        const std::string victim = d.put("victim", "keep me"), log = d / "gamelog.txt";
        int reader = -1;
        switch (r.kind) {
        case 1: d.put("gamelog.txt", "old\n"); break;
        case 2: ASSERT_EQ(symlink(victim.c_str(), log.c_str()), 0); break;
        case 3: ASSERT_EQ(symlink((d / "none").c_str(), log.c_str()), 0); break;
        case 4:
        case 5:
            ASSERT_EQ(mkfifo(log.c_str(), 0600), 0);
            // Opened without blocking, since a plain open for reading would wait for a writer.
            // With a reader present, even a non-blocking open for writing succeeds, so a failed
            // open cannot be what gives this FIFO away.
            if (r.kind == 5) reader = open(log.c_str(), O_RDONLY | O_NONBLOCK);
            break;
        case 6: ASSERT_EQ(mkdir(log.c_str(), 0700), 0); break;
        }
        FILE *f = openappend(log.c_str());
        // Closed before any check can leave the test early, so the descriptor is not leaked.
        if (reader >= 0) close(reader);
        if (!r.after) {
            EXPECT_EQ(f, nullptr);
            EXPECT_TRUE(isdir(log));
            continue;
        }
        ASSERT_NE(f, nullptr);
        std::fclose(f);
        // openappend has already put a regular file in place, so this second open must keep what
        // is there: "old\n" survives in the row that began with a file.
        appendfilestr(log.c_str(), "line\n");
        struct stat st;
        ASSERT_EQ(lstat(log.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(scratchdir::get(log), r.after);
        EXPECT_EQ(scratchdir::get(victim), "keep me");
        // Appending through the dangling link would have created its target.
        EXPECT_NE(access((d / "none").c_str(), F_OK), 0) << "the dangling link made no file";
    }
}

// A write that cannot finish leaves the old file and no temporary file.
TEST(FileOps, FailedReplaceKeepsTheOldFile)
{
    scratchdir d;
    const std::string out = d.put("f", "old");
    char temp[4096];
    FILE *f = openreplace(out.c_str(), temp, sizeof temp);
    ASSERT_NE(f, nullptr);
    std::fputs("half", f);
    // The rename's target folder is gone from under the name: no place.
    EXPECT_EQ(closereplace(f, temp, (d / "nofolder/f").c_str()), -1);
    EXPECT_EQ(scratchdir::get(out), "old");
    EXPECT_NE(access(temp, F_OK), 0);
    char small[4];
    // Four bytes cannot hold the temporary name, so the call is refused instead of working with a
    // cut name.
    EXPECT_EQ(openreplace(out.c_str(), small, sizeof small), nullptr);
}

}  // namespace
