#include "screens/glflush.h"

#include "gui/boxes/guitex.h"
#include "gui/frame/glstart.h"
#include "gui/frame/scenes.h"
#include "gui/window/glwindow.h"
#include "map/picture/maptex.h"
#include "media/gl/atlas.h"
#include "media/sprite/sprstore.h"
#include "media/text/print.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "scene3d/models/veskal.h"
#include "scene3d/particles/partdraw.h"
#include "scene3d/relief/chunks.h"
#include "scene3d/terrain/terrgrid.h"
#include "runtime/folders.h"
#include "world/game/settings.h"

int glflushes = 0, glreloads = 0;

void flushopengl()
{
    // Without a live context no GL object was ever made.
    if (!winstate.live) return;
    dbg2("flushopengl\n");
    glflushes++;
    freetiletex();
    freebigmaptex();
    freeworldchunks();
    freechunkindex();
    flushtreelists();
    freefxtex();
    freepart2dtex();
    freescenetex();
    flushtextcache();
    freespritetextures();
    // The models keep their triangles and pixels; drawing makes their
    // textures and lists again.
    ReleaseVeskalGL();
    // The atlas keeps its pages and uploads them again; the GUI's pictures
    // load again on first use.
    ResetAtlasTextures();
    FlushGUI();
}

void reloadopengl()
{
    dbg2("reloadopengl\n");
    glreloads++;
    setglquality();
    loadtiletex(datapath, settings.filtering >= 2);
    loadfxtex(datapath, "expl_white.tga", "smoke_white.tga");
    // The sky and the nebula load their pictures again when next drawn.
    PrepareAllAtlases();
}

namespace {
[[maybe_unused]] const bool torndown = (setteardown(teardown::glflush, flushopengl), true);
}
