/*
 * Gives the program its clock, byte-order conversion, child processes, numbered folder listings,
 * bounded strings and hints on page size. The clock has two sources: ticks and mysleep both ask
 * testclockon, so under the test clock a sleep advances the same time that ticks reports. Listings
 * live in one fixed table, opened by opendirh, read by readdirh and released by closedirh. That
 * table and the single name buffer are shared without a lock, so two threads must not use them at
 * once. The byte-order functions work on their arguments alone.
 */
#include "runtime/platform.h"

#include <sys/mman.h>

#include <dirent.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "runtime/seam.h"

// ---------------------------------------------------------------- clock

namespace {

uint32_t tickorigin = 0;

// Counts on the monotonic clock, which changes of the wall time do not move. Narrowing to 32 bits
// makes it wrap after about 49.7 days.
uint32_t systicks()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
}

}  // namespace

void settickorigin() { tickorigin = systicks(); }

// The difference wraps like the 32-bit tick counter it comes from.
int ticks()
{
    if (testclockon()) return testclocknow();
    // Unsigned subtraction stays right across a wrap: origin 4294967290 and count 10 give 16.
    return static_cast<int>(systicks() - tickorigin);
}

int ticks5() { return ticks() / 5; }

int clockms()
{
    clock_t c = std::clock();
    if (c == static_cast<clock_t>(-1)) return -1;
    // Widened and multiplied before dividing, so fractions of a second survive and the product
    // does not overflow an int. Time spent asleep uses no processor and hardly shows here.
    return static_cast<int>(static_cast<long long>(c) * 1000 / CLOCKS_PER_SEC);
}

void mysleep(int ms)
{
    // No real waiting takes place under the test clock; the time is simply added.
    if (testclockon()) {
        if (ms > 0) testclockadvance(ms);
        return;
    }
    if (ms <= 0) {
        sched_yield();
        return;
    }
    // Nanoseconds must stay below one second, hence the split: 1500 ms becomes 1 s and 500000000
    // ns.
    timespec ts{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
    // A signal can end the sleep early. nanosleep then stores the remaining time in ts, so the
    // repeat waits only for the rest.
    while (nanosleep(&ts, &ts) == -1 && errno == EINTR) {
    }
}

// ---------------------------------------------------------------- byte order

void putle16(unsigned char *p, int v)
{
    // Each cast keeps the low eight bits, so 0x1234 is stored as 0x34, 0x12 and anything above 16
    // bits is dropped.
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

void putle32(unsigned char *p, int v)
{
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; i++) p[i] = static_cast<unsigned char>(u >> (8 * i));
}

void putbe16(unsigned char *p, int v)
{
    p[0] = static_cast<unsigned char>(v >> 8);
    p[1] = static_cast<unsigned char>(v);
}

// Bits 24 and up are lost; 0x123456 is stored as 0x12, 0x34, 0x56.
void putbe24(unsigned char *p, int v)
{
    p[0] = static_cast<unsigned char>(v >> 16);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v);
}

void putbe32(unsigned char *p, int v)
{
    uint32_t u = static_cast<uint32_t>(v);
    // The shift falls from 24 to 0, which puts the highest byte first.
    for (int i = 0; i < 4; i++) p[i] = static_cast<unsigned char>(u >> (8 * (3 - i)));
}

unsigned getle16(const unsigned char *p) { return p[0] | (p[1] << 8); }
unsigned getle32(const unsigned char *p)
{
    // The top byte is made unsigned first, since shifting 128 or more by 24 would reach the sign
    // bit of an int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<unsigned>(p[3]) << 24);
}
unsigned getbe16(const unsigned char *p) { return (p[0] << 8) | p[1]; }
unsigned getbe24(const unsigned char *p) { return (p[0] << 16) | (p[1] << 8) | p[2]; }
unsigned getbe32(const unsigned char *p)
{
    return (static_cast<unsigned>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

uint32_t swap32(uint32_t v)
{
    // The masks keep each middle byte to its new place: 0x11223344 gives 0x11, 0x2200, 0x330000
    // and 0x44000000, together 0x44332211.
    return (v >> 24) | ((v >> 8) & 0xff00u) | ((v << 8) & 0xff0000u) | (v << 24);
}
uint16_t swap16(uint16_t v) { return static_cast<uint16_t>((v >> 8) | (v << 8)); }
uint16_t swap16b(uint16_t v) { return swap16(v); }

// The game files are little-endian and so is every machine the game runs on.
uint32_t le32(uint32_t v) { return v; }
uint16_t le16(uint32_t v) { return static_cast<uint16_t>(v); }

// Rotates within ten bits: the bit leaving at position 9 returns at 0, so 0x200 becomes 1. The
// mask removes everything above.
int rol10(int v) { return ((v << 1) | ((v >> 9) & 1)) & 0x3ff; }
int rol16(int v) { return ((v << 1) | ((v >> 15) & 1)) & 0xffff; }
uint32_t rol32(uint32_t v) { return (v << 1) | (v >> 31); }

// Positions below 0 are read as bit 0, and those above 31 answer 0, as a shift by 32 or more is
// undefined. For v = 5, bit 2 gives 1.
int bittest(int v, int n)
{
    if (n < 1) n = 0;
    if (n > 31) return 0;
    return (static_cast<uint32_t>(v) >> n) & 1;
}

// ---------------------------------------------------------------- processes

namespace {

// Splits a command line at blanks into at most 31 words. The game only runs
// fixed commands of its own here, so quoting is not needed, and no word can
// ever be read by a shell.
int splitwords(const char *cmd, char *store, int storesize, char **argv, int maxargs)
{
    int n = 0, pos = 0;
    const char *s = cmd;
    // One slot stays free for the null pointer that execvp needs at the end.
    while (*s && n < maxargs - 1) {
        while (*s == ' ' || *s == '\t') s++;
        if (!*s) break;
        // The words are stored in store and argv only points there, so store must live as long as
        // argv is used.
        argv[n++] = store + pos;
        while (*s && *s != ' ' && *s != '\t' && pos < storesize - 1) store[pos++] = *s++;
        while (*s && *s != ' ' && *s != '\t') s++;
        store[pos++] = 0;
        if (pos >= storesize) break;
    }
    argv[n] = nullptr;
    return n;
}

}  // namespace

// Runs the command with its output on a pipe, reads, then reaps the child. With lines at -1 the
// output is taken whole, up to size - 1 bytes; otherwise lines is the zero-based line left in buf.
// The result is 1 when the last read brought something and 0 when not. A program that cannot be
// executed also gives 0, because only the child learns of it.
int popenread(const char *cmd, char *buf, int size, int lines)
{
    if (buf && size > 0) buf[0] = 0;
    if (!cmd || !buf || size < 1) return 0;

    char store[2000];
    char *argv[32];
    if (splitwords(cmd, store, sizeof store, argv, 32) == 0) {
        std::printf("popen '%s' failed\n", cmd);
        return -1;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        std::printf("popen '%s' failed\n", cmd);
        return -1;
    }
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        std::printf("popen '%s' failed\n", cmd);
        return -1;
    }
    if (pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        execvp(argv[0], argv);
        // _exit leaves without running the exit handlers or flushing the buffers inherited from
        // the parent.
        _exit(127);
    }
    // The parent's writing end must go, or reading would never reach the end of the output.
    close(fds[1]);
    FILE *f = fdopen(fds[0], "r");
    int result = 0;
    if (!f) {
        close(fds[0]);
    } else {
        if (lines == -1) {
            size_t got = std::fread(buf, 1, static_cast<size_t>(size - 1), f);
            buf[got] = 0;
            result = got > 0;
        } else {
            // Each pass overwrites the previous line, so lines = 2 reads three times and keeps the
            // third. A line longer than the buffer takes more than one pass.
            for (int i = 0; i <= lines; i++) {
                result = std::fgets(buf, size, f) != nullptr;
                if (!result) buf[0] = 0;
            }
        }
        // Closing first lets a child that still writes end on a broken pipe
        // instead of blocking the wait below.
        std::fclose(f);
    }
    int status;
    // Waiting removes the finished child from the process table; a signal only restarts the wait.
    while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {
    }
    return result;
}

int myfork()
{
    // Text still buffered at the fork would exist in both processes and could be printed twice.
    std::fflush(stdout);
    std::fflush(stderr);
    return static_cast<int>(fork());
}

int mywait(int pid)
{
    // waitpid gives zero and negative numbers a wider meaning, such as any child, so they are
    // refused.
    if (pid <= 0) return -1;
    int status = 0;
    pid_t r;
    while ((r = waitpid(pid, &status, 0)) == -1 && errno == EINTR) {
    }
    if (r != pid) return -1;
    // A child ended by a signal has no exit status and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// ---------------------------------------------------------------- listings

namespace {

constexpr int maxlistings = 100;
constexpr int firsthandle = 10;

// A slot is free exactly when dir is null.
struct listing {
    DIR *dir;
    char path[1500];
};

std::array<listing, maxlistings> listings{};
// Highest slot tried so far; it never goes down. Slots freed below it are found by the search in
// opendirh and used again first.
int highestlisting = -1;
// One buffer serves all handles, so the next readdirh on any of them overwrites the name; callers
// that keep it must copy it.
char listedname[256];

// Handle 12 means slot 2. Only the range is checked, so a closed handle still yields its slot and
// users must look at dir.
listing *listingof(int h)
{
    if (h < firsthandle || h >= firsthandle + maxlistings) return nullptr;
    return &listings[h - firsthandle];
}

}  // namespace

int opendirh(const char *folder)
{
    if (!folder) return 0;
    int slot = -1;
    for (int i = 0; i <= highestlisting; i++) {
        if (!listings[i].dir) {
            slot = i;
            break;
        }
    }
    if (slot < 0) slot = highestlisting + 1;
    if (slot >= maxlistings) return 0;
    if (slot > highestlisting) highestlisting = slot;

    DIR *d = opendir(folder);
    // A failed open leaves dir null, so the slot stays free for the next call.
    if (!d) return 0;
    listings[slot].dir = d;
    mystrcpy(listings[slot].path, folder, sizeof listings[slot].path);
    return slot + firsthandle;
}

// Starts the listing again from its first entry. The answer is 1 even for a bad or closed handle.
int return1(int h)
{
    listing *l = listingof(h);
    if (l && l->dir) rewinddir(l->dir);
    return 1;
}

// "." and ".." are left out: every caller wants only the real entries.
const char *readdirh(int h)
{
    listing *l = listingof(h);
    if (!l || !l->dir) return nullptr;
    for (;;) {
        dirent *e = readdir(l->dir);
        if (!e) return nullptr;
        if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
        mystrcpy(listedname, e->d_name, sizeof listedname);
        return listedname;
    }
}

int closedirh(int h)
{
    listing *l = listingof(h);
    if (!l) return -1;
    if (l->dir) closedir(l->dir);
    // Clearing dir frees the slot and makes a second close harmless: it finds null and returns 0
    // too.
    l->dir = nullptr;
    l->path[0] = 0;
    return 0;
}

// ---------------------------------------------------------------- strings

void mystrcpy(char *dst, const char *src, int size)
{
    // A null source gives an empty string, and with size 4 "hello" becomes "hel".
    if (!dst || size <= 0) return;
    int i = 0;
    if (src)
        for (; i < size - 1 && src[i]; i++) dst[i] = src[i];
    dst[i] = 0;
}

// The size is that of the whole buffer, not of the room left: "ab" plus "cdef" with size 5 gives
// "abcd".
void mystrcat(char *dst, const char *src, int size)
{
    if (!dst || size <= 0 || !src || !src[0]) return;
    int len = 0;
    while (len < size - 1 && dst[len]) len++;
    for (int i = 0; len < size - 1 && src[i]; i++) dst[len++] = src[i];
    dst[len] = 0;
}

namespace {
// Only A to Z change, whatever the locale; the bytes of accented UTF-8 letters stay as they are.
int fold(int c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }
}  // namespace

// Answers only equal (0) or different (1), so it cannot be used for sorting. A shorter string
// differs at its terminator, which ends the loop before anything beyond it is read.
int mystrncasecmp(const char *a, const char *b, int n)
{
    for (int i = 0; i < n; i++) {
        if (!a[i] && !b[i]) return 0;
        if (fold(static_cast<unsigned char>(a[i])) != fold(static_cast<unsigned char>(b[i]))) return 1;
    }
    return 0;
}

int mystrcasecmp(const char *a, const char *b) { return mystrncasecmp(a, b, 500000); }

// Ignores ASCII case: "game" in "Save GAME" returns the pointer to "GAME". Unlike strstr, an empty
// pattern finds nothing.
const char *strfind(const char *text, const char *pat)
{
    if (!text || !pat || !text[0] || !pat[0]) return nullptr;
    int plen = static_cast<int>(std::strlen(pat));
    for (const char *s = text; *s; s++) {
        int i = 0;
        while (i < plen && s[i] && fold(static_cast<unsigned char>(s[i])) == fold(static_cast<unsigned char>(pat[i]))) i++;
        if (i == plen) return s;
    }
    return nullptr;
}

// Compares only as many characters as the pattern has, so "map##" accepts "map12x". '?' takes any
// character, '#' a digit, and the rest must agree in case too.
int wildmatch(const char *text, int len, const char *pat)
{
    int plen = static_cast<int>(std::strlen(pat));
    if (plen > len) return 0;
    for (int i = 0; i < plen; i++) {
        char c = text[i];
        if (pat[i] == '?') continue;
        if (pat[i] == '#') {
            if (c < '0' || c > '9') return 0;
            continue;
        }
        if (c != pat[i]) return 0;
    }
    return 1;
}

// The end of the file reads as 255, the same as a real byte 0xff, so callers must know the length
// or ask feof.
int readbyte(FILE *f)
{
    int c = std::fgetc(f);
    return c == EOF ? 255 : c;
}

void fillshorts(short *a, int v, int count)
{
    for (int i = 0; i < count; i++) a[i] = static_cast<short>(v);
}

void swapshort(short *a, short *b)
{
    short t = *a;
    *a = *b;
    *b = t;
}

void swapint(int *a, int *b)
{
    int t = *a;
    *a = *b;
    *b = t;
}

void swapfloat(float *a, float *b)
{
    float t = *a;
    *a = *b;
    *b = t;
}

#if defined(__linux__) && defined(MADV_HUGEPAGE)
// Symbols set by the linker; their addresses, not their contents, mark where the zero-initialised
// data starts and the program image ends.
extern "C" char __bss_start[], _end[];
#endif

void hugetables()
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    usehugepages(__bss_start, static_cast<size_t>(_end - __bss_start));
#endif
}

namespace {

// Advises the whole pages of `align` bytes that lie inside the block.
void advisepages([[maybe_unused]] void *p, [[maybe_unused]] size_t size, [[maybe_unused]] uintptr_t align,
                 [[maybe_unused]] int advice)
{
#if defined(MADV_HUGEPAGE) && defined(MADV_NOHUGEPAGE)
    // Rounds the start up and the end down, for which align must be a power of two. With 4096, a
    // block of 10000 bytes at 5000 gives 8192 to 12288, one page; the partly covered pages are
    // left to their neighbours.
    uintptr_t from = (reinterpret_cast<uintptr_t>(p) + align - 1) & ~(align - 1);
    uintptr_t to = (reinterpret_cast<uintptr_t>(p) + size) & ~(align - 1);
    // A block without a whole page gives to at or below from, and the unsigned difference could
    // then wrap to a huge length.
    if (to > from)
        madvise(reinterpret_cast<void *>(from), to - from, advice);
#endif
}

}  // namespace

void usesmallpages(void *p, size_t size)
{
#ifdef MADV_NOHUGEPAGE
    advisepages(p, size, 4096, MADV_NOHUGEPAGE);
#else
    (void)p;
    (void)size;
#endif
}

void usehugepages(void *p, size_t size)
{
#ifdef MADV_HUGEPAGE
    // Two shifted left by 20 is 2097152 bytes, so a table smaller than that is never advised.
    advisepages(p, size, uintptr_t{2} << 20, MADV_HUGEPAGE);
#else
    (void)p;
    (void)size;
#endif
}
