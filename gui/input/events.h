// The event pump: once a frame the window's events become the program's own
// input state: a buffer of key codes, the held keys, the mouse in drawable
// pixels, a wheel counter and whether the window is seen. It also knows the
// chords that switch between a window and fullscreen or quit, and applies a
// display change at the end of the pump.
#pragma once

#include <cstdint>

struct SDL_Keysym;

// The program's key codes. Characters keep their codes ('a' is 97); the
// named keys have these.
enum : int {
    key_backspace = 8, key_tab = 9, key_return = 13, key_esc = 27, key_delete = 127,
    key_lctrl = 224, key_lshift = 225, key_lalt = 226, key_rctrl = 228, key_rshift = 229, key_ralt = 230,
    key_kp0 = 256, key_kp1, key_kp2, key_kp3, key_kp4, key_kp5, key_kp6, key_kp7, key_kp8, key_kp9,
    key_kpperiod = 266, key_kpplus = 270, key_kpenter = 271, key_insert = 277, key_print = 316,
    key_f1 = 328, key_f12 = 339, key_pagedown = 340, key_pageup = 341, key_end = 342, key_home = 343,
    key_up = 344, key_down = 345, key_left = 346, key_right = 347, key_capslock = 348, key_menu = 349,
    key_lgui = 366, key_rgui = 367,
};
constexpr int MAXKEYS = 400;
constexpr int KEYBUFLEN = 50;

struct inputrec {
    uint8_t keystate[MAXKEYS];  // 1 while the key is held
    int16_t keybuf[KEYBUFLEN];
    int keyhigh;       // last buffered code, -1 empty
    int suppress;      // code buffered from a key press in this pump
    int mousex, mousey;  // drawable pixels, y from the top
    int pressx, pressy;  // where the last press went down, -1 once read
    int held;          // 1 left, 2 right, 4 middle
    int clicks;        // pressed since the last read
    int wheel;         // notches and pinch steps, never reset
    float pinch;
    int lastpress, prevpress;  // ticks of the last two presses
    int visible;       // 0 while hidden or minimised
};
extern inputrec input;

void clearkeystate();
// The window events of one frame.
void tievt();
int haskey();
// The oldest buffered code, removed; -1 when the buffer is empty.
int getkey();
void clearkeys();
int getmousex();
// From the bottom of the drawable, like GL; unflipped with --badmouse in a window.
int getmousey();
int getwheel();
int getmousebuttons();
int isdoubleclick();
int capslock();
int numlock();
int hidecursor(int flag);
int hasclipboard();
void getclipboard(char *out, int len);
void setclipboard(const char *text);
// SDL's key code to the program's.
int tomykeycode(int sym);
void keydown(const SDL_Keysym &ks);
// Waits until no mouse button is pressed.
void waitnobutton();
// Empties the key buffer, pumping events until no key press is pending.
void waitnokey();
