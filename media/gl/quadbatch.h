// Runs of textured quads: while a run is allowed, quads of one texture and
// render mode given one after another share one begin and end, so a screen
// of icons from a few sprite pages costs a few draws instead of one per
// icon. Anything that binds another texture or sets another render mode
// (setrendermode), makes or deletes a texture, ends the open run first;
// colours may change inside a run. Main thread only. Without a context the
// bookkeeping runs all the same (the tests count runs) and no GL is called.
#pragma once

// Allows runs (1) or ends the open one and draws every quad alone again (0).
void batchquads(int on);
int batchingquads();
// Before the corners of one quad: binds tex with mode and opens GL_QUADS,
// or continues the open run when it has the same texture and mode.
void beginquad(int tex, int mode);
// After the corners: ends the quad's begin unless a run keeps it open.
void endquad();
// Ends an open run (the GL end); nothing when none is open.
void endquadrun();
// 1 while a begin is open; the open run's texture (0 none).
int quadrunopen();
int quadruntexture();

// What the runs did since the last clear, for the tests and benchmarks.
struct quadcounts {
    long runs;   // begins issued
    long quads;  // quads given
};
extern quadcounts quadstats;
