// The shown boxes and their items in the record, after the frame's gui
// areas: one line per box of the stack, then one line per item of that box
// (the item dump's line, then its id, colour, the values its type uses
// (the ids of further rows among them), its flags and its help text). What
// a slot keeps from an earlier box and its type does not use is left out.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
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
std::string pointee(const boxitem &b)
{
    switch (b.type) {
    case item_toggle:
    case item_intnum: return b.ptr ? std::to_string(*static_cast<const int *>(b.ptr)) : "-";
    case item_floatnum: {
        if (!b.ptr) return "-";
        char raw[sizeof(float)];
        std::memcpy(raw, b.ptr, sizeof raw);
        return std::string(raw, sizeof raw);
    }
    case item_input:
    case item_multiline: return b.ptr ? std::string(static_cast<const char *>(b.ptr)) : "-";
    default: return "";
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

// The line each slot wrote last and what it was made from: a screen records
// the same box frame after frame, and most lines are written again as they
// were.
struct keptline {
    bool valid = false, hastext = false, hastip = false;
    boxitem item{};
    std::string text, tip, value, line;
};
std::vector<keptline> keptlines;

std::string makeitemline(int slot);

}  // namespace

std::string recorditemline(int slot)
{
    if (slot < 0 || slot >= MAXITEMS) return "";
    const boxitem &b = boxitems[slot];
    if (static_cast<size_t>(slot) >= keptlines.size()) keptlines.resize(static_cast<size_t>(slot) + 1);
    keptline &k = keptlines[static_cast<size_t>(slot)];
    const char *tip = b.tip >= 0 && b.tip < MAXTOOLTIPS ? tooltiptable[b.tip] : nullptr;
    if (k.valid && sameitem(k.item, b) && sametext(k.text, k.hastext, b.text) && sametext(k.tip, k.hastip, tip) &&
        k.value == pointee(b))
        return k.line;
    k.line = makeitemline(slot);
    k.item = b;
    k.item.text = nullptr;
    k.hastext = b.text != nullptr, k.text = b.text ? b.text : "";
    k.hastip = tip != nullptr, k.tip = tip ? tip : "";
    k.value = pointee(b);
    k.valid = true;
    return k.line;
}

namespace {

std::string makeitemline(int slot)
{
    const boxitem &b = boxitems[slot];
    std::string s;
    s.reserve(400);  // one allocation a line: a full screen records thousands
    add(s, "boxitem %d ", slot);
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
            out += recorditemline(i);
            out += '\n';
        }
    }
    if (subbox.level >= 0) add(out, "subbox open %d\n", subbox.level);
}
