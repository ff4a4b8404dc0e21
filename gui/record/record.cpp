#include "gui/record/record.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "gui/areas/areas.h"
#include "gui/areas/keys.h"
#include "gui/frame/frame.h"
#include "gui/frame/scenes.h"
#include "gui/frame/shot.h"
#include "gui/input/events.h"
#include "gui/record/recfmt.h"
#include "media/gl/glcaps.h"
#include "media/gl/glseam.h"
#include "media/text/print.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/seam.h"

int recordmode = 0;

namespace {

// One frame of scripted input.
struct recevent {
    enum kind { move, moveby, press, hold, release, key, down, up, wheel, clickon, clickid, rclickid, shot, await } what;
    int a;
    float x, y;
    std::string text;  // clickon, await: the beginning of the item's text
};
using recframe_t = std::vector<recevent>;

struct recstate {
    std::vector<recframe_t> frames;
    size_t next = 0;
    int frame = 0;
    std::string out;
    size_t lastsize = 0;  // of the last record handed out
    std::vector<int> letgo;  // keys let go at the end of the last frame
    int startedclock = 0;
    textmetric metric = textmetric::fonts;
    int hadcontext = 0;
    int savedvirtw = 800, savedvirth = 600, savedscrw = 0, savedscrh = 0;
    int waited = 0;  // frames spent on the current await
};
recstate rec;

// Thrown by the frame loop when a frame asks for input past the script's
// end; caught by recordscreen only.
struct recordend {};

struct keyname {
    const char *name;
    int code;
};
constexpr keyname keynames[] = {
    {"esc", key_esc},       {"escape", key_esc},     {"return", key_return},   {"enter", key_return},
    {"tab", key_tab},       {"backspace", key_backspace}, {"delete", key_delete}, {"left", key_left},
    {"right", key_right},   {"up", key_up},          {"down", key_down},       {"home", key_home},
    {"end", key_end},       {"pageup", key_pageup},  {"pagedown", key_pagedown}, {"insert", key_insert},
    {"kpenter", key_kpenter}, {"kpplus", key_kpplus}, {"ctrl", key_lctrl},     {"lctrl", key_lctrl},
    {"rctrl", key_rctrl},   {"shift", key_lshift},   {"lshift", key_lshift},   {"rshift", key_rshift},
    {"alt", key_lalt},      {"lalt", key_lalt},      {"ralt", key_ralt},       {"space", ' '},
    {"f1", key_f1},         {"f2", key_f1 + 1},      {"f3", key_f1 + 2},       {"f4", key_f1 + 3},
    {"f5", key_f1 + 4},     {"f6", key_f1 + 5},      {"f7", key_f1 + 6},       {"f8", key_f1 + 7},
    {"f9", key_f1 + 8},     {"f10", key_f1 + 9},     {"f11", key_f1 + 10},     {"f12", key_f12},
};

// A key by number, by name, or a single character; -1 unknown.
int keycode(const std::string &w)
{
    if (w.empty()) return -1;
    char *end = nullptr;
    const long v = std::strtol(w.c_str(), &end, 10);
    if (*end == 0) return v >= 1 && v < MAXKEYS ? static_cast<int>(v) : -1;
    for (const keyname &k : keynames)
        if (w == k.name) return k.code;
    if (w.size() == 1) return static_cast<unsigned char>(w[0]);
    return -1;
}

bool number(const std::string &w, float *v)
{
    char *end = nullptr;
    *v = std::strtof(w.c_str(), &end);
    return !w.empty() && *end == 0;
}

// A whole number: area codes run past what a float holds exactly
// (200000017 would aim at 200000016).
bool wholenumber(const std::string &w, int *v)
{
    char *end = nullptr;
    errno = 0;
    const long n = std::strtol(w.c_str(), &end, 10);
    if (w.empty() || *end != 0 || errno == ERANGE || n < INT_MIN || n > INT_MAX) return false;
    *v = static_cast<int>(n);
    return true;
}

// The key codes of a typed text: the accented letters by their codes, every
// other byte as itself.
void typed(const char *s, recframe_t &f)
{
    while (*s) {
        int code = static_cast<unsigned char>(*s);
        size_t len = 1;
        for (int k = 350; k <= 365; k++) {
            char u[8];
            accentkey(k, u);
            const size_t n = std::strlen(u);
            if (n > 1 && std::strncmp(s, u, n) == 0) {
                code = k;
                len = n;
                break;
            }
        }
        f.push_back({recevent::key, code, 0, 0, {}});
        s += len;
    }
}

bool parseline(const std::string &line, recframe_t &f, std::string *err)
{
    std::vector<std::string> w;
    size_t p = 0;
    while (p < line.size()) {
        while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) p++;
        if (p >= line.size()) break;
        if (!w.empty() && w.back() == "type") {
            // The rest of the line is the typed text.
            typed(line.c_str() + p, f);
            w.pop_back();
            return true;
        }
        if (!w.empty() && w.back() == "shot") {
            // The rest of the line is the picture's path.
            f.push_back({recevent::shot, 0, 0, 0, line.substr(p)});
            w.pop_back();
            return true;
        }
        if (!w.empty() && (w.back() == "clickon" || w.back() == "await")) {
            // The rest of the line is the beginning of the item's text.
            f.push_back({w.back() == "await" ? recevent::await : recevent::clickon, 0, 0, 0, line.substr(p)});
            w.pop_back();
            return true;
        }
        size_t q = p;
        while (q < line.size() && line[q] != ' ' && line[q] != '\t') q++;
        w.push_back(line.substr(p, q - p));
        p = q;
    }
    for (size_t i = 0; i < w.size(); i++) {
        const std::string &c = w[i];
        auto bad = [&](const char *what) {
            if (err) *err = "'" + line + "': " + what;
            return false;
        };
        if (c == "-") continue;
        if (c == "moveby") {
            float x, y;
            if (i + 2 >= w.size() || !number(w[i + 1], &x) || !number(w[i + 2], &y)) return bad("needs DX and DY");
            f.push_back({recevent::moveby, 0, x, y, {}});
            i += 2;
        } else if (c == "move" || c == "click" || c == "rclick") {
            float x, y;
            if (i + 2 >= w.size() || !number(w[i + 1], &x) || !number(w[i + 2], &y)) return bad("needs X and Y");
            f.push_back({recevent::move, 0, x, y, {}});
            if (c == "click") f.push_back({recevent::press, 1, 0, 0, {}});
            if (c == "rclick") f.push_back({recevent::press, 2, 0, 0, {}});
            i += 2;
        } else if (c == "press" || c == "hold" || c == "wheel") {
            float v;
            if (i + 1 >= w.size() || !number(w[i + 1], &v)) return bad("needs a number");
            const int n = static_cast<int>(v);
            if (c != "wheel" && (n < 1 || n > 7)) return bad("buttons are 1 to 7");
            f.push_back({c == "press" ? recevent::press : c == "hold" ? recevent::hold : recevent::wheel, n, 0, 0, {}});
            i++;
        } else if (c == "clickid" || c == "rclickid") {
            // An area by its code, for the pictures and icons that carry no
            // text to aim at.
            int v = 0;
            if (i + 1 >= w.size() || !wholenumber(w[i + 1], &v)) return bad("needs an area's code");
            f.push_back({c == "clickid" ? recevent::clickid : recevent::rclickid, v, 0, 0, {}});
            i++;
        } else if (c == "release") {
            f.push_back({recevent::release, 0, 0, 0, {}});
        } else if (c == "key" || c == "down" || c == "up") {
            if (i + 1 >= w.size()) return bad("needs a key");
            const std::string &kn = w[i + 1];
            if (c == "down" && kn == "altgr") {
                // AltGr comes as the left Ctrl with the right Alt.
                f.push_back({recevent::down, key_lctrl, 0, 0, {}});
                f.push_back({recevent::down, key_ralt, 0, 0, {}});
            } else if (c == "up" && kn == "altgr") {
                f.push_back({recevent::up, key_lctrl, 0, 0, {}});
                f.push_back({recevent::up, key_ralt, 0, 0, {}});
            } else {
                const int k = keycode(kn);
                if (k < 0) return bad("unknown key");
                f.push_back({c == "key" ? recevent::key : c == "down" ? recevent::down : recevent::up, k, 0, 0, {}});
            }
            i++;
        } else {
            return bad("unknown word");
        }
    }
    return true;
}

void add(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void add(const char *fmt, ...)
{
    char b[1200];
    va_list ap;
    va_start(ap, fmt);
    recvformat(b, sizeof b, fmt, ap);
    va_end(ap);
    rec.out += b;
}


const char *typename_(int type)
{
    switch (type) {
    case area_text: return "Text ";
    case area_scaledtext: return "Scaled Text ";
    case area_sprite: return "Sprite ";
    default: return nullptr;
    }
}

// The frames of a script; 0 with a message in *err for a line it cannot
// read.
int parsescript(const char *script, std::vector<recframe_t> &frames, std::string *err)
{
    frames.clear();
    std::string line;
    const char *s = script ? script : "";
    for (;;) {
        const char *e = std::strchr(s, '\n');
        line.assign(s, e ? static_cast<size_t>(e - s) : std::strlen(s));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const bool last = !e;
        if (!(last && line.empty()) && (line.empty() || line[0] != '#')) {
            recframe_t f;
            if (!parseline(line, f, err)) return 0;
            frames.push_back(f);
        }
        if (last) break;
        s = e + 1;
    }
    return 1;
}

// The mouse over the middle of the first item that carries an id and whose
// text begins with the words; 0 when the frame shows none.
int aimat(const std::string &text)
{
    for (int i = 0; i <= areahigh && i < MAXAREAS; i++) {
        const guiarea &a = guiareas[i];
        if (a.h == 0 || a.id == 0 || !a.text) continue;
        if (std::strncmp(a.text, text.c_str(), text.size()) != 0) continue;
        const float x = a.x + a.w / 2, y = a.y + a.h / 2;
        input.mousex = static_cast<int>(x * scrw / virtw);
        input.mousey = scrh - static_cast<int>(y * scrh / virth);
        return 1;
    }
    return 0;
}

// The mouse over the middle of the first area the frame shows with the code;
// 0 when it shows none.
int aimatid(int id)
{
    for (int i = 0; i <= areahigh && i < MAXAREAS; i++) {
        const guiarea &a = guiareas[i];
        if (a.h == 0 || a.id != id) continue;
        const float x = a.x + a.w / 2, y = a.y + a.h / 2;
        input.mousex = static_cast<int>(x * scrw / virtw);
        input.mousey = scrh - static_cast<int>(y * scrh / virth);
        return 1;
    }
    return 0;
}

// Whether the frame shows an item whose text begins with the words.
bool shows(const std::string &text)
{
    for (int i = 0; i <= areahigh && i < MAXAREAS; i++) {
        const guiarea &a = guiareas[i];
        if (a.h == 0 || !a.text) continue;
        if (std::strncmp(a.text, text.c_str(), text.size()) == 0) return true;
    }
    return false;
}

// One frame of scripted input into the input state. A press lasts one
// frame; what is held stays. Keys let go in the frame before were held
// through its step.
void applyframe(const recframe_t &f, std::vector<int> &letgo)
{
    input.clicks = 0;
    for (int k : letgo) input.keystate[k] = 0;
    letgo.clear();
    for (const recevent &e : f) {
        switch (e.what) {
        case recevent::move:
            input.mousex = static_cast<int>(e.x * scrw / virtw);
            input.mousey = scrh - static_cast<int>(e.y * scrh / virth);
            break;
        case recevent::moveby:
            // From where the mouse is, in virtual units: a drag goes on from
            // wherever the press before it aimed.
            input.mousex += static_cast<int>(e.x * scrw / virtw);
            input.mousey -= static_cast<int>(e.y * scrh / virth);
            break;
        case recevent::clickon:
            if (!aimat(e.text)) break;
            [[fallthrough]];
        case recevent::clickid:
        case recevent::rclickid:
            if ((e.what == recevent::clickid || e.what == recevent::rclickid) && !aimatid(e.a)) break;
            [[fallthrough]];
        case recevent::press:
            input.clicks |= e.what == recevent::clickon || e.what == recevent::clickid ? 1
                            : e.what == recevent::rclickid                             ? 2
                                                                                       : e.a;
            input.pressx = input.mousex;
            input.pressy = input.mousey;
            input.prevpress = input.lastpress;
            input.lastpress = ticks();
            break;
        case recevent::hold:
            input.held |= e.a;
            input.clicks |= e.a;
            break;
        case recevent::release: input.held = 0; break;
        case recevent::key:
            if (input.keyhigh < KEYBUFLEN - 1) input.keybuf[++input.keyhigh] = static_cast<int16_t>(e.a);
            break;
        case recevent::down: input.keystate[e.a] = 1; break;
        case recevent::up: letgo.push_back(e.a); break;
        case recevent::wheel: input.wheel += e.a; break;
        case recevent::shot: shotnextframe(e.text.c_str()); break;
        case recevent::await: break;  // the whole program's script waits on it
        }
    }
}

// The whole program's scripted input (a test setting).
struct progscript {
    std::vector<recframe_t> frames;
    size_t next = 0;
    std::vector<int> letgo;
    int waited = 0;  // frames spent on the current await
};
// An await that never sees its item ends the script rather than hold a
// test run forever.
constexpr int AWAITFRAMES = 30000;

bool isawait(const recframe_t &f) { return f.size() == 1 && f[0].what == recevent::await; }
progscript prog;

}  // namespace

int scriptinputon = 0;

int startscriptinput(const char *script, std::string *err)
{
    prog = progscript{};
    if (!parsescript(script, prog.frames, err)) return 0;
    scriptinputon = 1;
    return 1;
}

void stopscriptinput()
{
    scriptinputon = 0;
    prog = progscript{};
}

int scriptinput()
{
    if (!scriptinputon) return 1;
    // An await holds the script (frames without input) until the screen
    // shows its item; the next line then acts on that same frame, so a
    // script need not guess how many frames a wait on the server takes.
    while (prog.next < prog.frames.size() && isawait(prog.frames[prog.next])) {
        const std::string &text = prog.frames[prog.next][0].text;
        if (!shows(text)) {
            if (++prog.waited > AWAITFRAMES) {
                dbg("the input script's await for '%s' ran out\n", text.c_str());
                return 0;
            }
            applyframe({}, prog.letgo);
            return 1;
        }
        prog.waited = 0;
        prog.next++;
    }
    if (prog.next >= prog.frames.size()) return 0;
    applyframe(prog.frames[prog.next++], prog.letgo);
    return 1;
}

int startrecording(const char *script, int w, int h, std::string *err)
{
    rec.letgo.clear();
    rec.next = 0;
    rec.frame = 0;
    rec.waited = 0;
    // A record as long as the last one is likely: made room for at once,
    // a screen of thousands of areas does not grow its text step by step.
    const size_t last = rec.out.size();
    rec.out.clear();
    rec.out.reserve(std::max(rec.lastsize, last));
    if (!parsescript(script, rec.frames, err)) return 0;
    rec.savedvirtw = virtw, rec.savedvirth = virth, rec.savedscrw = scrw, rec.savedscrh = scrh;
    rec.metric = gettextmetric();
    rec.hadcontext = glhascontext();
    settextmetric(textmetric::fixed);
    glusecontext(0);
    InitPrint();
    rec.startedclock = !testclockon();
    if (rec.startedclock) testclockstart(1000);
    scrw = w, scrh = h;
    setvirtualscreen(w, h);
    virtw = w, virth = h;
    framestate.lastw = scrw, framestate.lasth = scrh;
    framestate.framestart = 0;  // frames start on the test clock
    input.visible = 1;
    input.held = input.clicks = 0;
    input.pressx = input.pressy = -1;
    // The wheel counter never goes back: a turn the gui step has not seen
    // yet was made before the record and is no turn in it.
    guistep.lastwheel = input.wheel;
    clearkeystate();
    clearkeys();
    recordmode = 1;
    return 1;
}

void stoprecording()
{
    if (!recordmode) return;
    recordmode = 0;
    if (rec.startedclock) testclockstop();
    rec.startedclock = 0;
    settextmetric(rec.metric);
    glusecontext(rec.hadcontext);
    virtw = rec.savedvirtw, virth = rec.savedvirth, scrw = rec.savedscrw, scrh = rec.savedscrh;
    framestate.framestart = 0;
    clearkeystate();
    clearkeys();
    input.held = input.clicks = 0;
}

const std::string &recordtext() { return rec.out; }

std::string recordscreen(void (*screen)(), const char *script, int w, int h)
{
    std::string err;
    if (!startrecording(script, w, h, &err)) return "script: " + err + "\n";
    try {
        screen();
        add("screen returned\n");
    } catch (const recordend &) {
        add("script ended\n");
    }
    rec.lastsize = rec.out.size();
    std::string out = std::move(rec.out);
    rec.out.clear();
    stoprecording();
    return out;
}

void recordinput()
{
    // An await holds the record as it holds the whole program's script: a
    // wait on another thread or a peer (a closed line noticed by the
    // transport) takes what time it takes, not a guessed number of frames.
    // The waiting frames give that thread a moment each.
    while (rec.next < rec.frames.size() && isawait(rec.frames[rec.next])) {
        if (!shows(rec.frames[rec.next][0].text)) {
            if (++rec.waited > AWAITFRAMES) throw recordend{};
            mysleep(1);
            rec.frame++;
            applyframe({}, rec.letgo);
            return;
        }
        rec.waited = 0;
        rec.next++;
    }
    if (rec.next >= rec.frames.size()) throw recordend{};
    const recframe_t &f = rec.frames[rec.next++];
    rec.frame++;
    applyframe(f, rec.letgo);
}

std::string recordarealine(int slot)
{
    std::string s;
    s.reserve(400);
    recordarealineto(s, slot);
    return s;
}

namespace {

// The area's line without its "guiarea N ".
void areabody(std::string &s, int slot)
{
    const guiarea &a = guiareas[slot];
    if (const char *t = typename_(a.type)) {
        s += t;
    } else {
        recappend(s, "Type%d ", a.type);
    }
    recappend(s, "x%.0f y%.0f w%.0f h%.0f", a.x, a.y, a.w, a.h);
    if (a.text) s += " text" + recordquoted(a.text);
    recappend(s, " | id %d type %d rgba %.2f %.2f %.2f %.2f flags %d", a.id, a.type, a.rgba[0], a.rgba[1],
              a.rgba[2], a.rgba[3], a.flags);
    const int *ip = static_cast<const int *>(a.ptr);
    const float *fp = static_cast<const float *>(a.ptr);
    const char *cp = static_cast<const char *>(a.ptr);
    switch (a.type) {
    case area_text:
    case area_scaledtext: recappend(s, " font %d", a.nr); break;
    case area_toggle: recappend(s, " value %d", ip ? *ip : -1); break;
    case area_knob:
        recappend(s, " value %d lo %d hi %d", ip ? *ip : -1, a.lo, a.hi);
        break;
    case area_option: recappend(s, " selected %.0f", a.param1); break;
    case area_sprite:
    case area_timedsprite:
    case area_rotsprite:
    case area_extsprite:
        recappend(s, " sprite %d %d variant %d p %.2f %.2f %.2f", a.file, a.nr, a.variant, a.param1,
                  a.param2, a.param3);
        break;
    case area_input:
    case area_multiline:
        s += " value" + recordfieldvalue(cp, a.param4);
        recappend(s, " size %d enter %.0f offset %.0f width %.0f style %.0f", a.hi, a.param1, a.param2,
                  a.param3, a.param4);
        break;
    case area_rect: recappend(s, " target %.2f", a.param5); break;
    case area_texture: recappend(s, " tex %d", a.img != 0); break;
    case area_texpart:
        recappend(s, " tex %d window %.3f %.3f %.3f %.3f fade %.2f %.2f", a.img != 0, a.param1,
                  a.param2, a.param3, a.param4, a.param5, a.param6);
        break;
    case area_rottexture:
        recappend(s, " tex %d angle %.1f flips %d", a.img != 0, a.param1, a.step);
        break;
    case area_bar:
    case area_progress: recappend(s, " fill %.2f dark %d", a.param1, a.nr); break;
    case area_segment: recappend(s, " to %.0f %.0f width %.1f", a.param1, a.param2, a.param3); break;
    case area_marker: recappend(s, " at %.2f", a.param1); break;
    case area_intslider:
        recappend(s, " value %d lo %d hi %d step %d at %.2f factor %.2f", ip ? *ip : -1, a.lo, a.hi,
                  a.step, a.param1, a.param2);
        break;
    case area_floatslider:
        recappend(s, " value %.3f lo %d hi %d at %.2f", fp ? *fp : -1.0f, a.lo, a.hi, a.param1);
        break;
    case area_custom: recappend(s, " argument %.0f", a.param1); break;
    case area_image:
    case area_lazyimage: recappend(s, " hint %.0f variant %d", a.param1, a.variant); break;
    case area_textstyle: recappend(s, " style %.0f", a.param1); break;
    default: break;
    }
    if (a.nr2 > 0) {
        recappend(s, " sparkle %d", a.nr2);
        }
    if (a.tip >= 0 && a.tip < MAXTOOLTIPS) s += " tip" + recordquoted(tooltiptable[a.tip]);
}

// Everything an area's line is made from but its slot, as bytes: its
// fields, the value its variable holds, its text and its help text.
void areakey(std::string &key, const guiarea &a)
{
    key.clear();
    auto put = [&](const auto &v) { key.append(reinterpret_cast<const char *>(&v), sizeof v); };
    auto puttext = [&](const char *t) {
        const int32_t n = t ? static_cast<int32_t>(std::strlen(t)) : -1;
        put(n);
        if (t) key.append(t, static_cast<size_t>(n));
    };
    put(a.id), put(a.x), put(a.y), put(a.w), put(a.h), put(a.rgba), put(a.param1), put(a.param2), put(a.param3);
    put(a.param4), put(a.param5), put(a.param6), put(a.img), put(a.lo), put(a.hi), put(a.type), put(a.step);
    put(a.file), put(a.nr), put(a.nr2), put(a.flags), put(a.variant);
    put(static_cast<int8_t>(a.tip >= 0 && a.tip < MAXTOOLTIPS));
    put(static_cast<int8_t>(a.ptr != nullptr));
    if (a.ptr) {
        switch (a.type) {
        case area_toggle:
        case area_knob:
        case area_intslider: put(*static_cast<const int *>(a.ptr)); break;
        case area_floatslider: put(*static_cast<const float *>(a.ptr)); break;
        case area_input:
        case area_multiline: puttext(static_cast<const char *>(a.ptr)); break;
        default: break;
        }
    }
    puttext(a.text);
    puttext(a.tip >= 0 && a.tip < MAXTOOLTIPS ? tooltiptable[a.tip] : nullptr);
}

// The areas' lines by what they are made from: the same few hundred areas
// stand on a screen frame after frame.
std::unordered_map<std::string, std::string> arealines;
constexpr size_t AREALINES = 50000;

}  // namespace

void recordarealineto(std::string &s, int slot)
{
    if (slot < 0 || slot >= MAXAREAS) return;
    recappend(s, "guiarea %d ", slot);
    if (!recordlinememo) {
        areabody(s, slot);
        return;
    }
    static std::string key;
    areakey(key, guiareas[slot]);
    auto it = arealines.find(key);
    if (it == arealines.end()) {
        if (arealines.size() >= AREALINES) arealines.clear();
        std::string line;
        areabody(line, slot);
        it = arealines.emplace(key, std::move(line)).first;
    }
    s += it->second;
}

void forgetrecordlines()
{
    arealines.clear();
    forgetitemlines();
}

void recordframe(int id)
{
    add("frame %d tick %d mouse %.0f %.0f buttons %d\n", rec.frame, ticks(), framestate.mousex, framestate.mousey,
        framestate.buttons);
    for (int i = 0; i <= areahigh; i++) {
        if (guiareas[i].h == 0) continue;
        // Written straight into the record: a screen of thousands of areas
        // makes no line apart.
        recordarealineto(rec.out, i);
        rec.out += '\n';
    }
    recordboxes(rec.out);
    for (int i = 0; i <= shortcuthigh; i++)
        if (shortcuts[i].id != 0) add("shortcut %d key %d id %d\n", i, shortcuts[i].key, shortcuts[i].id);
    if (guistep.popuptip >= 0 && guistep.popuptip < MAXTOOLTIPS)
        add("popup %d %s\n", guistep.popuptip, recordquoted(tooltiptable[guistep.popuptip]).c_str());
    if (inputarea >= 0) add("focus %d cursor %d\n", inputarea, inputcursor);
    add("hover %d id %d\n", guistep.hoverarea, guistep.hoverid);
    add("result %d\n", id);
}

std::string recordfieldvalue(const char *s, float style)
{
    if (style != 2 || !s) return recordquoted(s);
    return recordquoted(std::string(std::strlen(s), '*').c_str());
}

std::string recordquoted(const char *s)
{
    std::string q = "'";
    for (; s && *s; s++) {
        if (*s == '\n')
            q += "\\n";
        else if (*s == '\'' || *s == '\\')
            q += '\\', q += *s;
        else
            q += *s;
    }
    return q + "'";
}
