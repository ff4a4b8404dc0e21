#include "runtime/rowfill.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

constexpr size_t PAGE = 4096;
// The shared run is rows and pages at once; past this the table is written.
constexpr size_t MAXRUN = size_t(4) << 20;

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

}  // namespace

bool fillrows(void *table, size_t count, const void *row, size_t size)
{
#if defined(__linux__) && defined(MFD_CLOEXEC)
    if (size == 0 || count == 0) return true;
    auto *t = static_cast<unsigned char *>(table);
    const auto *r = static_cast<const unsigned char *>(row);
    const size_t total = count * size;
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
    return true;
#else
    (void)table;
    (void)count;
    (void)row;
    (void)size;
    return false;
#endif
}

void zerorows(void *table, size_t size)
{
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
