/*
 * Turns the labelled sprite values of the item table into plain sprite numbers, once per process.
 * itemsprites gathers the label numbers and hands them to applyitemlabels, which rewrites the
 * table in place. The done flag matters because a second pass would read a converted number of
 * 1000 or more as a label again.
 */
#include "magic/itemsprs.h"

#include "media/sprite/sprstore.h"
#include "world/tables/item.h"
#include "runtime/log.h"
#include "runtime/exit.h"
#include "world/game/settings.h"

namespace {

constexpr int itemsprfile = 2;
constexpr int maxlabels = 50;
constexpr int labelstep = 1000;
constexpr int sprspace = 24576;

int done = 0;

}  // namespace

void itemsprites()
{
    if (settings.textonly || done) return;
    done = 1;
    int labels[maxlabels] = {};
    int count = 1;  // label 0 is sprite 0
    for (; count < maxlabels; count++) {
        const int s = sprlabel(itemsprfile, count);
        // The first negative answer ends the labels, so count is one past the last label known.
        if (s < 0) break;
        labels[count] = s;
        dbg2("Item sprite label %d = %d\n", count, s);
    }
    applyitemlabels(labels, count);
}

int itemsprsdone() { return done; }

void applyitemlabels(const int *labels, int count)
{
    for (int i = 0; i < MAXITEMS && !isitemend(i); i++) {
        itemrec &it = item[i];
        if (it.spr < labelstep) continue;
        // With labels[2] = 340, a value of 2017 is label 2, offset 17, and becomes sprite 357.
        const int label = it.spr / labelstep, offset = it.spr % labelstep;
        if (label >= maxlabels) fatal("bad label, item %s (%d)", it.name, i);
        const int s = (label < count ? labels[label] : 0) + offset;
        if (s >= sprspace) fatal("bad sprnbr, item %s (%d) %d,%d,%d", it.name, i, s, label, offset);
        // sprspace is below 32768, so the narrowing keeps the value.
        it.spr = int16_t(s);
    }
}

// The item box draws the picture; until the sprite store can draw, only the
// item's sprite file is made ready.
void itemsprcallback(int, int, int inr)
{
    if (inr < 0) return;
    fetchspr(itemsprfile, 0, 0);
}
