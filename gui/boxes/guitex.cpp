/*
 * Loads GUI images on demand into a table and hands out their indices, and points the style and
 * font names at a theme folder. A request goes through findtex first; on a miss mtt takes a free
 * entry or evicts the least recently used one and loads the file into it. The use counter ttuse
 * orders the entries by age, and htt bounds every search. The flush functions empty the table
 * while the names stay, so images can load again on the next request.
 */
#include "gui/boxes/guitex.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "gui/areas/areas.h"
#include "gui/boxes/boxstyle.h"
#include "media/gl/glseam.h"
#include "media/gl/glcaps.h"
#include "media/gl/texture.h"
#include "runtime/checksum.h"
#include "runtime/fileops.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/folders.h"

guitexentry guitex[MAXGUITEX];
int htt = -1;
uint32_t ttuse = 0;
char guifont[3][GUINAMELEN] = {"guifont.ttf", "guifont_fancy.ttf", "guifont_texty.ttf"};
char guifolder[GUINAMELEN];
int guitheme = 0;
unsigned guibartex[4];

namespace {

// No flush empties this set, so a missing name is logged once per run, and after 4096 names no new
// ones are logged.
std::unordered_set<std::string> missing;

// Entries above htt count as free whatever their texw says (it starts as 0, not -1). Holes below
// htt keep texw -1 and are refilled by mtt.
void lowerhtt()
{
    while (htt >= 0 && guitex[htt].texw == -1) htt--;
}

void release(guitexentry &e)
{
    if (e.tex) gl->deletetexture(e.tex);
    e.tex = 0;
    e.texw = e.texh = -1;
    e.namehash = 0;
    e.name.clear();
}

// "folder/file" into a style name.
void themed(char *to, const char *file)
{
    char b[GUINAMELEN + 64];
    std::snprintf(b, sizeof b, "%s/%s", guifolder, file);
    mystrcpy(to, b, STYLENAMELEN);
}

}  // namespace

// The hash spares most string compares, and the name settles collisions. A hit renews lastuse,
// which protects images in regular use from eviction.
int findtex(const char *file)
{
    if (!file) return -1;
    const uint32_t h = strhash(file);
    for (int i = 0; i <= htt; i++) {
        guitexentry &e = guitex[i];
        if (e.namehash == h && e.texw != -1 && e.name == file) {
            e.lastuse = ++ttuse;
            return i;
        }
    }
    return -1;
}

// The name alone identifies an entry: on a hit the other arguments are ignored and the image keeps
// the settings of its first load. Once the table is full, an evicted entry's index passes to
// another file, so an index kept across later loads may show a different picture.
int mtt(const char *file, int mipmaps, int hint, int alphamode, int maxsize)
{
    if (!file || !*file) return -1;
    const int hit = findtex(file);
    if (hit >= 0) return hit;
    dbg2("mtt: %s\n", file);
    if (!fileexists(file)) {
        // Drawn every frame, a missing picture is said once per name.
        if (missing.size() < 4096 && missing.insert(file).second) dbg("*** mtt: '%s' not found\n", file);
        return -1;
    }
    int i = 0;
    while (i <= htt && i < MAXGUITEX && guitex[i].texw != -1) i++;
    if (i >= MAXGUITEX) {
        // Full: the least recently used entry makes room.
        i = 0;
        for (int j = 1; j < MAXGUITEX; j++)
            if (guitex[j].lastuse < guitex[i].lastuse) i = j;
        if (guitex[i].tex) gl->deletetexture(guitex[i].tex);
    }
    guitexentry &e = guitex[i];
    e.tex = 0, e.texw = 0, e.texh = 0, e.namehash = 0;
    e.lastuse = ++ttuse;
    if (i > htt) htt = i;
    const int keep = texmipmaps;
    texmipmaps = mipmaps;
    // Cleared so that a load that reports no size leaves 0 here rather than the previous image's
    // size. Such an entry still counts as a hit and is not loaded again until it is released.
    lastimgw = lastimgh = 0;
    e.tex = CreateMaxTexture2(file, alphamode, 100, hint, maxsize > 0 ? maxsize : maxtexsize);
    e.namehash = strhash(file);
    e.name = file;
    texmipmaps = keep;
    e.texw = lastimgw > 0 ? lastimgw : 0;
    e.texh = lastimgh > 0 ? lastimgh : 0;
    return i;
}

int mttload(const char *file, int mipmaps, int hint) { return mtt(file, mipmaps, hint, 4, 0); }

void freetemptex(int index)
{
    // The range check also absorbs the -1 that findtex gives freetexname for a name that is not
    // loaded.
    if (index < 0 || index >= MAXGUITEX) return;
    dbg2("freetemptex: %d\n", index);
    release(guitex[index]);
    lowerhtt();
}

void freetexname(const char *file) { freetemptex(findtex(file)); }

void FlushGUI()
{
    dbg("FlushGUI hgbt %d, htt %d\n", -1, htt);
    for (unsigned &t : guibartex) {
        if (t) gl->deletetexture(t);
        t = 0;
    }
    for (int i = 0; i <= htt; i++) {
        if (guitex[i].texw < 1) continue;
        dbg2("freetemptex: %d\n", i);
        release(guitex[i]);
    }
    // Entries still loading or without a size are forgotten too.
    for (int i = 0; i <= htt; i++) release(guitex[i]);
    htt = -1;
}

void flushguibox()
{
    clearbox();
    for (unsigned &t : guibartex) {
        if (t) gl->deletetexture(t);
        t = 0;
    }
    // freetemptex lowers htt along the way, so the loop counts on its own copy.
    for (int i = htt; i >= 0; i--) freetemptex(i);
    htt = -1;
}

std::string guifontpath(int font)
{
    char b[folderlen + GUINAMELEN + 2];
    guifontpathto(font, b, sizeof b);
    return b;
}

// While guifolder is empty, names set through setguifont are ignored. The path is cut to fit: with
// size 8 and a data folder "data", cap is 7, so out receives "data/gu" and the terminator.
void guifontpathto(int font, char *out, int size)
{
    const char *names[3] = {"guifont.ttf", "guifont_fancy.ttf", "guifont_texty.ttf"};
    const int k = font >= 1 && font <= 2 ? font : 0;
    if (size <= 0) return;
    if (guifolder[0]) {
        mystrcpy(out, guifont[k][0] ? guifont[k] : guifont[0], size);
        return;
    }
    const size_t cap = static_cast<size_t>(size) - 1;
    const size_t a = std::min(std::strlen(datapath), cap);
    std::memcpy(out, datapath, a);
    size_t n = a;
    if (n < cap) out[n++] = '/';
    const size_t b = std::min(std::strlen(names[k]), cap - n);
    std::memcpy(out + n, names[k], b);
    out[n + b] = 0;
}

void setguifont(int kind, const char *file)
{
    if (kind < 0 || kind > 2) return;
    mystrcpy(guifont[kind], file ? file : "", GUINAMELEN);
}

// Replaces the box texture and font names, so earlier calls to their setters are lost, while
// colours and slices stay. guifolder must be filled before the first themed call, which reads it.
void InitGUI(const char *folder)
{
    dbg("InitGUI, '%s'\n", folder ? folder : "");
    for (int i = 0; i < MAXAREAS; i++) {
        if (guiareas[i].text) myfree(guiareas[i].text);
        guiareas[i] = guiarea{};
    }
    areahigh = -1;
    areasearch = 0;
    cleartooltips();
    for (char *&t : tooltiptable) {
        if (t) myfree(t);
        t = nullptr;
    }
    mystrcpy(guifolder, folder ? folder : "", GUINAMELEN);
    themed(boxstyle.tooltipframe, "guiborder.tga");
    themed(boxstyle.title, "guititle.tga");
    themed(boxstyle.framedefault, "guiborder.tga");
    mystrcpy(boxstyle.frame, boxstyle.framedefault, STYLENAMELEN);
    themed(boxstyle.sub[1], "guiborder2.tga");
    themed(boxstyle.sub[2], "guiborder3.tga");
    themed(boxstyle.sub[3], "guiborder4.tga");
    themed(boxstyle.sub[5], "guiborder6.tga");
    char probe[GUINAMELEN + 64];
    // This one file decides guitheme, which choicebar reads to pick its label colour and the image
    // behind the selected choice.
    std::snprintf(probe, sizeof probe, "%s/guiborder9.tga", guifolder);
    if (fileexists(probe)) {
        themed(boxstyle.sub[9], "guiborder9.tga");
        themed(boxstyle.sub[10], "guiborder10.tga");
        guitheme = 1;
    } else {
        themed(boxstyle.sub[9], "guiborder4.tga");
        themed(boxstyle.sub[10], "guiborder2.tga");
        guitheme = 0;
    }
    themed(boxstyle.bar, "guibar.tga");
    themed(boxstyle.sbar, "guisbar.tga");
    themed(boxstyle.bardark, "guibar_dark.tga");
    themed(boxstyle.hbar, "guihbar.tga");
    const char *fonts[3] = {"guifont.ttf", "guifont_fancy.ttf", "guifont_texty.ttf"};
    for (int k = 0; k < 3; k++) {
        char b[GUINAMELEN + 64];
        std::snprintf(b, sizeof b, "%s/%s", guifolder, fonts[k]);
        mystrcpy(guifont[k], b, GUINAMELEN);
    }
    clearbox();
}
