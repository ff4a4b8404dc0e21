// The set of integer lists.
#include "runtime/intlists.h"

#include "runtime/heap.h"
#include "runtime/exit.h"

namespace {

// One set for the whole process; the blocks come from the guarded heap so
// that an overrun is caught when the set is released.
struct listset {
    int *lists[MAXINTLISTS];
    int counts[MAXINTLISTS];
    int inuse;     // lists in the current set
    int capacity;  // elements per list
};

listset ls;

int outside(int list)
{
    return list < 0 || list >= ls.inuse;
}

}  // namespace

void initlists(int count, int capacity)
{
    fatalif(count < 0 || count > MAXINTLISTS, "initlists: bad list count");
    // 4-byte elements: the block size must stay within what the heap takes.
    fatalif(capacity < 0 || capacity > 0x1fffffff, "initlists: bad capacity");
    for (int i = 0; i < MAXINTLISTS; i++) {
        if (ls.lists[i]) myfree(ls.lists[i]);
        ls.lists[i] = nullptr;
        ls.counts[i] = 0;
    }
    ls.inuse = count;
    ls.capacity = capacity;
    for (int i = 0; i < count; i++) ls.lists[i] = (int *)mymalloc((long long)capacity * 4);
}

int pushlist(int list, int value)
{
    if (outside(list)) return -1;
    if (ls.counts[list] >= ls.capacity) return -1;
    int pos = ls.counts[list]++;
    ls.lists[list][pos] = value;
    return pos;
}

int poplist(int list)
{
    if (outside(list)) return -1;
    if (ls.counts[list] <= 0) return -1;
    return ls.lists[list][--ls.counts[list]];
}

int listcount(int list)
{
    if (outside(list)) return -1;
    return ls.counts[list];
}

int nonemptylists()
{
    int n = 0;
    for (int i = 0; i < ls.inuse; i++)
        if (ls.counts[i] > 0) n++;
    return n;
}

int appendlist(int src, int dst)
{
    if (outside(src) || outside(dst)) return 0;
    // Appending a list to itself copies only what it held at the start.
    int n = ls.counts[src];
    for (int i = 0; i < n; i++)
        if (pushlist(dst, ls.lists[src][i]) < 0) return 0;
    return 1;
}

void clearlist(int list)
{
    if (outside(list)) return;
    ls.counts[list] = 0;
}
