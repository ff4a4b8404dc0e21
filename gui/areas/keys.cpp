/*
 * Turns one key code at a time into typed text, a cursor move, a shortcut's id or a scroll step.
 * guikey decides from the key and the held modifiers whether the focused field or the shortcut
 * table gets it; if no id fires, the key goes on to the scrolling. The field is edited in place,
 * in the buffer its area points at, with inputcursor as a byte offset into it. Focus, cursor and
 * current scroll bar are globals that outlive the call, so they are checked against the live areas
 * before use.
 */
#include "gui/areas/keys.h"

#include <cstring>

#include "gui/areas/areas.h"
#include "gui/box/boxrec.h"
#include "gui/input/events.h"
#include "runtime/exit.h"
#include "runtime/log.h"

int inputarea = -1;
int inputcursor = 0;
int scrollpagekeys = 1, scrollarrowkeys = 1;
int scrollarea = -1;

namespace {

float basesize = 15;

bool held(int k) { return input.keystate[k] != 0; }
bool anyctrl() { return held(key_lctrl) || held(key_rctrl); }
bool anyshift() { return held(key_lshift) || held(key_rshift); }
bool anyalt() { return held(key_lalt) || held(key_ralt); }
// AltGr sends left Ctrl with right Alt: it types, it does not command.
bool commandctrl() { return (held(key_lctrl) && !held(key_ralt)) || held(key_rctrl); }
// UTF-8 bytes after the first of a letter have the form 10xxxxxx; the cursor must not stop on one.
bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
bool blank(char c) { return c == ' ' || c == '\n'; }

// The slot number may be left over from an earlier set of areas, so both its range and its type
// are checked.
bool isfield(int slot)
{
    return slot >= 0 && slot <= areahigh && (guiareas[slot].type == area_input || guiareas[slot].type == area_multiline);
}

// The first binding of exactly this encoded key.
bool fire(int key, int *id)
{
    // A binding with id 0 counts as empty and is skipped even if its key matches.
    for (int i = 0; i <= shortcuthigh; i++)
        if (shortcuts[i].id != 0 && shortcuts[i].key == key) {
            *id = shortcuts[i].id;
            guistep.dragdx = guistep.dragdy = 0;
            return true;
        }
    return false;
}

// The accented letters of codes 350 .. 365.
constexpr const char *accents[16] = {"\xC3\xA5", "\xC3\xA4", "\xC3\xB6", "\xC3\xBC", "\xC3\x85", "\xC3\x84",
                                     "\xC3\x96", "\xC3\x9C", "\xC3\xAB", "\xC3\x8B", "\xC3\xAA", "\xC3\x8A",
                                     "\xC3\xA9", "\xC3\x89", "\xC3\xA8", "\xC3\x88"};

// Removes a single byte and moves the rest down, terminator included. The cursor must be above 0,
// and a two-byte letter takes two calls.
void removebefore(char *t)
{
    inputcursor--;
    std::memmove(t + inputcursor, t + inputcursor + 1, std::strlen(t + inputcursor + 1) + 1);
}

void insertat(char *t, int size, const char *what)
{
    const int len = static_cast<int>(std::strlen(t)), n = static_cast<int>(std::strlen(what));
    // The text goes in whole or not at all, so a two-byte letter is not split. One byte beyond the
    // terminator stays unused: with size 10 the text can grow to 8 bytes.
    if (len + 1 + n >= size) return;  // no room: dropped
    std::memmove(t + inputcursor + n, t + inputcursor, static_cast<size_t>(len - inputcursor) + 1);
    std::memcpy(t + inputcursor, what, static_cast<size_t>(n));
    inputcursor += n;
}

// The focused field takes the key: 1 with an id when one fires.
int fieldkey(int k, int *id)
{
    guiarea &a = guiareas[inputarea];
    char *t = static_cast<char *>(a.ptr);
    fatalif(!t, "bad input pointer");
    if (!t) return 0;
    // In an input field hi is the buffer size; in a scroll bar, as scrollby uses it, hi is the
    // largest position.
    const int size = a.hi;
    const int len = static_cast<int>(std::strlen(t));
    // The text may have become shorter since the last key, and the memmove calls rely on a cursor
    // within 0 .. len.
    if (inputcursor > len) inputcursor = len;
    if (inputcursor < 0) inputcursor = 0;
    switch (k) {
    case key_return:
    case key_kpenter:
        // An Enter id set on the field goes before both the line break and the Return shortcut.
        if (a.param1 != 0) {
            *id = static_cast<int>(a.param1);
            return 1;
        }
        if (a.type == area_multiline) {
            if (len + 2 < size) insertat(t, size, "\n");
            return 0;
        }
        return fire(k, id) ? 1 : 0;
    case key_tab: {
        // Walks the slots after the current one and wraps round: with areahigh 9 and the focus in
        // 8, it tries 9, 0, 1 and so on. The field it reaches is emptied, and with no other field
        // the focus stays.
        for (int n = 1; n <= areahigh; n++) {
            const int s = (inputarea + n) % (areahigh + 1);
            if (s == inputarea) break;
            if (!isfield(s)) continue;
            inputarea = s;
            inputcursor = 0;
            if (char *o = static_cast<char *>(guiareas[s].ptr)) o[0] = 0;
            break;
        }
        return 0;
    }
    case key_home: inputcursor = 0; return 0;
    case key_end: inputcursor = len; return 0;
    case key_left:
        // Goes back one letter, taking a second byte when it lands on a continuation byte. With
        // Ctrl it repeats until it stands on a blank: in "ab cd" the cursor goes from 5 to 2.
        do {
            if (inputcursor <= 0) break;
            inputcursor--;
            if (inputcursor > 0 && continuation(t[inputcursor])) inputcursor--;
        } while (anyctrl() && inputcursor > 0 && !blank(t[inputcursor]));
        return 0;
    case key_right:
        do {
            if (inputcursor >= len) break;
            inputcursor++;
            if (inputcursor < len && continuation(t[inputcursor])) inputcursor++;
        } while (anyctrl() && inputcursor < len && !blank(t[inputcursor]));
        return 0;
    case key_delete:
    case key_backspace:
        // Delete works like Backspace here. Only at the start of the text, where there is nothing
        // to remove, can either key fire a shortcut.
        if (inputcursor == 0) return fire(k, id) ? 1 : 0;
        // Alt removes the blanks before the cursor and then the word before them: "ab cd " becomes
        // "ab ".
        if (anyalt()) {
            while (inputcursor > 0 && blank(t[inputcursor - 1])) removebefore(t);
            while (inputcursor > 0 && !blank(t[inputcursor - 1])) removebefore(t);
            return 0;
        }
        {
            // The byte is read before it is removed, because it tells whether a lead byte must go
            // as well.
            const char gone = t[inputcursor - 1];
            removebefore(t);
            if (continuation(gone) && inputcursor > 0) removebefore(t);
        }
        return 0;
    case 0:
    case key_down:
    case key_up:
    case key_insert:
    case key_esc:
    case key_pageup:
    case key_pagedown: return 0;
    default: break;
    }
    if (inputcursor + 1 >= size) return 0;  // full
    char text[9];
    // This range has to be tested before the one that rejects codes above 255.
    if (k >= 350 && k <= 365) {
        accentkey(k, text);
    } else if (k >= key_kp0 && k <= key_kp9) {
        text[0] = static_cast<char>('0' + k - key_kp0), text[1] = 0;
    } else if (k == key_kpperiod) {
        text[0] = '.', text[1] = 0;
    } else if (k > 255 || k < 0) {
        return 0;  // function keys and the like type nothing
    } else {
        text[0] = static_cast<char>(k & 255), text[1] = 0;
    }
    insertat(t, size, text);
    return 0;
}

bool scrollkey(int k)
{
    if (scrollarea < 0 || (!scrollpagekeys && !scrollarrowkeys)) return false;
    int d = 0;
    // Home and End use a distance far beyond usual ranges and leave it to scrollby to stop at the
    // limit.
    if (scrollpagekeys && (k == key_home || k == key_end || k == key_pageup || k == key_pagedown))
        d = k == key_home ? -90000 : k == key_end ? 90000 : k == key_pageup ? -400 : 400;
    else if (scrollarrowkeys && (k == key_up || k == key_down))
        d = static_cast<int>(k == key_up ? -basesize : basesize);
    else
        return false;
    scrollby(d);
    return true;
}

}  // namespace

void setbasetextsize(float size) { basesize = size; }
float basetextsize() { return basesize; }

int isutf8start(const char *text) { return text && text[0] && !continuation(text[0]); }

int accentkey(int k, char *out)
{
    if (k >= 350 && k <= 365) {
        std::strcpy(out, accents[k - 350]);
        return 1;
    }
    out[0] = static_cast<char>(k & 255);
    out[1] = 0;
    return 0;
}

void scrollby(int delta)
{
    if (scrollarea < 0 || scrollarea > areahigh) return;
    guiarea &a = guiareas[scrollarea];
    int *pos = static_cast<int *>(a.ptr);
    fatalif(!pos, "bad sbar value pntr");
    if (!pos) return;
    // Added in 64 bits so that a large delta cannot overflow before the clamp. The lower limit is
    // applied last, so it wins when hi is below lo.
    long long v = static_cast<long long>(*pos) + delta;
    if (v > a.hi) v = a.hi;
    if (v < a.lo) v = a.lo;
    *pos = static_cast<int>(v);
    guistep.hoverarea = -1;
    placeknob(scrollarea);
}

int guikey(int k, int *id)
{
    if (k > 0) dbg3("gui_keypress = %d (%c)\n", k, k & 255);
    dbg3("gui got keypress %d (ctrl %d%d  alt %d%d  shift %d%d) (ai %d, ip %d)\n", k, held(key_lctrl),
         held(key_rctrl), held(key_lalt), held(key_ralt), held(key_lshift), held(key_rshift), inputcursor, inputarea);
    bool tofield = isfield(inputarea);
    if (k == key_esc) tofield = false;
    // A shortcut on Return takes the key from the field, even from one with an Enter id.
    if (k == key_return && findshortcut(key_return) >= 0) tofield = false;
    // Ctrl combinations are commands and skip the field, except while a left or right arrow is
    // held, which is how fieldkey gets its jumps by word.
    if (commandctrl() && !held(key_left) && !held(key_right)) tofield = false;
    if (tofield) {
        if (fieldkey(k, id)) return 1;
    } else {
        // Modifiers are coded as offsets. Ctrl+Shift with key 115 looks for 300115 first and then
        // for plain Ctrl, 100115; Alt gives 200115. Ctrl goes before Alt when both are held.
        if (anyctrl() && anyshift() && fire(k + 300000, id)) return 1;
        const int key = anyctrl() ? k + 100000 : anyalt() ? k + 200000 : k;
        if (fire(key, id)) return 1;
    }
    // Reached by keys the field has used too: Home puts the cursor at 0 and, with a current scroll
    // bar and the page keys on, also scrolls to the start.
    scrollkey(k);
    return 0;
}
