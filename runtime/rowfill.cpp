#include "runtime/rowfill.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

int rowfillplain = 0;

namespace {

constexpr size_t PAGE = 4096;
// The shared run is rows and pages at once; past this the table is written.
constexpr size_t MAXRUN = size_t(4) << 20;

// A table laid out by fillrows: its rows, the model row, and where its
// mapped pages lie (head bytes in, pages bytes long).
struct layout {
    unsigned char *table = nullptr;
    size_t count = 0, size = 0, head = 0, pages = 0;
    std::vector<unsigned char> row;
};
constexpr int MAXLAYOUTS = 16;
layout kept[MAXLAYOUTS];

// Writes the n bytes of the rows that start at byte off of the table to dst.
void writespan(unsigned char *dst, size_t off, size_t n, const unsigned char *row, size_t size)
{
    for (size_t i = 0; i < n;) {
        const size_t ph = (off + i) % size;
        const size_t k = std::min(size - ph, n - i);
        std::memcpy(dst + i, row + ph, k);
        i += k;
    }
}

// Whether the n bytes at p read as the rows from byte off of the table.
bool samespan(const unsigned char *p, size_t off, size_t n, const unsigned char *row, size_t size)
{
    for (size_t i = 0; i < n;) {
        const size_t ph = (off + i) % size;
        const size_t k = std::min(size - ph, n - i);
        if (std::memcmp(p + i, row + ph, k) != 0) return false;
        i += k;
    }
    return true;
}

layout *findkept(const void *table, size_t count, size_t size)
{
    for (layout &k : kept)
        if (k.table == table && k.count == count && k.size == size) return &k;
    return nullptr;
}

void remember(unsigned char *t, size_t count, const unsigned char *row, size_t size, size_t head, size_t pages)
{
    for (layout &k : kept) {
        if (k.table) continue;
        k.table = t;
        k.count = count;
        k.size = size;
        k.head = head;
        k.pages = pages;
        k.row.assign(row, row + size);
        return;
    }
}

// Written pages up to this many are written back as laid out and stay the
// process's own, which spares a page fault each when the game writes them
// again; more are dropped, to read the shared run once more.
constexpr size_t KEEPPAGES = 2048;

bool written(uint64_t e)
{
    const bool present = (e >> 63) & 1, swapped = (e >> 62) & 1, shared = (e >> 61) & 1;
    return swapped || (present && !shared);
}

// Of the npages pages from the page numbered first, those (numbered from
// first) that are the process's own copy or swapped out rather than shared
// or untouched: the pages written since they were laid out or handed back.
// False when the process's page map cannot be read.
bool writtenpages(uintptr_t first, size_t npages, std::vector<uint32_t> &dirty)
{
    // Opened anew each time: a forked child reads its own.
    const int fd = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    constexpr size_t CHUNK = 4096;
    static uint64_t map[CHUNK];
    dirty.clear();
    for (size_t p = 0; p < npages; p += CHUNK) {
        const size_t n = std::min(CHUNK, npages - p);
        const ssize_t want = ssize_t(n * sizeof(uint64_t));
        if (pread(fd, map, size_t(want), off_t((first + p) * sizeof(uint64_t))) != want) {
            close(fd);
            return false;
        }
        for (size_t i = 0; i < n; i++)
            if (written(map[i])) dirty.push_back(uint32_t(p + i));
    }
    close(fd);
    return true;
}

// The pages of a kept table's mapped part written since the layout.
bool writtenpages(const layout &k, std::vector<uint32_t> &dirty)
{
    return writtenpages(reinterpret_cast<uintptr_t>(k.table + k.head) / PAGE, k.pages / PAGE, dirty);
}

// Lays a kept table out again: its written pages are written back or drop
// their private copies; the ragged ends are written. False when the mapping
// turns out not to be the layout's any more.
bool relay(const layout &k)
{
    const size_t total = k.count * k.size;
    const unsigned char *r = k.row.data();
    static std::vector<uint32_t> dirty;
    if (writtenpages(k, dirty) && dirty.size() <= KEEPPAGES) {
        for (uint32_t p : dirty) {
            const size_t from = k.head + size_t(p) * PAGE;
            writespan(k.table + from, from, PAGE, r, k.size);
        }
    } else if (madvise(k.table + k.head, k.pages, MADV_DONTNEED) != 0) {
        return false;
    }
    writespan(k.table, 0, k.head, r, k.size);
    writespan(k.table + k.head + k.pages, k.head + k.pages, total - k.head - k.pages, r, k.size);
    const size_t last = k.head + k.pages - PAGE;
    return samespan(k.table + k.head, k.head, PAGE, r, k.size) && samespan(k.table + last, last, PAGE, r, k.size);
}

// Resets rows first..last (inclusive) of a kept table, from row *next on,
// writing only the bytes the reset changes.
void resetspan(const layout &k, size_t first, size_t last, size_t *next, void (*reset)(void *),
               unsigned char *scratch)
{
    for (size_t i = std::max(first, *next); i <= last && i < k.count; i++) {
        unsigned char *p = k.table + i * k.size;
        std::memcpy(scratch, p, k.size);
        reset(scratch);
        size_t a = 0, b = k.size;
        while (a < b && scratch[a] == p[a]) a++;
        while (b > a && scratch[b - 1] == p[b - 1]) b--;
        if (a < b) std::memcpy(p + a, scratch + a, b - a);
    }
    *next = std::max(*next, last + 1);
}

// Zeros the n bytes at p, writing only the lines of 64 bytes that do not
// read zero already: a table zeroed again before anything wrote it costs
// reads alone, and a line a battle never wrote stays clean.
void zerodirty(unsigned char *p, size_t n)
{
    constexpr size_t LINE = 64;
    const uintptr_t a = reinterpret_cast<uintptr_t>(p);
    size_t head = std::min(n, (LINE - a % LINE) % LINE);
    if (head) std::memset(p, 0, head);
    size_t i = head;
    // A line is read as four words of 16 bytes.
    using quad = uint64_t __attribute__((vector_size(16)));
    for (; i + LINE <= n; i += LINE) {
        quad w[4];
        std::memcpy(w, p + i, LINE);
        const quad any = (w[0] | w[1]) | (w[2] | w[3]);
        if (any[0] | any[1]) std::memset(p + i, 0, LINE);
    }
    if (i < n) std::memset(p + i, 0, n - i);
}

}  // namespace

bool fillrows(void *table, size_t count, const void *row, size_t size)
{
#if defined(__linux__) && defined(MFD_CLOEXEC)
    if (size == 0 || count == 0) return true;
    auto *t = static_cast<unsigned char *>(table);
    const auto *r = static_cast<const unsigned char *>(row);
    const size_t total = count * size;
    if (!rowfillplain) {
        const layout *k = findkept(t, count, size);
        if (k && std::memcmp(k->row.data(), r, size) == 0 && relay(*k)) return true;
    }
    forgetrows(t, total);
    const uintptr_t a = reinterpret_cast<uintptr_t>(t);
    const size_t head = (PAGE - a % PAGE) % PAGE;
    if (head >= total) return false;
    const size_t pages = (total - head) / PAGE * PAGE;
    size_t run = std::lcm(size, PAGE);
    if (run > MAXRUN || pages < 2 * run) return false;
    // A few runs per mapping keep the count of mappings down.
    run *= std::max<size_t>(1, (size_t(1) << 20) / run);

    const int fd = memfd_create("rows", MFD_CLOEXEC);
    if (fd < 0) return false;
    // The run goes into the shared file in slices cut from one short copy
    // of the rows, so the only pages touched are the file's own.
    constexpr size_t SLICE = size_t(64) << 10;
    std::vector<unsigned char> buf(size + SLICE);
    writespan(buf.data(), 0, buf.size(), r, size);
    bool ok = true;
    for (size_t off = 0; ok && off < run; off += SLICE) {
        const size_t n = std::min(SLICE, run - off);
        ok = pwrite(fd, buf.data() + (head + off) % size, n, off_t(off)) == ssize_t(n);
    }
    size_t done = 0;
    while (ok && done < pages) {
        const size_t n = std::min(run, pages - done);
        void *p = mmap(t + head + done, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, fd, 0);
        ok = p != MAP_FAILED;
        done += n;
    }
    close(fd);
    // A mapping refused part-way leaves the table writable as it was:
    // write all of it.
    if (!ok) {
        writespan(t, 0, total, r, size);
        return true;
    }
    writespan(t, 0, head, r, size);
    writespan(t + head + pages, head + pages, total - head - pages, r, size);
    remember(t, count, r, size, head, pages);
    return true;
#else
    (void)table;
    (void)count;
    (void)row;
    (void)size;
    return false;
#endif
}

bool keeprows(void *table, size_t count, size_t size, void (*reset)(void *row))
{
    if (rowfillplain) return false;
    const layout *kp = findkept(table, count, size);
    if (!kp) return false;
    const layout &k = *kp;
    // Which pages were written is read before any is written here.
    static std::vector<uint32_t> dirty;
    if (!writtenpages(k, dirty)) return false;
    std::vector<unsigned char> scratch(size);
    const size_t total = count * size;
    size_t next = 0;
    // The ragged ends are the table's own pages: always reset.
    if (k.head > 0) resetspan(k, 0, (k.head - 1) / size, &next, reset, scratch.data());
    for (uint32_t p : dirty) {
        const size_t from = k.head + size_t(p) * PAGE;
        resetspan(k, from / size, (from + PAGE - 1) / size, &next, reset, scratch.data());
    }
    if (k.head + k.pages < total)
        resetspan(k, (k.head + k.pages) / size, count - 1, &next, reset, scratch.data());
    // Written pages that read as laid out again share the run once more,
    // when there are many.
    if (dirty.size() <= KEEPPAGES) return true;
    size_t runstart = 0, runlen = 0;
    auto flush = [&] {
        if (runlen) madvise(k.table + k.head + runstart * PAGE, runlen * PAGE, MADV_DONTNEED);
        runlen = 0;
    };
    for (uint32_t p : dirty) {
        const size_t from = k.head + size_t(p) * PAGE;
        if (!samespan(k.table + from, from, PAGE, k.row.data(), size)) continue;
        if (runlen && runstart + runlen != p) flush();
        if (!runlen) runstart = p;
        runlen++;
    }
    flush();
    return true;
}

void zerorows(void *table, size_t size)
{
    forgetrows(table, size);
    auto *t = static_cast<unsigned char *>(table);
    const uintptr_t a = reinterpret_cast<uintptr_t>(t);
    const size_t head = std::min(size, (PAGE - a % PAGE) % PAGE);
    const size_t pages = (size - head) / PAGE * PAGE;
    if (pages == 0 ||
        mmap(t + head, pages, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED) {
        std::memset(t, 0, size);
        return;
    }
    std::memset(t, 0, head);
    std::memset(t + head + pages, 0, size - head - pages);
}

void zerowritten(void *table, size_t size)
{
    if (size == 0) return;
    auto *t = static_cast<unsigned char *>(table);
    const uintptr_t a = reinterpret_cast<uintptr_t>(t);
    const size_t first = a / PAGE, n = (a + size - 1) / PAGE - first + 1;
    static std::vector<uint32_t> dirty;
    if (!writtenpages(first, n, dirty)) {
        std::memset(t, 0, size);
        return;
    }
    for (size_t i = 0; i < dirty.size();) {
        // A run of written pages p..q-1 is zeroed in one go.
        const size_t p = dirty[i];
        size_t q = p + 1;
        while (++i < dirty.size() && dirty[i] == q) q++;
        const uintptr_t lo = std::max(a, (first + p) * PAGE), hi = std::min(a + size, (first + q) * PAGE);
        zerodirty(t + (lo - a), hi - lo);
    }
}

void zerolines(void *table, size_t size)
{
    zerodirty(static_cast<unsigned char *>(table), size);
}

void zerowrittenrows(void *table, size_t rows, size_t stride, size_t bytes)
{
    if (rows == 0 || bytes == 0) return;
    auto *t = static_cast<unsigned char *>(table);
    const uintptr_t a = reinterpret_cast<uintptr_t>(t);
    const size_t span = (rows - 1) * stride + bytes;
    const size_t first = a / PAGE, n = (a + span - 1) / PAGE - first + 1;
    static std::vector<uint32_t> dirty;
    if (!writtenpages(first, n, dirty)) {
        for (size_t r = 0; r < rows; r++) std::memset(t + r * stride, 0, bytes);
        return;
    }
    for (size_t i = 0; i < dirty.size();) {
        // The rows' bytes inside a run of written pages p..q-1.
        const size_t p = dirty[i];
        size_t q = p + 1;
        while (++i < dirty.size() && dirty[i] == q) q++;
        const size_t lo = std::max(a, (first + p) * PAGE) - a, hi = std::min(a + span, (first + q) * PAGE) - a;
        for (size_t r = lo / stride; r < rows && r * stride < hi; r++) {
            const size_t from = std::max(lo, r * stride), to = std::min(hi, r * stride + bytes);
            if (from < to) zerodirty(t + from, to - from);
        }
    }
}

void forgetrows(void *table, size_t size)
{
    const auto *from = static_cast<const unsigned char *>(table);
    for (layout &k : kept) {
        if (!k.table) continue;
        const bool apart = k.table >= from + size || k.table + k.count * k.size <= from;
        if (!apart) k = layout{};
    }
}
