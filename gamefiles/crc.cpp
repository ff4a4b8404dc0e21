#include "gamefiles/crc.h"
#include "gamefiles/filebounds.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "runtime/heap.h"
#include "runtime/fileops.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/exit.h"

int readcrc = 0;

int calccrc(const uint8_t *buf, int64_t n, int trailer)
{
    readcrc = 0;
    fatalif(buf == nullptr, "calccrc: bad ptr");
    if (!buf)
        return 0;
    if (trailer) {
        if (n < 2)
            return 0;
        n -= 2;
        readcrc = buf[n] | (buf[n + 1] << 8);
    }
    unsigned s = 0;
    for (int64_t k = 0; k < n; k++)
        s = (s + randtab[(buf[k] + s) & 0xff]) & 0xffff;
    return (int)s;
}

int addcrc(const char *path)
{
    uint8_t *data = (uint8_t *)myloadmalloc(path);
    long long n = myloadsize;
    int crc = calccrc(data, n, 0);
    // The file with its checksum is written beside the old one and renamed
    // over it when whole: a full disk leaves the old file as it was.
    char temp[2610];
    if (snprintf(temp, sizeof temp, "%s.tmp", path) >= (int)sizeof temp) {
        myfree(data);
        fatalerror("addcrc: can't open file");
        return 0;
    }
    unlink(temp);
    int fd = open(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    FILE *f = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    if (!f) {
        if (fd >= 0)
            close(fd);
        myfree(data);
        fatalerror("addcrc: can't open file");
        return 0;
    }
    bool ok = fwrite(data, 1, (size_t)n, f) == (size_t)n;
    uint8_t tail[2] = {(uint8_t)(crc & 0xff), (uint8_t)(crc >> 8)};
    ok = fwrite(tail, 1, 2, f) == 2 && ok;
    ok = fflush(f) == 0 && fsync(fileno(f)) == 0 && ok;
    ok = fclose(f) == 0 && ok;
    myfree(data);
    ok = ok && rename(temp, path) == 0;
    if (!ok) {
        unlink(temp);
        fatalerror("addcrc: can't write file");
    }
    // The rename lasts only once the folder is synced too.
    if (syncfolderof(path) != 0)
        dbg("addcrc: the folder of %s could not be synced\n", path);
    dbg2("addcrc: done\n");
    return crc;
}

int checkcrc(const char *path)
{
    dbg2("checkcrc: %s\n", path);
    fatalif(randtab[0] == 0, "cc corrupt randtab");
    // A missing or empty file holds no checksum: it fails, and the caller
    // reports the file as damaged. So does one larger than any game file
    // can be, unread: the largest kind is the turn file.
    if (checkfilefit(path, filekind::turn) != filefit::fits) {
        readcrc = 0;
        return 0;
    }
    uint8_t *data = (uint8_t *)tryloadmalloc(path);
    if (!data)
        return 0;
    long long n = myloadsize;
    if (n < 2) {
        myfree(data);
        readcrc = 0;
        dbg2("checkcrc: %s too short (%lld)\n", path, n);
        return 0;
    }
    int crc = calccrc(data, n, 1);
    myfree(data);
    dbg2("checkcrc done. len %d crc %d readcrc %d\n", (int)n, crc, readcrc);
    return crc == readcrc;
}
