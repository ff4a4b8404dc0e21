// The game's one window with its OpenGL context: opening it, the display
// modes, switching between a window, fullscreen and borderless fullscreen
// (every GL object is freed before a switch and made again after it),
// swapping the buffers and closing it all at exit.
#pragma once

struct SDL_Window;

// The window's state. Kinds: 0 window, 1 fullscreen in its own display
// mode, 2 borderless fullscreen at the desktop's mode.
struct winstaterec {
    SDL_Window *win;
    void *ctx;
    int fullscreen;      // the kind the window has; negative at creation reads as 1
    int rememberedkind;  // the kind to go back to from a window
    int fullw, fullh;    // stored fullscreen resolution; -2 the desktop's
    int winresw, winresh;  // stored window size
    int winw, winh;      // window size in screen coordinates
    int maxxres, maxyres;  // the desktop of the first display, as the largest mode
    int defxres, defyres;  // and as the default mode (the same values)
    int bpp, zbits, doublebuf, multisample;  // the creation choices
    int display;         // -1 the system places the window
    int sdlup;           // SDL is initialised
    int live;            // a context is live
    int pending;         // a display change waiting for the end of the pump, -1 none
    int flushed;         // GL objects are freed and not yet made again
    int changed;         // set after each reload; the frame loop clears it
    int gamepads;        // pads opened at start
    int hidecursor;      // the soft cursor replaces the system one
};
extern winstaterec winstate;
extern char iconpath[2500];

// The calls into the window system that opening a window makes, behind one
// seam: tests put stand-ins here and watch what the window layer asks for.
struct wincallsrec {
    int (*initvideo)(char *err, int errlen);  // 1 ok
    int (*desktopmode)(int *w, int *h);       // 0 ok
    int (*numdisplays)();                     // negative on failure
    int (*closestmode)(int w, int h, int *cw, int *ch);  // 0 ok
    void (*setattr)(int attr, int value);
    SDL_Window *(*createwindow)(const char *title, int x, int y, int w, int h, unsigned flags);
    void *(*createcontext)(SDL_Window *win);
    void (*destroywindow)(SDL_Window *win);
    void (*drawablesize)(SDL_Window *win, int *w, int *h);
    void (*seticon)(SDL_Window *win, const char *bmpfile);  // the file exists
    int (*glmaxtexsize)();
};
extern wincallsrec wincalls;
void resetwincalls();

// What a display change does around the window's own switch; the frame
// loop's tests watch through it.
struct displayhooksrec {
    void (*flush)();
    int (*resize)(int w, int h, int kind, int *outw, int *outh);
    void (*reload)();
};
extern displayhooksrec displayhooks;
void resetdisplayhooks();

// Initialises SDL's video and events once; 0 after "Could not init SDL: %s".
// SDL's windowless drivers ("offscreen", "dummy") are refused unless
// SDL_VIDEODRIVER names them, so that a start without a display never runs
// unseen.
int initsdl();
// 1 when w x h is a display mode of the first display (1 at once for -2, -2).
int checkdisplaymode(int w, int h, int bpp);
// The display to open the window on; -1 for a negative n.
int setdisplaynbr(int n);
void seticonpath(const char *path);
// Creates the window and its context; 1 or 0.
int opengl_init(const char *title, int w, int h, int bpp, int zbits, int doublebuf, int kind, int multisample);
void setfullres(int w, int h);
void setwinres(int w, int h);
int getfullscreen();
int getnumvideodisplays();
void getglstrings(char *renderer, int rlen, char *vendor, int vlen, char *version, int verlen);
int goodgraphicscard();
// Applies a size and kind (-1 a plain resize); 1, or 0 on a failed switch.
int opengl_resize(int w, int h, int kind, int *outw = nullptr, int *outh = nullptr);
int opengl_changeres(int w, int h, int kind);
void ogl_flushall();
void ogl_reloadall();
void opengl_swap();
void setglattributes();
int setgamma(float g);
void opengl_deinit();
