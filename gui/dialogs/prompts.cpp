/*
 * Builds modal boxes for messages and questions and turns the ids they answer into plain results.
 * Most of them share one loop: clear the box, build it, show it, add its shortcuts, run frames
 * until an id arrives, and start over when the id is not one of their own. The text prompts go
 * through askfield, and askint reads its number out of askstring's answer. Formatted messages are
 * first written into a bounded buffer, which cuts longer text, and settings.textonly is checked
 * before a box is built.
 */
#include "gui/dialogs/prompts.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/items.h"
#include "gui/box/text.h"
#include "gui/controls/controls.h"
#include "gui/controls/sprites.h"
#include "gui/dialogs/textroad.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "gui/window/pads.h"
#include "media/gl/texture.h"
#include "runtime/boxmsg.h"
#include "runtime/english.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "world/game/settings.h"

namespace {

constexpr int key_f3 = key_f1 + 2, key_f4 = key_f1 + 3;

// Runs frames until an id arrives.
int wait()
{
    return modechange(1, 0);
}

void show()
{
    showbox(-1, -1);
}

// What a text field's box answered: 1 Ok, 0 Cancel (the buffer emptied),
// -1 neither, so the box is shown again. The keyboard on the screen closes
// with the box.
int fieldanswer(int r, char *buf, int cancel)
{
    // Id 2 counts only when Cancel was offered; otherwise it falls through to -1 and the box is
    // built again.
    if (r == 2 && cancel) {
        buf[0] = 0;
        closeosk();
        return 0;
    }
    if (r == 1) {
        closeosk();
        return 1;
    }
    return -1;
}

// A text prompt's box and wait. kind 0 plain, 1 masked, 2 multi-line.
int askfield(int kind, const char *title, char *buf, int capacity, int cancel)
{
    // Without room for even the closing zero there is nothing to edit, so this answers 0 as Cancel
    // does, but leaves buf untouched.
    if (!buf || capacity < 1) return 0;
    if (settings.textonly) return textask(title, buf, capacity);
    boxstarttimer();
    openosk();
    for (;;) {
        clearbox();
        boxtitle("%s", title ? title : "");
        // The single-line fields take the smaller of the caller's capacity and their own limit: a
        // capacity of 20 stays 20, while 500 becomes 64, or 42 when masked. The multi-line field
        // gets the whole capacity.
        if (kind == 2)
            boxinputarea(0, buf, capacity);
        else
            boxinput(buf, std::min(capacity, kind == 1 ? 42 : 64), 1, kind == 1 ? -2 : -1, "%s", "");
        boxvspace(3);
        boxtext(1, "Ok");
        if (cancel) boxtext(2, "Cancel");
        show();
        // Escape is tied to id 2 only where Cancel exists and the field is single-line; a
        // multi-line prompt is left through its buttons.
        if (cancel && kind != 2) addshortcut(2, key_esc);
        if (const int a = fieldanswer(wait(), buf, cancel); a >= 0) return a;
    }
}

}  // namespace

int boxmsgtitle(const char *title, const char *fmt, ...)
{
    // Static, so each call overwrites the text of the one before; a null fmt gives an empty text.
    static char text[20000];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(text, sizeof text, fmt ? fmt : "", ap);
    va_end(ap);
    if (settings.textonly) textrefuse("boxmsgtitle", text);
    dbg2("boxmsgtitle: %s\n", text);
    for (;;) {
        clearbox();
        setboxwidthwrap(500);
        boxtitle("%s", title ? title : "");
        boxcontrol(item_alignleft);
        boxtextwidth(0, 500, text);
        boxvspace(4);
        boxcontrol(item_aligncentre);
        boxtext(1, "Ok");
        show();
        addshortcut(1, key_return);
        addshortcut(1, key_f3);
        addshortcut(1, key_f4);
        addshortcut(1, key_esc);
        // Any id other than 1 rebuilds the box, so 1 is the only result.
        if (wait() == 1) return 1;
    }
}

int timedmsg(int ms, const char *title, const char *fmt, ...)
{
    static char text[20000];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(text, sizeof text, fmt ? fmt : "", ap);
    va_end(ap);
    if (settings.textonly) {
        // Nobody clicks it: in text-only mode the text is all there is.
        boxmsgprint(text);
        return 0;
    }
    // sum adds up the frame times in milliseconds. With ms 1000 and frames of 16, 62 frames give
    // 992 and the 63rd gives 1008 and ends it. The test comes after the frame, so even an ms of 0
    // or less shows the box once. An id from an earlier frame neither ends the box nor is kept,
    // since r is overwritten.
    int sum = 0, r = 0;
    do {
        clearbox();
        setboxwidthwrap(500);
        boxtitle("%s", title ? title : "");
        boxtextwidth(0, 500, text);
        boxvspace(4);
        show();
        r = modechange(0, 0);
        // A frame always counts, so a box whose frames take no time ends.
        sum += std::max(framestate.frametime, 1);
    } while (sum < ms);
    return r;
}

int msgboxf(int waitflag, const char *fmt, ...)
{
    char text[5000];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(text, sizeof text, fmt ? fmt : "", ap);
    va_end(ap);
    if (settings.textonly) textrefuse("msgboxf", text);
    clearbox();
    setwrapwidth(400);
    // The text goes in as an argument of "%s", so a percent sign in it is shown and not read as a
    // format.
    boxtextbig(0, "%s", text);
    // A wait ends only on an id: a click anywhere gives one.
    setboxmodalid(1);
    show();
    // held starts at 1 because the button that led here may still be down. While it is set, frames
    // run without waiting, until one shows no button pressed; only after that can a press count.
    int held = 1, done = 0, m = 0;
    for (;;) {
        // Waiting for an id starts only once the buttons have been let go; with waitflag 0 no
        // frame waits.
        const int w = waitflag && !held ? 1 : 0;
        modechange(w, 0);
        m = framestate.buttons;
        if (m == 0) {
            held = 0;
            if (w == 1) done = 1;
        } else if (!held && (m == 1 || w == 1)) {
            done = 1;
        }
        // Without waitflag the box lasts exactly one frame and answers that frame's buttons.
        if (!waitflag) return m;
        // A button value of 1 marks the box done but does not end it; the loop goes on until the
        // value changes, so that press is not still down for whatever comes next. A press of 1
        // followed by its release thus answers 0, while a value of 2 is answered at once.
        if (done && m != 1) return m;
    }
}

int confirm(const char *fmt, ...)
{
    char text[5000];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(text, sizeof text, fmt ? fmt : "", ap);
    va_end(ap);
    if (settings.textonly) textrefuse("confirm", text);
    dbg2("confirm: %s\n", text);
    for (;;) {
        clearbox();
        setboxwidth(300);
        boxtitle("Confirmation");
        boxtextstr(0, text);
        boxvspace(4);
        boxtext(1, "Yes");
        boxtext(2, "Cancel");
        show();
        addshortcut(1, 'y');
        addshortcut(1, key_return);
        addshortcut(2, 'n');
        addshortcut(2, key_esc);
        const int r = wait();
        if (r == 1) return 1;
        if (r == 2) return 0;
    }
}

int asknumber(const char *title, const char *fmt, ...)
{
    char label[5000];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(label, sizeof label, fmt ? fmt : "", ap);
    va_end(ap);
    if (settings.textonly) textrefuse("asknumber", label);
    char field[8] = "";
    boxstarttimer();
    for (;;) {
        clearbox();
        boxtitle("%s", title ? title : "");
        boxinput(field, sizeof field, 1, -1, "%s", label);
        boxvspace(4);
        boxtext(1, "Ok");
        boxtext(2, "Cancel");
        show();
        addshortcut(1, key_return);
        addshortcut(2, key_esc);
        const int r = wait();
        // The empty field is tested first because atoi would give 0 for it, the same as for a
        // typed 0.
        if (r == 1) return field[0] ? std::atoi(field) : -2;
        if (r == 2) return -1;
    }
}

int askint(int low, int high, const char *title)
{
    char buf[100] = "";
    // 7 holds a sign, five digits and the closing zero, enough for -99999 to 99999; a range
    // reaching beyond that on either side gets the longer field.
    const int capacity = low < -99999 || high > 99999 ? 11 : 7;
    // The two failure answers lie below both low and 0, so they cannot be mistaken for a valid
    // number: the range 5 to 20 gives -1 and -2, the range -10 to 10 gives -11 and -12.
    const int base = std::min(low, 0);
    if (askstring(title, buf, capacity, 1) == 0) return base - 2;
    // The leading number of the answer; one too long for any whole number
    // is outside every range.
    char *end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an older ERANGE would
    // otherwise reject a good number.
    errno = 0;
    const long v = std::strtol(buf, &end, 10);
    // end == buf means no digits were read; without this test such an answer would count as 0.
    // Text after the number is ignored, so "12abc" is 12.
    if (end == buf || errno == ERANGE || v < low || v > high) return base - 1;
    return int(v);
}

int askstring(const char *title, char *buf, int capacity, int cancel)
{
    return askfield(0, title, buf, capacity, cancel);
}

int askstring2(const char *title, char *buf, int capacity, int cancel)
{
    return askfield(1, title, buf, capacity, cancel);
}

int asktextarea(const char *title, char *buf, int capacity, int cancel)
{
    return askfield(2, title, buf, capacity, cancel);
}

int askchoice2(const char *title, const char *text, const char *opt1, const char *opt2, int cancel, int key1,
               int key2)
{
    static char fixed[10000];
    // fixtext works in place, so it gets a copy and the caller's text stays as it was.
    mystrcpy(fixed, text ? text : "", sizeof fixed);
    if (settings.textonly) textrefuse("askchoice2", fixed);
    fixtext(fixed, sizeof fixed, 0);
    boxstarttimer();
    for (;;) {
        clearbox();
        boxtitle("%s", title ? title : "");
        if (fixed[0]) {
            boxtextstr(0, fixed);
            boxvspace(5);
        }
        boxtext(11, "%s", opt1 ? opt1 : "");
        boxtext(12, "%s", opt2 ? opt2 : "");
        boxvspace(3);
        if (cancel) boxtext(2, "Cancel");
        show();
        if (key1) addshortcut(11, key1);
        if (key2) addshortcut(12, key2);
        if (cancel) addshortcut(2, key_esc);
        const int r = wait();
        if (r == 2 && cancel) return 0;
        // The option ids 11 and 12 become 1 and 2, which keeps them apart from id 2, Cancel,
        // inside the box.
        if (r == 11 || r == 12) return r - 10;
    }
}

int askspritestring(int file, int nr, char *buf, int capacity, int cancel, const char *title, const char *fmt, ...)
{
    char label[500];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(label, sizeof label, fmt ? fmt : "", ap);
    va_end(ap);
    if (settings.textonly) textrefuse("askspritestring", label);
    if (!buf || capacity < 1) return 0;
    boxstarttimer();
    openosk();
    for (;;) {
        clearbox();
        setboxwidthwrap(400);
        boxtitle("%s", title ? title : "");
        boxvspace(5);
        // With newline mode off, the sprite and the field share one row; it must be turned on
        // again before the buttons.
        setnewlinemode(0);
        boxcontrol(item_alignleft);
        boxunclip();
        boxsprite30(0, file, nr, 4);
        boxclip();
        boxtab(0);
        boxinput(buf, std::min(capacity, 42), 1, 100, "%s", label);
        boxcontrol(item_aligncentre);
        setnewlinemode(1);
        boxvspace(3);
        boxtext(1, "Ok");
        if (cancel) boxtext(2, "Cancel");
        show();
        if (const int a = fieldanswer(wait(), buf, cancel); a >= 0) return a;
    }
}

void viewimagebox(const unsigned char *rgba, int width, int height)
{
    if (!rgba || width < 1 || height < 1) return;
    if (settings.textonly) {
        char what[64];
        std::snprintf(what, sizeof what, "a picture of %d x %d", width, height);
        textrefuse("viewimagebox", what);
    }
    // Limits the shape of very long or very tall pictures: 3000 x 100 would be 30 and is shown as
    // 10.
    const float aspect = std::clamp(float(width) / float(height), 0.1f, 10.0f);
    dbg("viewimagebox %dx%d (%f)\n", width, height, double(aspect));
    // The size is computed in size_t because width * height * 4 can exceed an int. The upload
    // works on this copy, so the caller's pixels stay unchanged and must only be readable for
    // width * height * 4 bytes.
    std::vector<uint8_t> copy(rgba, rgba + size_t(width) * size_t(height) * 4);
    unsigned tex = 0;
    for (int first = 1;; first = 0) {
        clearbox();
        // The texture is made in the first round only; later rounds rebuild the box around the
        // same one, and it is deleted after the loop.
        if (first) tex = rgba2tex_def(width, height, copy.data(), 1, 0);
        SBS(20);
        boximagetex(0, aspect, int(tex));
        SBS(1);
        boxvspace(10);
        boxtext(1, "Ok");
        show();
        addshortcut(1, key_esc);
        if (modechange(0, 0) == 1) break;
    }
    if (tex) deletetex(tex);
}
