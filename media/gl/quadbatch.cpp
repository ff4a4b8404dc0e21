/*
 * Keeps one record of the open begin: beginquad continues it or replaces it, and endquad closes it
 * unless batchquads allows runs. setrendermode itself calls endquadrun, which does nothing once
 * the record is closed.
 */
#include "media/gl/quadbatch.h"

#include <GL/gl.h>

#include "media/gl/glseam.h"
#include "media/gl/texture.h"

quadcounts quadstats;

namespace {

struct runstate {
    int allowed = 0;
    int open = 0;
    int tex = 0, mode = -1;
};
runstate run;

}  // namespace

void endquadrun()
{
    if (!run.open) return;
    run.open = 0;
    if (glhascontext()) glEnd();
}

void batchquads(int on)
{
    if (!on) endquadrun();
    run.allowed = on ? 1 : 0;
}

int batchingquads() { return run.allowed; }

int quadrunopen() { return run.open; }

int quadruntexture() { return run.open ? run.tex : 0; }

void beginquad(int tex, int mode)
{
    quadstats.quads++;
    if (run.open && run.tex == tex && run.mode == mode) return;
    // Closed first, since GL accepts no bind or state change between begin and end.
    endquadrun();
    setrendermode(tex, mode);
    run.tex = tex, run.mode = mode;
    run.open = 1;
    quadstats.runs++;
    if (glhascontext()) glBegin(GL_QUADS);
}

void endquad()
{
    if (!run.allowed) endquadrun();
}
