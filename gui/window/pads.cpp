/*
 * Polls up to MAXPADS game pads and opens or closes the on-screen keyboard, with the device calls
 * and the opener reached through the padcalls table so that a test can swap them. initgamepads
 * fills the shared pads table by device index, and the name, axis and button readers look a pad up
 * by that same index through slot. A reader tries the controller handle before the joystick handle
 * and falls back to zero or a placeholder name when neither is set. The keyboard calls keep their
 * open flag in the same table and hand a URL to an external program.
 */
#include "gui/window/pads.h"

#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <cstdlib>

#include "gui/window/glwindow.h"
#include "runtime/log.h"
#include "runtime/platform.h"

padtablerec pads = {};

namespace {

int sdlinit() { return SDL_InitSubSystem(SDL_INIT_JOYSTICK); }
int sdliscontroller(int i) { return SDL_IsGameController(i) ? 1 : 0; }
void *sdlopencontroller(int i) { return SDL_GameControllerOpen(i); }
void *sdlopenjoystick(int i) { return SDL_JoystickOpen(i); }
const char *sdlcontrollername(void *c) { return SDL_GameControllerName(static_cast<SDL_GameController *>(c)); }
const char *sdljoystickname(int i) { return SDL_JoystickNameForIndex(i); }
int sdlcontrolleraxis(void *c, int axis)
{
    return SDL_GameControllerGetAxis(static_cast<SDL_GameController *>(c), static_cast<SDL_GameControllerAxis>(axis));
}
int sdljoystickaxis(void *j, int axis) { return SDL_JoystickGetAxis(static_cast<SDL_Joystick *>(j), axis); }
int sdlcontrollerbutton(void *c, int button)
{
    return SDL_GameControllerGetButton(static_cast<SDL_GameController *>(c),
                                       static_cast<SDL_GameControllerButton>(button));
}
int sdljoystickbutton(void *j, int button) { return SDL_JoystickGetButton(static_cast<SDL_Joystick *>(j), button); }
int sdljoystickinfo(void *j, int *axes, int *buttons, int *balls)
{
    auto *js = static_cast<SDL_Joystick *>(j);
    *axes = SDL_JoystickNumAxes(js);
    *buttons = SDL_JoystickNumButtons(js);
    *balls = SDL_JoystickNumBalls(js);
    return 0;
}

// The opener runs detached with its own argument vector; no shell ever sees
// the words.
void spawnopener(const char *const argv[])
{
    // Two forks: the middle child exits at once and is reaped below, so the opener is orphaned to
    // the system and leaves no zombie here.
    const pid_t pid = fork();
    if (pid < 0) {
        dbg("could not start %s\n", argv[0]);
        return;
    }
    if (pid == 0) {
        if (fork() == 0) {
            execvp(argv[0], const_cast<char *const *>(argv));
            // Reached only when execvp fails; _exit skips the exit handlers and stdio buffers
            // copied from the game.
            _exit(127);
        }
        _exit(0);
    }
    while (waitpid(pid, nullptr, 0) == -1 && errno == EINTR) {
    }
}

int sdlnumjoysticks() { return SDL_NumJoysticks(); }

// The order must match the fields of padcallsrec: several share one signature, so a swapped pair
// would still compile.
constexpr padcallsrec sdlpads = {sdlinit,          sdlnumjoysticks,     sdliscontroller,  sdlopencontroller,
                                 sdlopenjoystick,  sdlcontrollername,   sdljoystickname,  sdlcontrolleraxis,
                                 sdljoystickaxis,  sdlcontrollerbutton, sdljoystickbutton, sdljoystickinfo,
                                 spawnopener};

// The keyboard's address; the commands carry no outside words.
constexpr const char *oskopenurl = "steam://open/keyboard?XPosition=0&YPosition=0&Width=0&Height=0&Mode=0";
constexpr const char *oskcloseurl = "steam://close/keyboard";

void runopener(const char *url)
{
    const char *argv[] = {"xdg-open", url, nullptr};
    padcalls.startopener(argv);
}

padrec *slot(int n)
{
    if (n < 0 || n >= pads.count || n >= MAXPADS) return nullptr;
    return &pads.pad[n];
}

}  // namespace

padcallsrec padcalls = sdlpads;

void resetpadcalls() { padcalls = sdlpads; }

int initgamepads()
{
    padcalls.init();
    int n = padcalls.numjoysticks();
    // A negative count is SDL's failure value and means no pads; devices beyond MAXPADS are
    // ignored because the table has no room for them.
    if (n < 0) n = 0;
    if (n > MAXPADS) n = MAXPADS;
    pads.count = n;
    dbg("Number of game controllers: %d\n", n);
    for (int i = 0; i < n; i++) {
        padrec &p = pads.pad[i];
        // Clearing the record also resets wake, so the pad is silent again until it is pushed.
        p = padrec{};
        if (padcalls.iscontroller(i)) {
            // A pad that fails to open keeps its index and counts in pads.count; it then reads as
            // zero.
            p.controller = padcalls.opencontroller(i);
            if (p.controller)
                dbg("Gamepad %d, Name %s\n", i, padcalls.controllername(p.controller));
            else
                dbg("failed to open gamepad %d\n", i);
        } else {
            p.joystick = padcalls.openjoystick(i);
            if (p.joystick) {
                int axes = 0, buttons = 0, balls = 0;
                padcalls.joystickinfo(p.joystick, &axes, &buttons, &balls);
                const char *name = padcalls.joystickname(i);
                dbg("Joystick %d, Name: %s, Axes %d, Buttons %d, Balls %d\n", i, name ? name : "", axes, buttons,
                    balls);
            } else {
                dbg("failed to open joystick %d\n", i);
            }
        }
    }
    return n;
}

const char *gamepadname(int n)
{
    const padrec *p = slot(n);
    const char *name = nullptr;
    if (p && p->controller) name = padcalls.controllername(p->controller);
    else if (p && p->joystick) name = padcalls.joystickname(n);
    return name ? name : "No controller";
}

// A pad reads 0 on every axis until one of its axes has once been seen at
// 7500 or more: pads that rest slightly off centre do not steer.
int gamepadaxis(int n, int axis)
{
    padrec *p = slot(n);
    if (!p) return 0;
    int v = 0;
    if (p->controller) v = padcalls.controlleraxis(p->controller, axis);
    else if (p->joystick) v = padcalls.joystickaxis(p->joystick, axis);
    // The gate belongs to the pad, not to one axis. Readings of 3000 and then -8000 both return 0
    // but raise wake to 8000, after which every axis passes through raw.
    if (p->wake >= 7500) return v;
    const int m = v < 0 ? -v : v;
    if (m > p->wake) p->wake = m;
    return 0;
}

int gamepadbutton(int n, int button)
{
    const padrec *p = slot(n);
    if (!p) return 0;
    if (p->controller) return padcalls.controllerbutton(p->controller, button) ? 1 : 0;
    if (p->joystick) return padcalls.joystickbutton(p->joystick, button) ? 1 : 0;
    return 0;
}

int oskavailable()
{
    if (!winstate.live) return 0;
    // Only the presence of the variable counts, not its value.
    if (!std::getenv("SteamDeck")) return 0;
    return winstate.maxxres == 1280 && winstate.maxyres == 800;
}

void openosk()
{
    if (pads.oskopen || !oskavailable()) return;
    runopener(oskopenurl);
    pads.oskopen = 1;
}

int closeosk()
{
    // Goes by the flag alone and not by oskavailable, so an opened keyboard is closed even after
    // the context has gone.
    if (!pads.oskopen) return 0;
    runopener(oskcloseurl);
    pads.oskopen = 0;
    return 0;
}
