// The shown boxes and their items in the record, after the frame's gui
// areas: one line per box of the stack, then one line per item of that box
// (the item dump's line, then its id, colour, the values its type uses
// (the ids of further rows among them), its flags and its help text). What
// a slot keeps from an earlier box and its type does not use is left out.
#include <cstdarg>
#include <cstdio>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "gui/areas/areas.h"
#include "gui/box/boxrec.h"
#include "gui/box/items.h"
#include "gui/layout/slots.h"
#include "gui/record/record.h"
#include "gui/record/recfmt.h"

namespace {

void add(std::string &out, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
void add(std::string &out, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    recvappend(out, fmt, ap);
    va_end(ap);
}

void values(std::string &out, const boxitem &b)
{
    const int *ip = static_cast<const int *>(b.ptr);
    const float *fp = static_cast<const float *>(b.ptr);
    const char *cp = static_cast<const char *>(b.ptr);
    switch (b.type) {
    case item_text:
    case item_textmid: add(out, " font %d", b.nr); break;
    case item_textbefore: add(out, " font %d width %.1f", b.nr, b.param1); break;
    case item_textscaled: add(out, " font %d scale %.2f offset %.2f", b.nr, b.param1, b.param2); break;
    case item_textat: add(out, " font %d at %.1f %.1f", b.nr, b.param1, b.param2); break;
    case item_toggle: add(out, " value %d", ip ? *ip : -1); break;
    case item_option: add(out, " selected %.0f", b.param1); break;
    case item_sprite:
    case item_spritesize:
    case item_spritescaled:
    case item_spritesizecent:
    case item_spritebar:
    case item_spritebar2:
        add(out, " sprite %d %d variant %d p %.2f %.2f", b.file, b.nr, b.variant, b.param1, b.param2);
        break;
    case item_spriteoffs:
    case item_spriteoffsb:
    case item_spritesizeoffs:
        add(out, " sprite %d %d variant %d p %.2f %.2f %.2f %.2f", b.file, b.nr, b.variant, b.param1, b.param2,
            b.param3, b.param4);
        break;
    case item_rows: add(out, " font %d id2 %d", b.nr, b.id2); break;
    case item_rows3: add(out, " font %d id2 %d id3 %d", b.nr, b.id2, b.id3); break;
    case item_input:
    case item_multiline:
        out += " value" + recordfieldvalue(cp, b.param4);
        add(out, " size %d p %.0f %.0f %.0f %.0f", b.hi, b.param1, b.param2, b.param3, b.param4);
        break;
    case item_overlay: add(out, " fraction %.2f", b.param1); break;
    case item_rect:
    case item_progress:
    case item_progress2:
    case item_marker: add(out, " value %.2f", b.param1); break;
    case item_image: add(out, " tex %d", b.img != 0); break;
    case item_intnum:
        add(out, " value %d lo %d hi %d step %d factor %.2f", ip ? *ip : -1, b.lo, b.hi, b.step, b.param2);
        break;
    case item_floatnum: add(out, " value %.3f lo %d hi %d", fp ? *fp : -1.0f, b.lo, b.hi); break;
    case item_custom:
    case item_laycall: add(out, " argument %.0f", b.param1); break;
    case item_namedimage:
    case item_namedsquare: add(out, " hint %.0f variant %d", b.param1, b.variant); break;
    case item_band: add(out, " from %.0f width %.0f", b.param1, b.param2); break;
    case item_subbox: add(out, " level %d tex %d", b.step, b.img != 0); break;
    case item_widthpart: add(out, " part %.2f %.2f", b.param1, b.param2); break;
    case item_fontstyle: add(out, " style %.0f", b.param1); break;
    case item_spacing: add(out, " on %.0f", b.param1); break;
    default: break;
    }
}

}  // namespace

namespace {

// What an item's line is made from besides the item itself: the value its
// variable holds, its text and its help text.
void pointee(std::string &out, const boxitem &b)
{
    out.clear();
    switch (b.type) {
    case item_toggle:
    case item_intnum:
        if (b.ptr)
            out = std::to_string(*static_cast<const int *>(b.ptr));
        else
            out = "-";
        return;
    case item_floatnum: {
        if (!b.ptr) {
            out = "-";
            return;
        }
        char raw[sizeof(float)];
        std::memcpy(raw, b.ptr, sizeof raw);
        out.assign(raw, sizeof raw);
        return;
    }
    case item_input:
    case item_multiline: out = b.ptr ? static_cast<const char *>(b.ptr) : "-"; return;
    default: return;
    }
}

// Whether two items record the same fields, bit for bit (a -0 is written
// apart from a 0).
bool sameitem(const boxitem &a, const boxitem &b)
{
    auto same = [](const auto &x, const auto &y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    return a.id == b.id && a.id2 == b.id2 && a.id3 == b.id3 && same(a.h, b.h) && same(a.w, b.w) &&
           same(a.rgba, b.rgba) && same(a.param1, b.param1) && same(a.param2, b.param2) &&
           same(a.param3, b.param3) && same(a.param4, b.param4) && a.img == b.img && a.lo == b.lo &&
           a.hi == b.hi && a.tip == b.tip && a.ptr == b.ptr && a.type == b.type && a.step == b.step &&
           a.file == b.file && a.nr == b.nr && a.flags == b.flags && a.variant == b.variant && a.nl == b.nl;
}

bool sametext(const std::string &kept, bool had, const char *now)
{
    return now ? had && kept == now : !had;
}

const char *tipof(const boxitem &b) { return b.tip >= 0 && b.tip < MAXTOOLTIPS ? tooltiptable[b.tip] : nullptr; }

// Everything a line is made from but its slot, as bytes: the fields the
// line writes, then the text, the help text and the variable's value, each
// with its length (or none).
struct keyfields {
    int32_t id, id2, id3;
    float h, w, rgba[4], param1, param2, param3, param4;
    int32_t img, lo, hi;
    int16_t type, step, file, nr;
    uint8_t flags, nl;
    int8_t variant;
    int8_t tipnr;  // a help-text number in range writes its text even when none is set
};
static_assert(sizeof(keyfields) == 76, "keyfields has no padding");

// Where the item's texts stand in its key.
struct keyparts {
    uint32_t textat, tipat, valueat;
    int32_t textlen, tiplen, valuelen;  // -1: none
};

keyparts contentkey(std::string &key, const boxitem &b, const char *tip, const std::string &value)
{
    keyfields f;
    f.id = b.id, f.id2 = b.id2, f.id3 = b.id3, f.h = b.h, f.w = b.w;
    std::memcpy(f.rgba, b.rgba, sizeof f.rgba);
    f.param1 = b.param1, f.param2 = b.param2, f.param3 = b.param3, f.param4 = b.param4;
    f.img = b.img, f.lo = b.lo, f.hi = b.hi, f.type = b.type, f.step = b.step, f.file = b.file, f.nr = b.nr;
    f.flags = b.flags, f.nl = b.nl, f.variant = b.variant;
    f.tipnr = static_cast<int8_t>(b.tip >= 0 && b.tip < MAXTOOLTIPS);
    const size_t textlen = b.text ? std::strlen(b.text) : 0, tiplen = tip ? std::strlen(tip) : 0;
    keyparts p{};
    p.textlen = b.text ? static_cast<int32_t>(textlen) : -1;
    p.tiplen = tip ? static_cast<int32_t>(tiplen) : -1;
    p.valuelen = static_cast<int32_t>(value.size());
    key.resize(sizeof f + 3 * sizeof(int32_t) + textlen + tiplen + value.size());
    char *o = key.data();
    std::memcpy(o, &f, sizeof f);
    o += sizeof f;
    auto part = [&](int32_t len, const char *t, uint32_t &at) {
        std::memcpy(o, &len, sizeof len);
        o += sizeof len;
        at = static_cast<uint32_t>(o - key.data());
        if (len > 0) std::memcpy(o, t, static_cast<size_t>(len));
        if (len > 0) o += len;
    };
    part(p.textlen, b.text, p.textat);
    part(p.tiplen, tip, p.tipat);
    part(p.valuelen, value.data(), p.valueat);
    return p;
}

// The lines by what they are made from, without their "boxitem N ": a
// screen built again after a click (a switch, a filter, a row opened) moves
// its items to other slots, and a slot's own line no longer fits it.
std::unordered_map<std::string, std::string> contentlines;
// Past this many the table starts again, so one long session of screens
// does not keep every line it ever wrote.
constexpr size_t CONTENTLINES = 200000;

// The line each slot wrote last: the item, and its key and line in the
// table (a screen records the same box frame after frame, and most lines
// are written again as they were).
struct keptline {
    bool valid = false;
    boxitem item{};
    const std::string *key = nullptr, *body = nullptr;
    keyparts parts{};
};
std::vector<keptline> keptlines;

bool samepart(const std::string &key, uint32_t at, int32_t len, const char *now)
{
    if (!now) return len < 0;
    if (len < 0) return false;
    const char *k = key.data() + at;
    for (int32_t i = 0; i < len; i++)
        if (k[i] != now[i]) return false;
    return now[len] == 0;
}

std::string makeitemline(int slot);
// The line without its "boxitem N ".
std::string makeitembody(int slot);

// "boxitem N " of each slot, made once.
std::vector<std::string> prefixes;

void slotprefix(std::string &out, int slot)
{
    if (static_cast<size_t>(slot) >= prefixes.size()) {
        const size_t from = prefixes.size();
        prefixes.resize(static_cast<size_t>(slot) + 1);
        for (size_t s = from; s < prefixes.size(); s++) {
            char num[24] = "boxitem ";
            const auto r = std::to_chars(num + 8, num + sizeof num - 1, s);
            *r.ptr = ' ';
            prefixes[s].assign(num, static_cast<size_t>(r.ptr + 1 - num));
        }
    }
    out += prefixes[static_cast<size_t>(slot)];
}

// The slot's line into out through the two memos.
void memoline(std::string &out, int slot)
{
    const boxitem &b = boxitems[slot];
    if (static_cast<size_t>(slot) >= keptlines.size()) keptlines.resize(static_cast<size_t>(slot) + 1);
    const char *tip = tipof(b);
    static std::string value;
    pointee(value, b);
    {
        const keptline &k = keptlines[static_cast<size_t>(slot)];
        if (k.valid && sameitem(k.item, b) && samepart(*k.key, k.parts.textat, k.parts.textlen, b.text) &&
            samepart(*k.key, k.parts.tipat, k.parts.tiplen, tip) &&
            static_cast<size_t>(k.parts.valuelen) == value.size() &&
            (value.empty() || std::memcmp(k.key->data() + k.parts.valueat, value.data(), value.size()) == 0)) {
            slotprefix(out, slot);
            out += *k.body;
            return;
        }
    }
    static std::string key;
    const keyparts parts = contentkey(key, b, tip, value);
    auto it = contentlines.find(key);
    if (it == contentlines.end()) {
        if (contentlines.size() >= CONTENTLINES) {
            // The slots' lines stand in the table.
            contentlines.clear();
            for (keptline &k : keptlines) k.valid = false;
        }
        it = contentlines.emplace(key, makeitembody(slot)).first;
    }
    keptline &k = keptlines[static_cast<size_t>(slot)];
    k.item = b;
    k.key = &it->first;
    k.body = &it->second;
    k.parts = parts;
    k.valid = true;
    slotprefix(out, slot);
    out += it->second;
}

}  // namespace

int recordlinememo = 1;

void forgetitemlines()
{
    keptlines.clear();
    contentlines.clear();
}

void recorditemlineto(std::string &out, int slot)
{
    if (slot < 0 || slot >= MAXITEMS) return;
    if (!recordlinememo) {
        out += makeitemline(slot);
        return;
    }
    memoline(out, slot);
}

std::string recorditemline(int slot)
{
    std::string s;
    recorditemlineto(s, slot);
    return s;
}

namespace {

std::string makeitemline(int slot)
{
    std::string s;
    s.reserve(400);  // one allocation a line: a full screen records thousands
    add(s, "boxitem %d ", slot);
    s += makeitembody(slot);
    return s;
}

std::string makeitembody(int slot)
{
    const boxitem &b = boxitems[slot];
    std::string s;
    s.reserve(400);
    const char *n = itemtypename(b.type);
    if (*n)
        add(s, "%s ", n);
    else
        add(s, "Type%d ", b.type);
    add(s, "w%.0f h%.0f nl%d", b.w, b.h, b.nl);
    if (b.text) s += " text" + recordquoted(b.text);
    add(s, " | id %d rgba %.2f %.2f %.2f %.2f", b.id, b.rgba[0], b.rgba[1], b.rgba[2], b.rgba[3]);
    values(s, b);
    add(s, " flags %d", b.flags);
    if (b.tip >= 0 && b.tip < MAXTOOLTIPS) s += " tip" + recordquoted(tooltiptable[b.tip]);
    return s;
}

}  // namespace

void recordboxes(std::string &out)
{
    for (int n = 0; n <= boxhigh; n++) {
        const boxrec &r = boxes[n];
        add(out, "box %d title", n);
        out += recordquoted(r.title);
        add(out, " items %d..%d req %.0f %.0f at %.1f %.1f top %.1f w %.1f vish %.1f totalh %.1f knob %.1f track %.1f "
                 "scroll %d mark %d",
            r.first, r.last, r.reqx, r.reqy, r.left, r.bottom, r.top, r.w, r.vish, r.totalh, r.knob, r.track,
            r.scroll, r.mark);
        // The sub-boxes of the box: each frame item's index and level.
        out += " subboxes";
        bool any = false;
        for (int i = r.first; i <= r.last && i <= itemhigh; i++)
            if (i >= 0 && boxitems[i].type == item_subbox) {
                add(out, " %d:%d", i, boxitems[i].step);
                any = true;
            }
        if (!any) out += " none";
        out += '\n';
        for (int i = r.first; i <= r.last && i <= itemhigh; i++) {
            if (i < 0) continue;
            recorditemlineto(out, i);
            out += '\n';
        }
    }
    if (subbox.level >= 0) add(out, "subbox open %d\n", subbox.level);
}
