/*
 * Saves and loads three nation-by-nation byte tables through one shared writer and reader, each
 * table described by a constant row. The writer emits a mark, a triple for each entry that differs
 * from the default, and a closing -1. The reader refills the table with the default and lays the
 * triples over it, so both must use the same row.
 */
#include "gamefiles/diploio.h"

#include <cstring>

#include "gamefiles/fileheader.h"
#include "gamefiles/gfread.h"
#include "runtime/binio.h"
#include "runtime/log.h"
#include "world/tables/worldrecs.h"

namespace {

struct matrixform {
    const char *name;
    uint8_t (*m)[MAXNATIONS];
    int mark;
    uint8_t def;    // the value nobody writes
    // Files below this version hold no such block, not even its mark.
    int firstversion;
};

const matrixform WAR = {"warmatrix", warmatrix, 7711, 0, 0};
const matrixform LAST = {"lastdiplo", lastdiplo, 7751, 255, 613};
const matrixform NEG = {"negdiplo", negdiplo, 7761, 0, 614};

void putmatrix(const matrixform &x, FILE *f)
{
    wrint(x.mark, f);
    // Most nations' rows hold only the default and are passed over whole.
    uint8_t plain[MAXNATIONS];
    memset(plain, x.def, sizeof plain);
    for (int a = 0; a < MAXNATIONS; a++) {
        if (memcmp(x.m[a], plain, sizeof plain) == 0)
            continue;
        for (int b = 0; b < MAXNATIONS; b++) {
            if (x.m[a][b] == x.def)
                continue;
            // With only warmatrix[3][7] = 2 set, the block is 7711, 3, 7, 2, -1.
            wrshort(a, f);
            wrshort(b, f);
            wrbyte(x.m[a][b], f);
        }
    }
    wrshort(-1, f);
}

void getmatrix(const matrixform &x, FILE *f)
{
    dbg("get_%s\n", x.name);
    // A dry run consumes and checks the same bytes but leaves the table untouched.
    bool store = !gfdryrun;
    if (store)
        memset(x.m, x.def, sizeof(uint8_t) * MAXNATIONS * MAXNATIONS);
    // Tested after the reset, so an older file yields defaults, not stale values.
    if (fileversion < x.firstversion)
        return;
    if (rdint(f) != x.mark) {
        gfrefuse("bad %s header", x.name);
        return;
    }
    for (;;) {
        int a = rdshort_def(f, -1);
        if (a == -1)
            break;
        int b = rdshort(f);
        int v = rdbyte(f);
        if (a < 0 || a >= MAXNATIONS || b < 0 || b >= MAXNATIONS) {
            gfrefuse("bad %s %d %d %d", x.name, a, b, v);
            return;
        }
        if (store)
            x.m[a][b] = (uint8_t)v;
    }
}

}  // namespace

void put_warmatrix(FILE *f) { putmatrix(WAR, f); }
void put_lastdiplo(FILE *f) { putmatrix(LAST, f); }
void put_negdiplo(FILE *f) { putmatrix(NEG, f); }
void get_warmatrix(FILE *f) { getmatrix(WAR, f); }
void get_lastdiplo(FILE *f) { getmatrix(LAST, f); }
void get_negdiplo(FILE *f) { getmatrix(NEG, f); }
