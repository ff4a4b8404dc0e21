/*
 * Makes several random maps at once by running copies of the program and watching for the files
 * they leave. CreateRandomMapBunch repeats one pass: count the finished maps, start at most one
 * child, build the box and take the player's choice. The random number b.nbr ties the children's
 * files to this run, and bunchdone's count is how the loop learns of their progress. Cancel, a
 * failed start and a saved map all end in bunchcleanup.
 */
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gui/areas/areas.h"
#include "gui/areas/keys.h"
#include "gui/box/builders.h"
#include "gui/box/items.h"
#include "gui/box/text.h"
#include "gui/controls/sprites.h"
#include "gui/dialogs/prompts.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "gui/layout/slots.h"
#include "map/gen/rmstate.h"
#include "media/image/imgfile.h"
#include "runtime/boxmsg.h"
#include "runtime/folders.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/spawn.h"
#include "runtime/sysinfo.h"
#include "scene3d/nebula/nebula.h"
#include "screens/randmap/randmap.h"
#include "screens/randmap/rmfiles.h"
#include "world/game/settings.h"

// A pointer, so that another processor count can be put in place of numcpus; it is asked again on
// each pass.
int (*bunchcpus)() = numcpus;

namespace {

constexpr int BU_CANCEL = 1, BU_PREVIEW = 1000;

// started is also the index of the next child, and started - done is how many are at work.
// seapart, mountpart and seasize are fractions, with 0.3 for 30 per cent, while rugedness is a
// whole percentage.
struct bunchrun {
    int nbr, maps, cpus;
    int width, height, provinces, rugedness, rivers, hwrap, vwrap, hills;
    float seapart, mountpart, seasize;
    int started = 0, done = 0;
};

// The program the children are: ours, by the path we were started with
// (looked up on the search path when it names no folder, as it was).
const char *childprogram()
{
    // Without a known path the Linux link /proc/self/exe leads to the running program.
    return exepath[0] ? exepath : "/proc/self/exe";
}

// Starts the next child: false when it could not be started.
bool startchild(bunchrun &b)
{
    const std::vector<std::string> words =
        bunchwords(b.nbr, b.started, b.width, b.height, b.provinces, b.rugedness, b.seapart, b.mountpart, b.rivers,
                   b.hwrap, b.vwrap, b.hills, b.seasize);
    std::string line = childprogram();
    for (const std::string &w : words) line += " " + w;
    dbg("System command: %s\n", line.c_str());
    // The child inherits our environment, and with it the same map and
    // configuration folders.
    const int r = spawndetached(childprogram(), words, spawnopts{});
    if (r < 0) return false;
    dbg("returned %d\n", r);
    b.started++;
    return true;
}

void buildpass(const bunchrun &b)
{
    boxtitle("Working on %d maps, %d/%d completed", b.started - b.done, b.done, b.maps);
    boxcontrol(8);
    if (b.done == 0) {
        boxtext(0, "Please wait, this can take a long time.");
        boxvspace(5);
    } else {
        std::vector<int> shown;
        bunchdone(b.nbr, b.maps, &shown);
        // SBS takes a factor of the base size, so the current size is kept as such a ratio and put
        // back after the pictures.
        const float keep = boxtextsize() / basetextsize();
        setnewlinemode(0);
        SBS(8);
        int inrow = 0;
        for (const int i : shown) {
            const std::string tga = bunchfile(b.nbr, i, ".tga");
            int w = 0, h = 0;
            float scale = 1.3f;
            // The picture's own shape is used up to 1.3 wide to 1 high: 1000x1000 gives 1.0, while
            // 1536x1024 or an unreadable file stays at 1.3. long long keeps the products from
            // overflowing.
            if (tgafileinfo(tga.c_str(), &w, &h) == 1 && w > 0 && h > 0 && static_cast<long long>(w) * 100 <= static_cast<long long>(h) * 130)
                scale = static_cast<float>(w) / static_cast<float>(h);
            boximage(BU_PREVIEW + i, scale, 0, "%s", tga.c_str());
            if (++inrow == 4) {
                inrow = 0;
                boxline();
            }
        }
        SBS(keep);
        setnewlinemode(1);
        boxline();
    }
    boxcontrol(9);
    boxvspace(5);
    boxtext(BU_CANCEL, "Cancel");
    addshortcut(BU_CANCEL, key_esc);
    useslider(0);
    showbox(-1, -1);
}

// The preview of child i in large: 1 save, 0 back to the bunch.
int preview(const bunchrun &b, int i)
{
    for (;;) {
        clearbox();
        boxcontrol(9);
        SBS(25);
        boximage(0, 1.3f, 0, "%s", bunchfile(b.nbr, i, ".tga").c_str());
        SBS(1);
        boxtext(1, "Save Map");
        boxtext(2, "Cancel");
        addshortcut(1, key_return);
        addshortcut(2, key_esc);
        showbox(-1, -1);
        const int id = modechange(1, 0);
        if (id == 1) return 1;
        if (id == 2) return 0;
    }
}

}  // namespace

void CreateRandomMapBunch(int width, int height, int provinces, int rugedness, float seapart, float mountpart,
                          int, int rivers, int hwrap, int vwrap, int hills, float seasize)
{
    if (settings.mapbunch < 1) return;
    initrmnoise();
    bunchrun b{};
    b.nbr = rnd(100000);
    b.maps = settings.mapbunch;
    b.width = width < 100 ? 100 : width;
    b.height = height < 100 ? 100 : height;
    b.provinces = provinces;
    b.rugedness = rugedness;
    b.seapart = seapart;
    b.mountpart = mountpart;
    b.rivers = rivers;
    b.hwrap = hwrap;
    b.vwrap = vwrap;
    b.hills = hills;
    b.seasize = seasize;
    std::remove(bunchkillfile(b.nbr).c_str());
    setnebulacolor(-1);
    b.cpus = bunchcpus();
    dbg("CreateRandomMapBunch, cpus %d\n", b.cpus);
    clearslider(0);
    for (bool going = true; going;) {
        clearbox();
        b.done = bunchdone(b.nbr, b.maps, nullptr);
        b.cpus = bunchcpus();
        // With 4 processors, 10 maps, 6 started and 2 done, 4 are at work and nothing starts; when
        // a third finishes, the next pass starts child 6.
        if (b.started - b.done < b.cpus && b.started < b.maps && !startchild(b)) {
            boxmsg("system command failed");
            break;
        }
        buildpass(b);
        const int id = modechange(100, 5);
        saveslider(0);
        if (id == BU_CANCEL) break;
        // The sign is dropped, so -1003 and 1003 both mean child 3. Smaller ids and ones past the
        // bunch just lead to the next pass.
        const int child = std::abs(id) - BU_PREVIEW;
        if (std::abs(id) < BU_PREVIEW || child >= b.maps) continue;
        if (!preview(b, child)) continue;
        char name[26] = "";
        askstring("Enter map name", name, sizeof name, 1);
        bunchsave(b.nbr, child, name);
        // The loop ends here, and the cleanup runs only after the chosen map has been saved.
        going = false;
    }
    // Counted again: a child may have finished while the player chose.
    bunchcleanup(b.nbr, b.maps, b.started - bunchdone(b.nbr, b.maps, nullptr));
    clearbox();
}
