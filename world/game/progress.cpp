/*
 * Keeps one progress record behind one mutex; each function here reaches it through a
 * progressguard, which locks until its scope ends. The mutex is not recursive, so never nest
 * guards.
 */
#include "world/game/progress.h"

#include <cstring>

#include "runtime/platform.h"

namespace {

std::mutex lock;
progressrec pb{0, "", 0, "", 0, 1};

}  // namespace

progressguard::progressguard() : rec(pb), hold(lock) {}
progressguard::~progressguard() = default;

void progressrecordonly(int on)
{
    progressguard g;
    g.rec.drawing = on ? 0 : 1;
}

void progressread(char *text, int n, int *pct)
{
    progressguard g;
    if (text && n > 0) mystrcpy(text, g.rec.rectext, n);
    if (pct) *pct = g.rec.recpct;
}

void resetprogressrec()
{
    progressguard g;
    g.rec = progressrec{0, "", 0, "", 0, 1};
}
