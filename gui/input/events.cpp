/*
 * Turns SDL's event queue into the shared input record, which the getters then read. tievt must be
 * called regularly, since it alone drains the queue; it collects keys, mouse state and wheel
 * steps, and performs at most one window resize after the queue is empty. Key codes, presses and
 * click positions are handed out once and then forgotten, while held buttons and the mouse
 * position stay readable.
 */
#include "gui/input/events.h"

#include <SDL.h>

#include <cstring>

#include "gui/window/glwindow.h"
#include "media/gl/glcaps.h"
#include "runtime/busy.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/exit.h"
#include "world/game/settings.h"

inputrec input = {{}, {}, -1, 0, 0, 0, -1, -1, 0, 0, 0, 0, 0, 0, 1};

namespace {

struct accent {
    const char *text;
    int code;
};
constexpr accent accents[] = {
    {"å", 350}, {"ä", 351}, {"ö", 352}, {"ü", 353}, {"Å", 354}, {"Ä", 355}, {"Ö", 356}, {"Ü", 357},
    {"ë", 358}, {"Ë", 359}, {"ê", 360}, {"Ê", 361}, {"é", 362}, {"É", 363}, {"è", 364}, {"È", 365},
};

// A quit while a game file is being written waits for the writing to end;
// otherwise the program ends at once, unsaved.
void quit()
{
    if (busyactive()) {
        dbg("quit waits for the work in hand\n");
        quitlater();
        return;
    }
    fatalerror("");
}

void buffer(int code)
{
    // keyhigh is the index of the last code, -1 when empty. Once the buffer is full, new codes are
    // dropped and the waiting ones kept.
    if (input.keyhigh >= KEYBUFLEN - 1) return;
    input.keybuf[++input.keyhigh] = static_cast<int16_t>(code);
}

void towindow()
{
    dbg("alt+ret windowify -> %d*%d\n", winstate.winresw, winstate.winresh);
    winstate.pending = 0;
    // Remembers which kind of fullscreen was left, so that tofullscreen can return to it. Both
    // only leave a request in pending, which tievt carries out after its loop.
    winstate.rememberedkind = winstate.fullscreen;
}

void tofullscreen()
{
    dbg("alt+ret win->fullscreen\n");
    winstate.pending = winstate.rememberedkind;
}

// The chords; true when the press acted as one.
bool chord(int sym, int mod, int f)
{
    // f is winstate.fullscreen. A true answer makes keydown stop, so the key reaches neither
    // keystate nor the buffer.
    const bool alt = mod & KMOD_ALT, ctrl = mod & KMOD_CTRL, gui = mod & KMOD_GUI, altgr = mod & KMOD_MODE;
    if (sym == SDLK_TAB) {
        if (f == 1 && alt) {
            dbg("alt+tab minimize\n");
            return true;
        }
        if (ctrl && f >= 1) return towindow(), true;
        if (ctrl && f == 0) return tofullscreen(), true;
        if (alt && f == -1) {
            dbg("alt+tab mini->fullscreen\n");
            return true;
        }
        return false;
    }
    if (sym == SDLK_RETURN && (alt || altgr)) {
        if (f >= 1) return towindow(), true;
        if (f == 0) return tofullscreen(), true;
        return false;
    }
    if (sym == SDLK_m && gui) {
        if (f >= 1) return towindow(), true;
        // Already windowed: the press is swallowed without a change.
        if (f == 0) return true;
        return false;
    }
    if (sym == SDLK_F4 && alt) {
        quit();
        return true;
    }
    return false;
}

// These keys produce no usable text event, so keydown has to buffer them itself. Printable keys
// arrive through SDL_TEXTINPUT and would otherwise be entered twice.
bool bufferedalone(int code)
{
    switch (code) {
    case key_delete: case key_esc: case key_backspace: case key_return: case key_tab: case key_print:
    case key_home: case key_end: case key_pageup: case key_pagedown: case key_kpenter:
    case key_up: case key_down: case key_left: case key_right:
        return true;
    default:
        return code >= key_f1 && code <= key_f12;
    }
}

void windowevent(const SDL_WindowEvent &w)
{
    switch (w.event) {
    case SDL_WINDOWEVENT_SHOWN: dbg2("Window shown\n"), input.visible = 1; break;
    case SDL_WINDOWEVENT_HIDDEN: dbg2("Window hidden\n"), input.visible = 0; break;
    case SDL_WINDOWEVENT_EXPOSED: dbg2("Window exposed\n"), input.visible = 1; break;
    case SDL_WINDOWEVENT_MINIMIZED: dbg2("Window minimized\n"), input.visible = 0; break;
    case SDL_WINDOWEVENT_MAXIMIZED: dbg2("Window maximized\n"), input.visible = 1; break;
    case SDL_WINDOWEVENT_RESTORED: dbg2("Window restored\n"), input.visible = 1; break;
    // A key released while another window has the focus sends no key-up here, so the table is
    // emptied on both focus changes to keep keys from sticking.
    case SDL_WINDOWEVENT_FOCUS_GAINED: dbg2("Window focus gained\n"), clearkeystate(); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: dbg2("Window focus lost\n"), clearkeystate(); break;
    case SDL_WINDOWEVENT_TAKE_FOCUS: dbg2("Window take focus\n"); break;
    case SDL_WINDOWEVENT_CLOSE: dbg2("Window closed\n"), quit(); break;
    default: dbg2("Window event unknown (%d)\n", w.event); break;
    }
}

// Maps window pixels to drawing pixels, multiplying first to keep precision: x 400 in a window 800
// wide with scrw 1600 gives 800. With a size not yet known, x passes unchanged.
int scalex(int x) { return winstate.winw >= 1 && scrw >= 1 ? x * scrw / winstate.winw : x; }
int scaley(int y) { return winstate.winh >= 1 && scrh >= 1 ? y * scrh / winstate.winh : y; }

}  // namespace

void clearkeystate() { std::memset(input.keystate, 0, sizeof input.keystate); }

int tomykeycode(int sym)
{
    // 228 is ä, which gets the same code here as in the accents table, so key press and text event
    // agree.
    if (sym == 228) return 351;
    // SDL numbers F1 to F12 and keypad 1 to 9 in unbroken runs, so an offset is enough. Keypad 0
    // comes after 9 and has its own case below.
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return key_f1 + (sym - SDLK_F1);
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return key_kp1 + (sym - SDLK_KP_1);
    switch (sym) {
    case SDLK_CAPSLOCK: return key_capslock;
    case SDLK_INSERT: return key_insert;
    case SDLK_HOME: return key_home;
    case SDLK_PAGEUP: return key_pageup;
    case SDLK_END: return key_end;
    case SDLK_PAGEDOWN: return key_pagedown;
    case SDLK_RIGHT: return key_right;
    case SDLK_LEFT: return key_left;
    case SDLK_DOWN: return key_down;
    case SDLK_UP: return key_up;
    case SDLK_KP_ENTER: return key_kpenter;
    case SDLK_KP_0: return key_kp0;
    case SDLK_APPLICATION: return key_menu;
    case SDLK_LALT: case SDLK_RALT: return key_ralt;
    case SDLK_LGUI: return key_lgui;
    case SDLK_RGUI: return key_rgui;
    // Drops the high bit SDL sets on keys without a character: left ctrl, 0x400000e0, becomes
    // 0xe0.
    default: return sym & 0x7ff;
    }
}

void keydown(const SDL_Keysym &ks)
{
    if (chord(ks.sym, ks.mod, winstate.fullscreen)) return;
    const int code = tomykeycode(ks.sym);
    if (code >= 1 && code < MAXKEYS) input.keystate[code] = 1;
    const auto &k = input.keystate;
    dbg3("scan 0x%x mykeycode %d (MAXKEYS %d) ctrl %d%d alt %d%d\n", ks.sym, code, MAXKEYS, k[key_lctrl],
         k[key_rctrl], k[key_lalt], k[key_ralt]);
    if (input.keyhigh >= KEYBUFLEN - 1) return;
    const bool ctrlalt = k[key_lctrl] || k[key_rctrl] || k[key_lalt] || k[key_ralt];
    if (!bufferedalone(code) && !ctrlalt) return;
    // keystate is already set, so a modifier pressed alone passes the test above and has to be
    // turned away here.
    if (code == key_lctrl || code == key_lalt || code == key_rctrl || code == key_ralt) return;
    // With ctrl or alt down, such a key can send a text event as well. For 49, the digit 1, tievt
    // then drops the text copy and one code remains.
    if (code == 48 || code == 49 || code == 57 || code == 229 || code == 246 || code == 351) input.suppress = code;
    dbg3("  to keybuf\n");
    buffer(code);
}

void tievt()
{
    // -1 means no change of window kind is asked for, and -999 below means no resize event came.
    winstate.pending = -1;
    int rw = -999, rh = -999;
    bool gesture = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            quit();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_RESIZED) {
                dbg2("Window resized to %dx%d\n", e.window.data1, e.window.data2);
                // Later resize events overwrite earlier ones, so a drag of the window border costs
                // one resize per call.
                rw = e.window.data1;
                rh = e.window.data2;
            } else {
                windowevent(e.window);
            }
            break;
        case SDL_KEYDOWN:
            keydown(e.key.keysym);
            break;
        case SDL_KEYUP: {
            const int code = tomykeycode(e.key.keysym.sym);
            if (code >= 0 && code < MAXKEYS) input.keystate[code] = 0;
            break;
        }
        case SDL_TEXTINPUT: {
            dbg3("tievt: %s\n", e.text.text);
            // The first UTF-8 byte of an accented letter is negative as a signed char, so a letter
            // missing from accents falls below 1 and is dropped; é is found and becomes 362.
            int code = static_cast<signed char>(e.text.text[0]);
            for (const accent &a : accents)
                if (!std::strcmp(e.text.text, a.text)) code = a.code;
            if (code < 1 || code >= MAXKEYS) break;
            if (input.keyhigh >= KEYBUFLEN - 1) break;
            if (code == input.suppress) {
                dbg3("%d suppressed\n", code);
                break;
            }
            buffer(code);
            dbg3("added %d to keybuf pos %d\n", code, input.keyhigh);
            break;
        }
        case SDL_MOUSEMOTION:
            input.mousex = scalex(e.motion.x);
            input.mousey = scaley(e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) input.held |= 1;
            if (e.button.button == SDL_BUTTON_MIDDLE) input.held |= 4;
            if (e.button.button == SDL_BUTTON_RIGHT) input.held |= 2;
            // Collected apart from held, so a press and release within one call still reach
            // getmousebuttons.
            input.clicks |= input.held;
            input.pressx = scalex(e.button.x);
            input.pressy = scaley(e.button.y);
            input.prevpress = input.lastpress;
            input.lastpress = ticks();
            break;
        case SDL_MOUSEBUTTONUP:
            input.held = 0;
            break;
        case SDL_MOUSEWHEEL:
            input.wheel += e.wheel.y;
            break;
        case SDL_MULTIGESTURE: {
            gesture = true;
            input.pinch += e.mgesture.dDist;
            // One step is 0.008 of pinch, and the remainder is carried over: 0.02 gives 2 steps
            // and leaves 0.004. The wheel gets at most 5 steps per event, but all of them are
            // taken off pinch.
            const int steps = static_cast<int>(input.pinch * 125);
            if (steps != 0) {
                input.pinch -= steps * 0.008f;
                input.wheel += steps < -5 ? -5 : steps > 5 ? 5 : steps;
            }
            break;
        }
        default:
            break;
        }
    }
    // Keeps fingers that pinch from also counting as a held button.
    if (gesture) input.held = 0;
    // A resize event from the system wins over the size a chord would choose.
    if (winstate.pending != -1 && rw == -999) {
        if (winstate.pending == 1) {
            rw = winstate.fullw;
            rh = winstate.fullh;
        } else {
            rw = winstate.winresw;
            rh = winstate.winresh;
        }
    }
    if (rw != -999) {
        dbg("window resize event -> %d*%d, fs %d\n", rw, rh, winstate.pending);
        // GL objects may not outlive the display change, so they are flushed before it and loaded
        // again after.
        ogl_flushall();
        displayhooks.resize(rw, rh, winstate.pending, nullptr, nullptr);
        ogl_reloadall();
    }
    // Suppression lasts for one call only, so later typing of the same character gets through.
    input.suppress = 0;
}

int haskey() { return input.keyhigh >= 0; }

int getkey()
{
    if (input.keyhigh < 0) return -1;
    const int code = input.keybuf[0];
    // Moves the codes behind the first one down: with three waiting, keyhigh is 2 and two are
    // moved.
    std::memmove(input.keybuf, input.keybuf + 1, sizeof(int16_t) * input.keyhigh);
    input.keyhigh--;
    return code;
}

void clearkeys() { input.keyhigh = -1; }

int getmousex()
{
    // The place of the last press is given out once before the live position, so a click handled
    // late still acts where it was made. x and y are used up separately, so read both.
    if (input.pressx >= 0) {
        const int x = input.pressx;
        input.pressx = -1;
        return x;
    }
    return input.mousex;
}

int getmousey()
{
    int y = input.mousey;
    if (input.pressy >= 0) {
        y = input.pressy;
        input.pressy = -1;
    }
    if (settings.badmouse && winstate.fullscreen == 0) return y;
    // SDL counts y from the top; callers get it from the bottom, so y 100 at scrh 600 becomes 500.
    return scrh - y;
}

int getwheel() { return input.wheel; }

int getmousebuttons()
{
    // Stored clicks come first and only once; after that the answer is what is held now.
    if (input.clicks) {
        const int c = input.clicks;
        input.clicks = 0;
        return c;
    }
    return input.held;
}

int isdoubleclick() { return input.lastpress - input.prevpress < 251; }

int capslock() { return (SDL_GetModState() & KMOD_CAPS) ? 1 : 0; }
int numlock() { return (SDL_GetModState() & KMOD_NUM) ? 1 : 0; }

int hidecursor(int flag)
{
    SDL_ShowCursor(flag ? SDL_DISABLE : SDL_ENABLE);
    return 1;
}

int hasclipboard() { return SDL_HasClipboardText() ? 1 : 0; }

void getclipboard(char *out, int len)
{
    if (len < 1) return;
    // Set first, so an empty clipboard or a failed read leaves an empty string.
    out[0] = 0;
    if (!SDL_HasClipboardText()) return;
    char *t = SDL_GetClipboardText();
    if (!t) return;
    mystrcpy(out, t, len);
    // SDL hands over its own copy of the text, which has to be released with SDL_free.
    SDL_free(t);
}

void setclipboard(const char *text) { SDL_SetClipboardText(text ? text : ""); }

void waitnobutton()
{
    while (getmousebuttons()) {
        mysleep(1);
        // Without this call the button state would not change and the loop would not end.
        tievt();
    }
}

// Takes one code out per turn, so codes already waiting are discarded as well.
void waitnokey()
{
    // An empty buffer answers -1: only a real code means a key still waits.
    while (getkey() > 0) {
        mysleep(1);
        tievt();
    }
}
