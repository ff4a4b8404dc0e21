#include "runtime/fileops.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "runtime/strutil.h"
#include "runtime/exit.h"
#include "runtime/log.h"

namespace {

constexpr int pathlen = 2500;
constexpr int copyblock = 10000;

// Closes the stream when the function leaves, whichever road it takes.
struct filecloser {
    FILE *f;
    explicit filecloser(FILE *fp) : f(fp) {}
    ~filecloser() { if (f) std::fclose(f); }
    filecloser(const filecloser &) = delete;
    filecloser &operator=(const filecloser &) = delete;
};

void vformat(char *buf, int n, const char *fmt, va_list ap)
{
    std::vsnprintf(buf, static_cast<size_t>(n), fmt, ap);
    buf[n - 1] = 0;
}

void cutlineends(char *s)
{
    size_t l = std::strlen(s);
    while (l > 0 && (s[l - 1] == '\n' || s[l - 1] == '\r')) s[--l] = 0;
}

// True when both names lead to one file: copying a file onto itself would
// truncate it before a single byte was read.
bool samefile(const char *a, const char *b)
{
    struct stat sa, sb;
    if (stat(a, &sa) != 0 || stat(b, &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Reads the file from the start (or an offset) into buf; the count read.
int readinto(const char *path, int64_t offset, void *buf, int n)
{
    FILE *f = openregular(path);
    if (!f) fatal("error opening %s", path);
    filecloser fc(f);
    if (n <= 0) return 0;
    if (offset > 0 && fseeko(f, static_cast<off_t>(offset), SEEK_SET) != 0) return 0;
    return static_cast<int>(std::fread(buf, 1, static_cast<size_t>(n), f));
}

// Reads the start of a text file into buf of n bytes, terminated after at
// most n - 1 characters, line ends cut.
void readtext(const char *path, char *buf, int n)
{
    int got = readinto(path, 0, buf, n - 1);
    buf[got] = 0;
    cutlineends(buf);
}

int readline(FILE *f, char *buf, int n, bool trim)
{
    if (!f || !buf) return 0;
    if (n > 0) buf[0] = 0;
    int c = std::fgetc(f);
    if (c == EOF) return 0;
    int i = 0;
    for (;; i++) {
        if (i + 1 < n) {
            buf[i] = static_cast<char>(c);
            buf[i + 1] = 0;
        }
        if (c == '\n') break;
        c = std::fgetc(f);
        if (c == EOF) break;
    }
    if (trim && n > 0) rtrim(buf);
    return i + 1;
}

// Stream search with a prefix table, so that a partial match that fails
// falls back to the longest prefix still matching ("aab" is found in "aaab").
int findinstream(FILE *f, const char *text)
{
    if (!f || !text || !text[0]) return 0;
    const size_t len = std::strlen(text);
    std::vector<size_t> fail(len, 0);
    for (size_t i = 1, k = 0; i < len; i++) {
        while (k > 0 && text[i] != text[k]) k = fail[k - 1];
        if (text[i] == text[k]) k++;
        fail[i] = k;
    }
    // Byte by byte, so the stream stops right after the find; the stream
    // is locked once for the whole search instead of once a byte.
    size_t m = 0;
    int found = 0;
    flockfile(f);
    for (int c; (c = getc_unlocked(f)) != EOF;) {
        const char ch = static_cast<char>(c);
        while (m > 0 && ch != text[m]) m = fail[m - 1];
        if (ch == text[m]) m++;
        if (m == len) {
            found = 1;
            break;
        }
    }
    funlockfile(f);
    return found;
}

void writesmall(const char *path, uint64_t value, int bytes, const char *fn)
{
    unsigned char b[8];
    for (int i = 0; i < bytes; i++) b[i] = static_cast<unsigned char>(value >> (8 * i));
    // Beside its name and renamed into place when whole: a link at the name
    // (a game's folder is the players' too) is replaced, never followed.
    char temp[pathlen + 8];
    FILE *f = openreplace(path, temp, sizeof temp);
    if (!f) fatal("%s: error opening file '%s'", fn, path);
    if (std::fwrite(b, 1, static_cast<size_t>(bytes), f) != static_cast<size_t>(bytes)) {
        std::fclose(f);
        unlink(temp);
        fatal("%s: error writing file '%s'", fn, path);
    }
    if (closereplace(f, temp, path) != 0) fatal("%s: error writing file '%s'", fn, path);
}

uint64_t readsmall(const char *path, int bytes, const char *fn)
{
    unsigned char b[8];
    FILE *f = openregular(path);
    if (!f) fatal("%s: error opening file '%s'", fn, path);
    filecloser fc(f);
    if (std::fread(b, 1, static_cast<size_t>(bytes), f) < static_cast<size_t>(bytes)) return 0;
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; i--) v = (v << 8) | b[i];
    return v;
}

}  // namespace

int64_t copyfile(const char *source, const char *target)
{
    if (!source || !target) return -1;
    FILE *in = openregular(source);
    if (!in) return -1;
    filecloser inclose(in);
    if (samefile(source, target)) return -2;
    FILE *out = std::fopen(target, "wb");
    if (!out) return -2;

    std::array<unsigned char, copyblock> block;
    int64_t total = 0;
    for (;;) {
        size_t got = std::fread(block.data(), 1, block.size(), in);
        size_t put = got ? std::fwrite(block.data(), 1, got, out) : 0;
        // A read error must not pass for the end of the file: the copy
        // would be reported whole while it is cut.
        if (put != got || std::ferror(in)) {
            std::fclose(out);
            std::remove(target);
            return -3;
        }
        total += static_cast<int64_t>(got);
        if (got < block.size()) break;
    }
    if (std::fclose(out) != 0) {
        std::remove(target);
        return -3;
    }
    return total;
}

int movefile(const char *source, const char *target)
{
    if (copyfile(source, target) < 1) return 0;
    std::remove(source);
    return 1;
}

int mkdirs(const char *path)
{
    if (!path || !path[0]) return -1;
    if (direxists(path)) return 0;
    if (mkdir(path, 0777) == 0) return 1;

    char copy[pathlen];
    std::snprintf(copy, sizeof copy, "%s", path);
    // The longest missing ancestor first; each attempt makes its own
    // missing ancestors, and shorter prefixes then find theirs in place.
    for (int i = static_cast<int>(std::strlen(copy)) - 1; i >= 1; i--) {
        if (copy[i] != '/') continue;
        copy[i] = 0;
        mkdirs(copy);
    }
    // With a trailing separator the scan above has made the folder itself
    // already; it was made by this call all the same.
    if (mkdir(path, 0777) == 0 || direxists(path)) return 1;
    return -1;
}

int mkdirsf(const char *fmt, ...)
{
    char path[pathlen];
    va_list ap;
    va_start(ap, fmt);
    vformat(path, pathlen, fmt, ap);
    va_end(ap);
    return mkdirs(path);
}

int mkfiledir(const char *fmt, ...)
{
    char path[pathlen];
    va_list ap;
    va_start(ap, fmt);
    vformat(path, pathlen, fmt, ap);
    va_end(ap);
    char *slash = nullptr;
    for (char *p = path; *p; p++)
        if (*p == '/' || *p == '\\') slash = p;
    if (!slash) return 0;
    slash[1] = 0;
    if (!std::strcmp(path, "./")) return 0;
    return mkdirs(path);
}

int trysavefile(const char *path, const void *data, int64_t n)
{
    char temp[pathlen + 8];
    FILE *f = openreplace(path, temp, sizeof temp);
    if (!f) {
        std::printf("savefile: error opening file '%s'\n", path);
        return -1;
    }
    size_t want = n > 0 ? static_cast<size_t>(n) : 0;
    size_t put = want ? std::fwrite(data, 1, want, f) : 0;
    if (put != want) {
        std::fclose(f);
        unlink(temp);
    } else if (closereplace(f, temp, path) != 0) {
        // A full disk may only show when the buffered bytes are flushed.
        put = 0;
    }
    if (put != want) {
        std::printf("savefile: error writing to file (%d/%d)\n", static_cast<int>(put),
                    static_cast<int>(want));
        return -2;
    }
    return static_cast<int>(put);
}

int savefile(const char *path, const void *data, int64_t n)
{
    int r = trysavefile(path, data, n);
    if (r < 0) fatal("savefile: error '%s' (%d)", path, static_cast<int>(n));
    return r;
}

int savefilestr(const char *path, const char *text)
{
    fatalif(!text, "savefilestr: no str");
    return savefile(path, text, static_cast<int64_t>(std::strlen(text)));
}

int trysavefilestr(const char *path, const char *text)
{
    if (!text) return -2;
    return trysavefile(path, text, static_cast<int64_t>(std::strlen(text)));
}

void appendfile(const char *path, const void *data, int64_t n)
{
    FILE *f = openappend(path);
    if (!f) fatal("appendfile: error opening file '%s'", path);
    size_t want = n > 0 ? static_cast<size_t>(n) : 0;
    size_t put = want ? std::fwrite(data, 1, want, f) : 0;
    if (std::fclose(f) != 0 && put == want) put = 0;
    if (put != want)
        fatal("appendfile: error writing to file (%d/%d)", static_cast<int>(put), static_cast<int>(want));
}

void appendfilestr(const char *path, const char *text)
{
    fatalif(!text, "appendfilestr: no str");
    if (!text[0]) return;
    appendfile(path, text, static_cast<int64_t>(std::strlen(text)));
}

void putsmallfile(const char *path, int64_t value)
{
    writesmall(path, static_cast<uint64_t>(value), 8, "putsmallfile");
}

void putsmallfile4(const char *path, int32_t value)
{
    writesmall(path, static_cast<uint32_t>(value), 4, "putsmallfile");
}

int64_t getsmallfile(const char *path)
{
    return static_cast<int64_t>(readsmall(path, 8, "getsmallfile"));
}

int32_t getsmallfile4(const char *path)
{
    return static_cast<int32_t>(static_cast<uint32_t>(readsmall(path, 4, "getsmallfile")));
}

int loadfilebuf(const char *path, void *buf, int n) { return readinto(path, 0, buf, n); }

int loadfileat(const char *path, int64_t offset, int n, void *buf)
{
    return readinto(path, offset, buf, n);
}

void loadsmalltext(const char *path, char *buf) { readtext(path, buf, 1000); }

void loadtext(const char *path, char *buf, int n)
{
    if (n < 1) return;
    readtext(path, buf, n);
}

int freadline(FILE *f, char *buf, int n) { return readline(f, buf, n, true); }

int freadline_raw(FILE *f, char *buf, int n) { return readline(f, buf, n, false); }

int lastline(const char *path, char *buf, int n)
{
    if (!path || !buf || n < 1) return 0;
    buf[0] = 0;
    FILE *f = openregular(path);
    if (!f) return 0;
    unsigned char tail[1000];
    int got = 0;
    {
        filecloser fc(f);
        if (std::fseek(f, 0, SEEK_END) != 0) return 0;
        long size = std::ftell(f);
        long from = size > 999 ? size - 999 : 0;
        if (size < 0 || std::fseek(f, from, SEEK_SET) != 0) return 0;
        got = static_cast<int>(std::fread(tail, 1, sizeof tail, f));
    }
    if (got <= 0) return 0;
    int end = got - 1;
    while (end >= 0 && (tail[end] == '\n' || tail[end] == 0)) end--;
    if (end < 0) return 0;
    int start = end;
    while (start > 0 && tail[start - 1] != '\n' && tail[start - 1] != 0) start--;
    int len = end - start + 1;
    int copy = len < n ? len : n - 1;
    std::memcpy(buf, tail + start, static_cast<size_t>(copy));
    buf[copy] = 0;
    return got;
}

int regularfile(const char *path)
{
    struct stat st;
    if (!path || stat(path, &st) != 0) return 0;
    return S_ISREG(st.st_mode) ? 1 : -1;
}

FILE *openregular(const char *path)
{
    if (!path) return nullptr;
    // Without O_NONBLOCK the open of a FIFO waits for a writer that never
    // comes; the stat below then refuses it before a byte is read.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        dbg("%s is no regular file and is not read\n", path);
        errno = EINVAL;
        return nullptr;
    }
    const int fl = fcntl(fd, F_GETFL);
    if (fl == -1 || fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) == -1) {
        close(fd);
        return nullptr;
    }
    FILE *f = fdopen(fd, "rb");
    if (!f) close(fd);
    return f;
}

FILE *openreplace(const char *path, char *temp, int n)
{
    if (!path || !temp || n <= 0) return nullptr;
    const int len = std::snprintf(temp, static_cast<size_t>(n), "%s.tmp", path);
    if (len < 0 || len >= n) {
        temp[0] = 0;
        return nullptr;
    }
    // A .tmp left by a write that never finished, or planted as a link, goes
    // first; O_EXCL with O_NOFOLLOW then refuses anything that came back.
    unlink(temp);
    const int fd = open(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    FILE *f = fdopen(fd, "wb");
    if (!f) {
        close(fd);
        unlink(temp);
    }
    return f;
}

FILE *openappend(const char *path)
{
    if (!path) return nullptr;
    constexpr int flags = O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = open(path, flags, 0666);
    struct stat st;
    if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        close(fd);
        fd = -1;
        errno = EINVAL;
    }
    // A link (ELOOP), a FIFO with no reader (ENXIO) or one with a reader, a
    // device: whatever stands at the name that is no file or folder gives
    // way to a fresh file. A folder stays, and the open fails.
    if (fd < 0 && (errno == ELOOP || errno == ENXIO || errno == EINVAL) && lstat(path, &st) == 0 &&
        !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        dbg("%s is no regular file and is replaced by one\n", path);
        if (unlink(path) == 0) fd = open(path, flags | O_EXCL, 0666);
    }
    if (fd < 0) return nullptr;
    const int fl = fcntl(fd, F_GETFL);
    if (fl != -1) fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    FILE *f = fdopen(fd, "ab");
    if (!f) close(fd);
    return f;
}

int closereplace(FILE *f, const char *temp, const char *path)
{
    if (!f) return -1;
    bool ok = std::fflush(f) == 0 && !std::ferror(f);
    ok = ok && fsync(fileno(f)) == 0;
    ok = std::fclose(f) == 0 && ok;
    ok = ok && std::rename(temp, path) == 0;
    if (!ok) {
        unlink(temp);
        return -1;
    }
    syncfolderof(path);
    return 0;
}

int fileexists(const char *path)
{
    // Asked by name only: opening a FIFO to test it would wait for ever.
    return regularfile(path) == 1 && access(path, R_OK) == 0;
}

int fileexistsf(const char *fmt, ...)
{
    char path[pathlen];
    va_list ap;
    va_start(ap, fmt);
    vformat(path, pathlen, fmt, ap);
    va_end(ap);
    return fileexists(path);
}

int syncfolderof(const char *path)
{
    if (!path || !path[0]) return -1;
    char dir[pathlen];
    const char *slash = std::strrchr(path, '/');
    if (!slash) {
        std::snprintf(dir, sizeof dir, ".");
    } else if (slash == path) {
        std::snprintf(dir, sizeof dir, "/");
    } else {
        const size_t n = static_cast<size_t>(slash - path);
        if (n >= sizeof dir) return -1;
        std::memcpy(dir, path, n);
        dir[n] = 0;
    }
    const int fd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    const int rc = fsync(fd);
    close(fd);
    return rc == 0 ? 0 : -1;
}

int direxists(const char *path)
{
    if (!path || !path[0]) return 0;
    DIR *d = opendir(path);
    if (!d) return 0;
    closedir(d);
    return 1;
}

int direxistsf(const char *fmt, ...)
{
    char path[pathlen];
    va_list ap;
    va_start(ap, fmt);
    vformat(path, pathlen, fmt, ap);
    va_end(ap);
    return direxists(path);
}

int filesize(const char *path)
{
    struct stat st;
    if (!path || stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    // Files of 2 GiB and more are outside the range of these counts.
    return st.st_size > INT_MAX ? INT_MAX : static_cast<int>(st.st_size);
}

int filesizef(const char *fmt, ...)
{
    char path[5000];
    va_list ap;
    va_start(ap, fmt);
    vformat(path, 5000, fmt, ap);
    va_end(ap);
    return filesize(path);
}

int64_t filetime(const char *path)
{
    struct stat st;
    if (!path || stat(path, &st) != 0) return 0;
    return static_cast<int64_t>(st.st_mtime);
}

int filetimetext(const char *path, char *buf, int n)
{
    if (!buf || n < 1) return 0;
    buf[0] = 0;
    struct stat st;
    if (!path || stat(path, &st) != 0) return 0;
    char text[64];
    time_t t = st.st_mtime;
    if (!ctime_r(&t, text)) return 0;
    std::snprintf(buf, static_cast<size_t>(n), "%s", text);
    return 1;
}

int abspath(const char *path, char *buf, int n)
{
    if (buf && n >= 1) buf[0] = 0;
    if (!path || !buf || n < 1) return 0;
    char full[PATH_MAX];
    if (!realpath(path, full)) return 0;
    std::snprintf(buf, static_cast<size_t>(n), "%s", full);
    return 1;
}

int fskipto(FILE *f, const char *text) { return findinstream(f, text); }

int filecontains(const char *path, const char *text)
{
    if (!path) return -1;
    FILE *f = openregular(path);
    if (!f) return -1;
    filecloser fc(f);
    return findinstream(f, text);
}

int replaceinfile(const char *path, const char *old, const char *nw)
{
    if (filesize(path) <= 0) fatal("myloadmalloc: can't open %s", path);
    FILE *f = openregular(path);
    if (!f) fatal("error opening %s", path);
    std::string text;
    {
        filecloser fc(f);
        char block[16384];
        for (size_t got; (got = std::fread(block, 1, sizeof block, f)) > 0;) text.append(block, got);
    }
    if (text.empty()) fatal("myloadmalloc: %s was empty", path);
    // The text ends at its first zero byte, as every text in the game does.
    text.resize(std::strlen(text.c_str()));

    // Left to right; the inserted text is never searched again. The result
    // is not cut to any fixed room, so a growing file loses nothing.
    if (old && old[0]) {
        const std::string from(old), to(nw ? nw : "");
        std::string out;
        size_t j = 0;
        for (size_t hit; (hit = text.find(from, j)) != std::string::npos; j = hit + from.size()) {
            out.append(text, j, hit - j);
            out += to;
        }
        out.append(text, j, std::string::npos);
        text.swap(out);
    }
    if (trysavefile(path, text.data(), static_cast<int64_t>(text.size())) < 0)
        fatal("savefile: error '%s' (%d)", path, static_cast<int>(text.size()));
    return 1;
}

replacedfile::~replacedfile()
{
    if (!f) return;
    std::fclose(f);
    unlink(temp);
}
