// Until the stored-pretenders screen is built, the first stored design of
// the nation is the one taken.
#include "screens/homes/pretenders.h"

#include <cstdio>

#include "gamefiles/fileheader.h"
#include "runtime/fileops.h"
#include "runtime/folders.h"
#include "runtime/log.h"
#include "world/nations/nation.h"

namespace {

int firstslot(int n)
{
    if (n < 0 || n >= MAXNATIONS) return -1;
    for (int s = 0; s < NEWLORDSLOTS; s++) {
        char p[2600];
        if (gamefilepath(p, sizeof p, "newlords", 0, n, s) && fileexists(p)) return s;
    }
    return -1;
}

}  // namespace

int hasdesign(int n, int role)
{
    (void)role;
    return firstslot(n) >= 0;
}

int browsepretenders(int n, int role, const char *title, char *name, int size)
{
    (void)role;
    const int s = firstslot(n);
    dbg("%s: nation %d design %d\n", title, n, s);
    if (s >= 0 && name && size > 0) snprintf(name, static_cast<size_t>(size), "The god of design %d", s + 1);
    return s;
}
