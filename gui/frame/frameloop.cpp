/*
 * Runs the frame loop behind every screen. A pass of modechange takes input, refreshes mouse and
 * virtual screen in readview, asks gui for an id, draws and paces, then runs the timed updates.
 * The results live in framestate, which the next pass and the screens read, and modestate holds
 * the warm-up count and the running mode. An id ends the loop without drawing that frame, though
 * the updates still run once with a frame time of 0.
 */
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

#include "battle/view/bvrun.h"
#include "gui/areas/guistep.h"
#include "gui/draw/guidraw.h"
#include "gui/boxes/boxstyle.h"
#include "gui/frame/frame.h"
#include "gui/frame/scenes.h"
#include "gui/frame/shot.h"
#include "gui/input/events.h"
#include "gui/record/record.h"
#include "gui/window/glwindow.h"
#include "map/view/labels.h"
#include "map/view/mapview.h"
#include "media/gl/glcaps.h"
#include "media/gl/glstate.h"
#include "media/sprite/sprdraw.h"
#include "net/framehooks.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/rng.h"
#include "scene3d/particles/partdraw.h"
#include "scene3d/particles/particle.h"
#include "screens/gfxquality.h"
#include "screens/dialogs/flash.h"
#include "runtime/exit.h"
#include "world/game/settings.h"

int virtw = 800, virth = 600;
// The last drawable size starts at -1, so the first readview reports a change.
framestaterec framestate = {0, 0, 0, 0, 0, 0, 0, 0, -1, -1, -1, -1, -1, -1, 0};
int frametraceon = 0;
std::string frametrace;

void ftrace(const char *step)
{
    if (!frametraceon) return;
    frametrace += step;
    frametrace += '\n';
}

void setvirtualscreen(int w, int h)
{
    // A minimised or empty drawable keeps the last virtual screen.
    if (w < 1 || h < 1) return;
    // Widened so the products below cannot overflow int.
    const long long lw = w, lh = h;
    // Compares the aspect with 4:3 by cross-multiplying, without rounding. 1920 x 1080 is wider
    // and gives 1066 x 600; 1280 x 1024 is taller and gives 800 x 640.
    if (lh * 800 < lw * 600) {
        virtw = static_cast<int>(lw * 600 / lh);
        virth = 600;
    } else {
        virtw = 800;
        virth = lw * 600 / 800 < lh ? static_cast<int>(lh * 800 / lw) : 600;
    }
    setparticle2dscale(static_cast<float>(w) / virtw, static_cast<float>(h) / virth);
}

void glcheck(const char *tag)
{
    if (debuglevel < 1) return;
    // Reads a single error flag, so the tag names the first check after the error, not the call
    // that caused it.
    const GLenum e = glGetError();
    if (e == GL_NO_ERROR) return;
    dbg("*** OpenGL Error [%s]: %s\n", tag, reinterpret_cast<const char *>(gluErrorString(e)));
    if (debuglevel >= 3) fatal("OpenGL error");
}

void SetMainEventMode(int mode)
{
    dbg("SetMainEventMode %d -> %d\n", modestate.current, mode);
    modestate.current = -1;
    modestate.main = mode;
}

int doubleclicked() { return isdoubleclick(); }

namespace {

// The drawable, the virtual screen and the mouse as one frame sees them;
// true when the drawable changed size.
bool readview()
{
    bool changed = false;
    if (scrw != framestate.lastw || scrh != framestate.lasth) {
        framestate.lastw = scrw;
        framestate.lasth = scrh;
        changed = true;
    }
    // The recording mode keeps the virtual screen it was given.
    if (!recordmode) setvirtualscreen(scrw, scrh);
    setspritevirtual(virtw, virth);
    // An empty drawable counts as one pixel to keep the mouse division valid.
    const int sw = scrw > 0 ? scrw : 1, sh = scrh > 0 ? scrh : 1;
    const float mx = static_cast<float>(virtw) * getmousex() / sw;
    const float my = static_cast<float>(virth) * getmousey() / sh;
    // Compared before the last position is overwritten below. Movement, a button or a key restarts
    // the idle time, which modechange adds to when it returns.
    if (mx != framestate.lastmx || my != framestate.lastmy) framestate.idletime = 0;
    framestate.lastmx = framestate.mousex = mx;
    framestate.lastmy = framestate.mousey = my;
    framestate.wheel = getwheel();
    framestate.buttons = getmousebuttons();
    if (framestate.buttons || haskey()) framestate.idletime = 0;
    return changed;
}

// Sleeps to the frame-rate target after a frame and measures it.
void pace()
{
    ftrace("pace");
    int ft = ticks() - framestate.framestart;
    const int target = bv_speedms();
    if (ft < target) {
        // With a target of 20 ms and 12 used, this sleeps 8. The time is then measured again,
        // since a sleep may overrun.
        mysleep(std::min(target - ft, 1000));
        ft = ticks() - framestate.framestart;
    }
    // Advances by the full time, so the next frame is measured from here. Only the animation time
    // is capped at 500 ms, which keeps a long stall from making things jump.
    framestate.framestart += ft;
    framestate.frametime = std::clamp(ft, 0, 500);
    modestate.cloudphase += framestate.frametime * 0.000025f;
    while (modestate.cloudphase >= 1) modestate.cloudphase -= 1;
    if (modestate.mode == 10) {
        modestate.lightning -= framestate.frametime / 1000.0f;
        // Refilled only once it is below -2, so it spends about two seconds under zero in each
        // round.
        if (modestate.lightning < -2) modestate.lightning = 15 + frand() * 30;
    }
}

void drawgui()
{
    ftrace("gui draw");
    glcheck("QS1");
    drawparts(0, 1, 0);
    drawparts(1, 0, 0);
    // The popup follows the areas so that it covers them, and the software mouse comes last to
    // stay on top of everything.
    drawguiareas();
    drawpopup();
    setupstatusoverlay();
    lobbystatusoverlay();
    drawflashmessage();
    glcheck("QS2");
    if (settings.softmouse) dsa(27, 0, 2, framestate.mousex, framestate.mousey - 14, 14, 14, 1, 1);
}

void drawframe()
{
    ftrace("draw");
    drawscene(framestate.framestart);
    drawgui();
    effecttick(framestate.looptime);
    initglstate();
    glFlush();
    // The picture must be taken before the swap, because the back buffer's content is undefined
    // afterwards.
    shotbeforeswap();
    ftrace("swap");
    opengl_swap();
    clearscene();
}

}  // namespace

int modechange(int wait, int mode)
{
    entermode(mode);
    const int wheelatstart = getwheel();
    if (framestate.framestart == 0) framestate.framestart = ticks();
    // Decided once, because wait shrinks as the loop runs. A wait of 50 with frames of 20 ms goes
    // to 30, 10 and -10 and ends after three frames; values 1 to 9 are never counted down.
    const bool budget = wait >= 10;
    int id = 0;
    for (;;) {
        ftrace("frame");
        runworkshopcallbacks();
        int level = gfxq.level + modestate.distadjust;
        if (level < 0) level = 10;
        setviewdistances(level);
        if (settings.glfinish) glFinish();
        ftrace("tievt");
        // The recording mode takes the script's input in place of the
        // window's events; past the script's end it ends the screen.
        if (recordmode) {
            modestate.warmup = 0;
            recordinput();
        } else {
            tievt();
            // A scripted run of the whole program ends in order when its
            // script is used up, as a player quitting would.
            if (scriptinputon && !scriptinput()) {
                dbg("the input script ended\n");
                fatalerror("");
            }
        }
        bool viewchanged = readview();

        bool warming = false;
        if (modestate.warmup > 0) {
            modestate.warmup--;
            warming = true;
            ftrace("warm-up");
        } else {
            ftrace("gui step");
            // Uses the length of the previous frame, as the current one is not measured until
            // pace.
            id = gui(framestate.frametime / 1000.0f, framestate.mousex, framestate.mousey, framestate.wheel,
                     framestate.buttons, 1);
        }
        if (recordmode) {
            // The frame as text in place of drawing.
            recordframe(id);
            if (id != 0)
                framestate.frametime = 0;
            else
                pace();
        } else if (id != 0) {
            framestate.frametime = 0;
        } else if (!input.visible) {
            ftrace("hidden");
            // A hidden window draws nothing but is still paced, or the loop would spin at full
            // speed.
            pace();
        } else if (warming && modestate.warmup > 0) {
            // Warm-up frames are neither drawn nor paced and count as 20 ms each, except the last:
            // a warm-up of 3 gives two such frames and then a drawn one.
            framestate.frametime = 20;
        } else {
            drawframe();
            pace();
        }

        ftrace("updates");
        int mapmoved = 0;
        sceneupdates(framestate.frametime, wheelatstart, &mapmoved);
        tickmaplabels(framestate.frametime / 1000.0f);
        pollsetupserver();
        introstep(framestate.frametime);
        if (budget) wait -= framestate.frametime;
        netframepoll(framestate.frametime);

        if (id != 0) break;
        if (wait > 0) relayoutboxes();
        // Leaves with id 0, so the caller can lay its screen out again for the new view.
        if (viewchanged || mapmoved || winstate.changed) {
            ftrace("view changed");
            break;
        }
        if (!(wait > 0 || modestate.warmup > 0)) break;
    }
    const int now = ticks();
    // Measured from return to return, so it includes the time the caller spends between calls.
    framestate.looptime = std::clamp(now - framestate.lastexit, 0, 500);
    framestate.lastexit = now;
    // Cleared only after the loop has tested it, so a change in the last frame is not carried into
    // the next call.
    winstate.changed = 0;
    framestate.idletime += framestate.looptime;
    return id;
}

int refreshviewport()
{
    // Leaves framestart alone, so the time spent in long work counts towards the next paced frame.
    runworkshopcallbacks();
    tievt();
    readview();
    pollsetupserver();
    return 0;
}
