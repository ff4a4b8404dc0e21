#include "gamefiles/crc.h"

#include <cstdio>

#include "runtime/heap.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "startup/exit.h"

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
    FILE *f = fopen(path, "wb");
    if (!f) {
        myfree(data);
        fatalerror("addcrc: can't open file");
        return 0;
    }
    bool ok = fwrite(data, 1, (size_t)n, f) == (size_t)n;
    uint8_t tail[2] = {(uint8_t)(crc & 0xff), (uint8_t)(crc >> 8)};
    ok = fwrite(tail, 1, 2, f) == 2 && ok;
    ok = fclose(f) == 0 && ok;
    myfree(data);
    if (!ok)
        fatalerror("addcrc: can't write file");
    dbg2("addcrc: done\n");
    return crc;
}

int checkcrc(const char *path)
{
    dbg2("checkcrc: %s\n", path);
    fatalif(randtab[0] == 0, "cc corrupt randtab");
    // A missing or empty file holds no checksum: it fails, and the caller
    // reports the file as damaged.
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
