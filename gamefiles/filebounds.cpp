#include "gamefiles/filebounds.h"

#include <sys/stat.h>

#include "runtime/log.h"
#include "world/messages/msgstore.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/provinces/fort.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

namespace {

constexpr int64_t KB = 1024;
constexpr int64_t MB = 1024 * KB;

// Every record is written as at most its own fields, each no wider on the
// disk than in the table; a sparse row writes an index beside each value,
// so twice the table's bytes holds any row the writer can make. The fixed
// parts (headers, names, settings, score lists) fit in the slack.
constexpr int64_t twice(int64_t bytes) { return 2 * bytes; }

constexpr int64_t units = int64_t(MAXUNITS) * sizeof(unitrec) + int64_t(MAXCOMS) * sizeof(comrec);
constexpr int64_t lands = int64_t(MAXLAND) * (sizeof(landrec) + sizeof(landmaprec));
constexpr int64_t realms = int64_t(MAXNATIONS) *
    (sizeof(kingdomrec) + sizeof(dominionrec) + sizeof(spellstuffrec) + sizeof(nationrec));
constexpr int64_t messages = int64_t(MAXMSG) * sizeof(msgrec) +
    int64_t(MSGNATIONS) * PMSGSLOTS * sizeof(pmsgrec);
constexpr int64_t others = int64_t(MAXENCH) * sizeof(enchrec) + int64_t(MAXMERC) * sizeof(mercrec) +
    int64_t(MAXPLANES) * sizeof(planerec) + int64_t(MAXFORTS) * sizeof(fortrec);

// The whole world: every table the world file holds.
constexpr int64_t worldmax = twice(units + lands + realms + messages + others) + 4 * MB;
// One nation's orders: its provinces (at most all of them), its realm, all
// units and commanders (a nation may own them all) and its outgoing letters.
constexpr int64_t ordersmax = twice(units + lands + sizeof(kingdomrec) + sizeof(spellstuffrec) +
                                    int64_t(PMSGSLOTS) * sizeof(pmsgrec)) + 1 * MB;
// A stored god: one commander, its unit and the realm choices of the design.
constexpr int64_t designmax = twice(sizeof(unitrec) + sizeof(comrec) + sizeof(kingdomrec) +
                                    sizeof(dominionrec) + sizeof(spellstuffrec)) + 64 * KB;
// One battle: the units and commanders that can stand in one province and
// the lands around it, with the battle's settings.
constexpr int64_t replaymax = twice(units + lands) + 1 * MB;
// A turn file is the nation's view of the world with the replays of its
// battles after it.
constexpr int64_t turnmax = worldmax + replaymax;
// A map file: per province its title and terrain lines, up to MAXNBR
// neighbour and neighbourspec lines and the few other commands, each line
// no longer than the map reader's longest (a name or a description line);
// plus the map's own description and settings.
constexpr int64_t maplinemax = 512;
constexpr int64_t maplinesperprov = 2 * MAXNBR + 32;
constexpr int64_t mapmax = int64_t(MAXLAND) * maplinesperprov * maplinemax + 4 * MB;
// A picture recipe: the header, a 12-byte record per province and four
// bytes for each pixel of the largest picture.
constexpr int64_t recipeside = 64 * 1024;
constexpr int64_t recipemax = 38 + 12 * int64_t(MAXLAND) + 4 * recipeside * recipeside + 4;

struct boundrow {
    filekind kind;
    const char *name;
    int64_t bytes;
};
constexpr boundrow BOUNDS[] = {
    {filekind::orders, "order file", ordersmax},
    {filekind::turn, "turn file", turnmax},
    {filekind::world, "world file", worldmax},
    {filekind::design, "stored design", designmax},
    {filekind::map, "map file", mapmax},
    {filekind::recipe, "map picture recipe", recipemax},
    {filekind::replay, "battle replay", replaymax},
};
static_assert(sizeof BOUNDS / sizeof BOUNDS[0] == static_cast<int>(filekind::count));

const boundrow *rowof(filekind k)
{
    for (const boundrow &r : BOUNDS)
        if (r.kind == k)
            return &r;
    return nullptr;
}

}  // namespace

int64_t filebound(filekind k)
{
    const boundrow *r = rowof(k);
    return r ? r->bytes : 0;
}

const char *filekindname(filekind k)
{
    const boundrow *r = rowof(k);
    return r ? r->name : "file";
}

filefit checkfilefit(const char *path, filekind k)
{
    struct stat st;
    if (!path || stat(path, &st) != 0)
        return filefit::missing;
    if (!S_ISREG(st.st_mode))
        return filefit::notregular;
    if (static_cast<int64_t>(st.st_size) > filebound(k))
        return filefit::toobig;
    return filefit::fits;
}

int fitsbound(const char *path, filekind k)
{
    switch (checkfilefit(path, k)) {
    case filefit::fits:
        return 1;
    case filefit::missing:
        return 0;
    case filefit::notregular:
        warn("%s is no regular file and is not read as a %s\n", path, filekindname(k));
        return 0;
    case filefit::toobig:
        warn("%s is larger than any %s can be (%lld bytes) and is not read\n", path,
             filekindname(k), static_cast<long long>(filebound(k)));
        return 0;
    }
    return 0;
}
