#include "runtime/rowfill.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <numeric>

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
    // The run is written straight into the shared file.
    bool ok = ftruncate(fd, off_t(run)) == 0;
    if (ok) {
        void *f = mmap(nullptr, run, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        ok = f != MAP_FAILED;
        if (ok) {
            writespan(static_cast<unsigned char *>(f), head, run, r, size);
            munmap(f, run);
        }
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
