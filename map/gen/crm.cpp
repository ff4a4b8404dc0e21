#include "map/gen/crm.h"

#include <atomic>
#include <cstring>

#include "map/gen/pipeline.h"
#include "map/gen/rmstate.h"
#include "map/picture/bigmap.h"
#include "media/image/imgfile.h"
#include "media/imgcache.h"
#include "media/image/pixops.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "runtime/paths.h"
#include "runtime/platform.h"
#include "runtime/threads.h"
#include "world/game/progress.h"
#include "world/game/settings.h"

namespace {

// The request handed to the generator thread. The thread reads it only
// while the flag is raised; the caller writes it only while the flag is
// down. Raising and lowering release what was written, the polls acquire it.
struct mapgenrequest {
    char name[200];
    char folder[2500];
    int width, height, provinces;
    float rugedness, seapart, mountpart;
    int progress, rivers, hwrap, vwrap, hills;
    float seasize;
    uint8_t *bp;
    int bpw, bph, bpacc, cave;
    std::atomic<int> flag{0};
    std::atomic<int> started{0};
    // Posted once per request. The idle thread waits on it rather than
    // polling with naps: a nap under the tests' clock moves that clock on,
    // and an idle thread polling would run it past any bound in seconds.
    mysem *work = nullptr;
};
mapgenrequest req;

void runrequest()
{
    CreateRandomMap(req.name, req.folder, req.width, req.height, req.provinces, req.rugedness, req.seapart,
                    req.mountpart, req.progress, req.rivers, req.hwrap, req.vwrap, req.hills, req.seasize, req.bp,
                    req.bpw, req.bph, req.bpacc, req.cave);
}

int mapgenthread(void *)
{
    for (;;) {
        semwait(req.work);
        runrequest();
        req.flag.store(0, std::memory_order_release);
    }
}

void sleepframe(const char *)
{
    mysleep(10);
}

}  // namespace

void (*crmwaitframe)(const char *caption) = sleepframe;

int mapgenstarted()
{
    return req.started.load();
}

void CRM(const char *caption, const char *name, const char *folder, int width, int height, int provinces,
         float rugedness, float seapart, float mountpart, int progress, int rivers, int hwrap, int vwrap, int hills,
         float seasize, const char *blueprintpath, int cave)
{
    dbg("CreateRandomMap, blueprint '%s', prov %d\n", blueprintpath ? blueprintpath : "", provinces);
    fatalif(provinces < 1, "CRM: no provinces");
    mystrcpy(req.name, name ? name : "", sizeof req.name);
    mystrcpy(req.folder, folder ? folder : "", sizeof req.folder);
    initrmnoise();
    req.width = width;
    req.height = height;
    req.provinces = provinces;
    req.rugedness = rugedness;
    req.seapart = seapart;
    req.mountpart = mountpart;
    req.progress = progress;
    req.rivers = rivers;
    req.hwrap = hwrap;
    req.vwrap = vwrap;
    req.hills = hills;
    req.seasize = seasize;
    req.bpacc = settings.blueacc;
    req.cave = cave;
    freeif(req.bp);
    req.bp = nullptr;
    req.bpw = req.bph = 0;
    if (blueprintpath && blueprintpath[0]) {
        if (fileexists(blueprintpath)) {
            req.bp = loadimg(blueprintpath, &req.bpw, &req.bph, 0);
            if (!req.bp) req.bpw = req.bph = 0;
            // The loader gives the bottom row first; the generator reads row
            // 0 as the map's north, as the picture shows it.
            else flipimg32(req.bp, req.bpw, req.bph);
            dbg("bpimg %dx%d\n", req.bpw, req.bph);
        } else {
            dbg("*** CRM: blueprint '%s' not found\n", blueprintpath);
        }
    }
    if (settings.nothread || settings.textonly) {
        runrequest();
    } else {
        progressrecordonly(1);
        if (!req.started.load()) {
            req.work = createsem(0);
            if (!req.work || !createthread(mapgenthread, nullptr)) fatal("CRM: no generator thread");
            req.started.store(1);
        }
        mysleep(10);
        req.flag.store(1, std::memory_order_release);
        sempost(req.work);
        while (req.flag.load(std::memory_order_acquire)) crmwaitframe(caption);
        progressrecordonly(0);
    }
    dbg("CRM check for balanced, '%s'\n", blueprintpath ? blueprintpath : "");
    FlushBigMapCache();
    clearimgcache();
}
