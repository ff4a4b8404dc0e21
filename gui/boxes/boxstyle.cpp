/*
 * Holds the one global style record that the box drawing reads: texture names in fixed-size
 * arrays, slice coordinates, offsets and colours. A static initialiser fills it with defaults at
 * program start, and the setters then overwrite their parts in place, so a change applies from the
 * next read on. Two rules run through the setters: a null name is stored as an empty one, and a
 * negative colour component leaves the stored value alone.
 */
#include "gui/boxes/boxstyle.h"

#include <cstring>

#include "gui/areas/areas.h"
#include "gui/areas/keys.h"
#include "runtime/platform.h"

int choicebarstyle = 0;
boxstylerec boxstyle;

namespace {

void name(char *to, const char *from) { mystrcpy(to, from ? from : "", STYLENAMELEN); }

// Zero is a real value here: -1, 0, -1, 0.5 applied to 1, 1, 1, 1 gives 1, 0, 1, 0.5.
void colour(float *c, float r, float g, float b, float a)
{
    const float v[4] = {r, g, b, a};
    for (int i = 0; i < 4; i++)
        if (v[i] >= 0) c[i] = v[i];
}

void setfour(float *c, float a, float b, float cc, float d) { c[0] = a, c[1] = b, c[2] = cc, c[3] = d; }

void defaultsubs()
{
    name(boxstyle.sub[1], "guiborder2.tga");
    name(boxstyle.sub[2], "guiborder3.tga");
    name(boxstyle.sub[3], "guiborder4.tga");
    name(boxstyle.sub[5], "guiborder6.tga");
    name(boxstyle.sub[9], "guiborder4.tga");
    name(boxstyle.sub[10], "guiborder3.tga");
}

// Exists for the call in its initialiser. Static initialisers in other source files may run
// earlier and would then find the record all zero.
[[maybe_unused]] const bool started = (resetboxstyle(), true);

}  // namespace

void resetboxstyle()
{
    // The frame name and the sub-box styles that defaultsubs does not name stay empty from here.
    std::memset(&boxstyle, 0, sizeof boxstyle);
    name(boxstyle.framedefault, "guiborder.tga");
    name(boxstyle.tooltipframe, "guiborder.tga");
    name(boxstyle.title, "guititle.tga");
    defaultsubs();
    name(boxstyle.bar, "guibar.tga");
    name(boxstyle.sbar, "guisbar.tga");
    name(boxstyle.bardark, "guibardark.tga");
    name(boxstyle.hbar, "guihbar.tga");
    setfour(boxstyle.slice, 0.1f, 0.1f, 0.9f, 0.9f);
    setfour(boxstyle.tipslice, 0.1f, 0.1f, 0.9f, 0.9f);
    boxstyle.plateoffset = 10;
    boxstyle.titleoffset = 0;
    setfour(boxstyle.bg, 1, 1, 1, 0.8f);
    setfour(boxstyle.text, 1, 1, 1, 1);
    setfour(boxstyle.textdefault, 1, 1, 1, 1);
    setfour(boxstyle.subtext1, 0, 0, 0, 1);
    setfour(boxstyle.subtext2, 1, 1, 1, 1);
    setfour(boxstyle.titledefault, 0, 0, 0, 0.8f);
    setfour(boxstyle.title4, 0, 0, 0, 0.8f);
    setfour(boxstyle.savedtext, 1, 1, 1, 1);
    setfour(boxstyle.savedtextdefault, 1, 1, 1, 1);
}


void setborderimage(const char *n) { name(boxstyle.frame, n); }
void setborderdefault(const char *n) { name(boxstyle.framedefault, n); }
void settooltipborder(const char *n) { name(boxstyle.tooltipframe, n); }
void setsubborder1(const char *n) { name(boxstyle.sub[1], n); }
void setsubborder2(const char *n) { name(boxstyle.sub[2], n); }
void setbarimage(const char *n) { name(boxstyle.bar, n); }
void setsbarimage(const char *n) { name(boxstyle.sbar, n); }
void setbardarkimage(const char *n) { name(boxstyle.bardark, n); }
void sethbarimage(const char *n) { name(boxstyle.hbar, n); }

void settitletexture(const char *n, int offset)
{
    name(boxstyle.title, n);
    boxstyle.plateoffset = static_cast<float>(offset);
}

void settitleoffset(int offset) { boxstyle.titleoffset = static_cast<float>(offset); }

// Dividing by 512 turns pixels into texture coordinates: 64, 64, 448, 448 becomes 0.125, 0.125,
// 0.875, 0.875. The last two are far edges, not widths.
void setborderslice(int a, int b, int c, int d) { setfour(boxstyle.slice, a / 512.0f, b / 512.0f, c / 512.0f, d / 512.0f); }

void settooltipslice(int a, int b, int c, int d)
{
    setfour(boxstyle.tipslice, a / 512.0f, b / 512.0f, c / 512.0f, d / 512.0f);
}

void clearsubborders()
{
    for (char *s : boxstyle.sub) s[0] = 0;
}

void setboxbg(float r, float g, float b, float a) { colour(boxstyle.bg, r, g, b, a); }

void setboxtextcolor(float r, float g, float b, float a)
{
    // For a negative component each array keeps its own value, so the two can still differ
    // afterwards.
    colour(boxstyle.text, r, g, b, a);
    colour(boxstyle.textdefault, r, g, b, a);
}

void setsubtextcolor1(float r, float g, float b, float a) { colour(boxstyle.subtext1, r, g, b, a); }
void setsubtextcolor2(float r, float g, float b, float a) { colour(boxstyle.subtext2, r, g, b, a); }

// Changes the default only; title4, the colour in use, is left as it is.
void settitlecolor(float r, float g, float b, float a) { colour(boxstyle.titledefault, r, g, b, a); }

// A second push overwrites the first, so pairs must not nest.
void pushtextcolor()
{
    std::memcpy(boxstyle.savedtext, boxstyle.text, sizeof boxstyle.text);
    std::memcpy(boxstyle.savedtextdefault, boxstyle.textdefault, sizeof boxstyle.text);
}

// The saved copy survives, so popping twice gives the same colours; before any push it holds the
// white from resetboxstyle.
void poptextcolor()
{
    std::memcpy(boxstyle.text, boxstyle.savedtext, sizeof boxstyle.text);
    std::memcpy(boxstyle.textdefault, boxstyle.savedtextdefault, sizeof boxstyle.text);
}
