// The GUI's textures: the images the boxes, bars and screens draw, loaded
// by file name on first use into a table of 8000 entries and kept until a
// display change drops them all (the least recently used entry makes room
// when the table is full); the GUI start-up that points every GUI image and
// the three GUI fonts at the theme folder. Main thread only.
#pragma once

#include <cstdint>
#include <string>

constexpr int MAXGUITEX = 8000;
constexpr int GUINAMELEN = 2500;

struct guitexentry {
    unsigned tex;       // GL texture name, 0 none
    int texw, texh;     // the image's size; -1 a free entry, 0 while loading or unknown
    uint32_t namehash;  // of the file name
    uint32_t lastuse;   // the use counter at the last lookup or load
    std::string name;   // the file name: two names with one hash are two entries
};
extern guitexentry guitex[MAXGUITEX];
extern int htt;         // highest entry in use, -1 none
extern uint32_t ttuse;  // raised by every hit and every load

// The GUI fonts (0 plain, 1 fancy, 2 texty) and the theme folder; 1 when
// the theme has its own choice-bar frames ("guiborder9.tga").
extern char guifont[3][GUINAMELEN];
extern char guifolder[GUINAMELEN];
extern int guitheme;

// The entry of an image file, loaded on first use, -1 for an empty name or
// a missing file. maxsize 0 or less: the driver's largest texture.
int mtt(const char *file, int mipmaps, int hint, int alphamode, int maxsize);
int mttload(const char *file, int mipmaps, int hint);
// Lookup without loading: the entry or -1.
int findtex(const char *file);
void freetemptex(int index);
void freetexname(const char *file);
// Drops every GUI texture (before the GL context changes); each loads again
// on first use.
void FlushGUI();
// A new box, then the same as FlushGUI entry by entry.
void flushguibox();
void setguifont(int kind, const char *file);
// The path of GUI font 0 (plain), 1 (fancy) or 2 (texty): the theme's once
// the GUI has started (an empty slot falls back to font 0), else the data
// folder's.
std::string guifontpath(int font);
// The same path into out (at most size - 1 characters), without a string
// made for it: every text a box measures asks for it.
void guifontpathto(int font, char *out, int size);
// The GUI start-up: the image and font names in the theme folder.
void InitGUI(const char *folder);

// The bar textures of the gui drawing, made on first use and dropped by
// FlushGUI: scroll track, bar track and knob, dark bar track, bar fill.
extern unsigned guibartex[4];
