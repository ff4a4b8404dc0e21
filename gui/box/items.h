// The items of the box a screen is building: one table of 50000 slots
// filled in reading order by the builders, the item types, the box-wide
// settings the builders read and write, the line accounting that tracks how
// wide the box is getting, and the height rules of lines and whole boxes.
// The layout turns the items into gui areas every frame. Main thread only.
#pragma once

#include <cstdint>

constexpr int MAXITEMS = 50000;

// Item types. Types of 100 and above steer the layout and take no height.
enum itemtype : int16_t {
    item_none = 0,
    item_text = 1,
    item_toggle = 3,
    item_line = 5,
    item_option = 6,
    item_sprite = 7,
    item_alignleft = 8,
    item_aligncentre = 9,
    item_vspace = 10,
    item_input = 11,
    item_tab = 12,
    item_overlay = 14,
    item_rect = 15,
    item_image = 16,
    item_rows = 17,
    item_rows3 = 18,
    item_overlayend = 19,
    item_spritesize = 20,
    item_spritescaled = 23,
    item_progress = 26,
    item_marker = 30,
    item_intnum = 31,
    item_floatnum = 32,
    item_multiline = 33,
    item_custom = 34,
    item_laycall = 35,
    item_progress2 = 37,
    item_spritebar = 40,
    item_spritebar2 = 42,
    item_spritesizecent = 43,
    item_gap = 46,
    item_textscaled = 48,
    item_alignright = 49,
    item_spriteoffs = 50,
    item_textmid = 52,
    item_textbefore = 53,
    item_namedimage = 54,
    item_scaledtext = 55,
    item_namedsquare = 56,
    item_spriteoffsb = 57,
    item_spritesizeoffs = 58,
    item_band = 100,
    item_subbox = 101,
    item_widthpart = 102,
    item_clip = 103,
    item_fontstyle = 104,
    item_totop = 105,
    item_textat = 106,
    item_spacing = 107,
};

// The clip codes a clip item keeps in its width.
constexpr float CLIP_BOX = -999;
constexpr float CLIP_SCREEN = -998;

struct boxitem {
    int id;       // click id: above 0 returned, 0 inert, -2 disabled, -4 toggle without own id
    int id2, id3; // ids of the second and third row of a Rows item
    float h, w;   // height and horizontal advance; a tab keeps its x in w, a clip its code
    float rgba[4];
    float param1, param2, param3, param4;
    int img;      // texture of an image item
    int lo, hi;   // range of a number item; hi is also an input field's capacity
    int tip;      // help text, -1 none
    void *ptr;    // the variable the item edits
    void (*draw)(float x, float y, float w, float h, int arg);  // types 34 and 35
    char *text;   // owned
    int16_t type;
    int16_t step; // number items: their step; a sub-box frame: its level
    int16_t file, nr;  // sprite file and number; text items: nr is the font kind
    int16_t nr2;
    uint8_t flags;     // area flags handed on to the area
    int8_t variant;
    uint8_t nl;        // 1: the item ends its line
};

extern boxitem boxitems[MAXITEMS];
extern int itemhigh;  // highest slot in use, -1 when the box is empty

// The box-wide settings of the box being built. clearbox and the end of
// every layout put most of them back (the layout says which).
struct boxstaterec {
    float textsize = 15;       // height of new items and the size text is set at
    float textscale = 0.75f;   // text size to font pixels (times window pixels per unit)
    float wrapwidth = 800;     // where text items wrap
    float boxwidth = 100;      // the box width setting: the layout's minimum width
    float contentwidth = 0;    // the widest line so far
    float linewidth = 0;       // width of the line being filled
    float optionwidth = 0;     // widest option item so far
    float maxboxheight = 450;  // visible height; taller boxes scroll
    uint8_t newlinemode = 1;   // nl of new items
    float itemcolor[4] = {1, 1, 1, 1};
    int boxfontkind = 0;       // font kind of the plain text builders
    float onecolor[4] = {-1, 0, 0, 0};  // one-shot colour of the next text; red -1 off
    int boxmarkitem = -1;      // last item of the box's fixed head, -1 none
    float linestartheight = 0; // advance height of the first item of the line
    int modalid = 0;           // a click outside the box's areas returns it
    int closeid = 0;           // the framed box's close button
    int frameflag = 1;         // 0: no frame and title (for one layout)
    int animon = 0;            // the appear animation runs
    int animstart = 0;         // its start tick; 0 none
    int spacing = 1;           // 0: lines advance by the item height alone
    int boxtextlines = 0;      // lines of the last text through the text core
    char title[100] = "";
};
extern boxstaterec boxstate;

// The text column mode the text items read: the number of columns (1 off),
// the current column, the column width and the odd-columns-right switch.
struct textcolumnrec {
    int count = 1;
    int counter = 0;
    float width = 0;
    int rightalign = 0;
};
extern textcolumnrec textcolumns;

// The next item slot, or -1 when the table is full (nothing logged).
int newboxitem();
// Line accounting of the newest item: its nl.
int lineacct();
// Ends the current line: the newest item below type 100 gets its line end,
// the content width takes in the line and the line width starts again.
void endline();
float itemadvance(int slot);
float itemlineheight(int slot);
float itemlinegap(int slot);
// Height of items first..last (the tallest column); *running (when given)
// gets the running height at the end. With logit each step is logged.
float boxheight(int first, int last, int logit = 0, float *running = nullptr);
float itemheightstep(int slot);
// How far the box must scroll, 0 when it fits.
float boxoverflow();
// 8, 9 or 49: the last alignment item among first..last; 9 when none.
int lastalignment(int first, int last);

// Owned texts: each replaces the old copy; null or empty stores none;
// indices outside the table are ignored.
void setitemtext(int slot, const char *text);
void setareatext(int slot, const char *text);
void settooltiptext(int index, const char *text);

// The option item behind the option builders.
int boxcheckitem(int id, int marked, int disabled, const char *label);

// One log line per item (per area), at debug level 1; the line of one item
// (area) into out, for the recording mode.
void dumpitems();
void dumpareas();
void itemline(int slot, char *out, int size);
void arealine(int slot, char *out, int size);
// The name the item dump gives a type: "Text", "Sprite", ... or "" when it
// has none (printed as "Type%d").
const char *itemtypename(int type);

// Rotating copies of a text (10 buffers of 10000 characters).
const char *tempstr(const char *text);
int charindex(const char *text, int c);
// Text colour := the first stored sub-box text colour (n 1), else the second.
void usesubboxcolor(int n);

// Window pixels per virtual unit, 1 without a window.
float pixelsx();
float pixelsy();
// The pixel size a text of the size is set at (size times the vertical
// factor times the text scale).
float textpixels(float size);
// The path of a font kind (0 plain, 1 fancy, 2 texty; any other is 0).
const char *fontfile(int kind);
// Width in virtual units of the text in "guifont.ttf" at the size.
float plainwidth(float size, const char *text);
// The green rule: pure white stays, any other colour of green exactly 1
// takes 0.99.
float greenrule(const float *rgba);
