/*
 * Runs a file chooser as a loop: filebrowser sets up the global record browser and fills
 * browselist, then builds the box, waits for an id and hands it to browseact until that answers
 * something other than 2. browsehigh is the index of the last entry, -1 for an empty list.
 * browselisting reads the folder anew, so a change of folder, sort order or hidden flag has to be
 * followed by it. A row's id is BR_ROW plus its index in browselist, which ties the box to the
 * list it was built from. Since this state is global, one browser can run at a time.
 */
#include "gui/dialogs/browser.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "gui/areas/areas.h"
#include "gui/areas/keys.h"
#include "gui/box/builders.h"
#include "gui/box/items.h"
#include "gui/box/text.h"
#include "gui/controls/controls.h"
#include "gui/dialogs/prompts.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "gui/layout/slots.h"
#include "runtime/fileops.h"
#include "runtime/log.h"
#include "runtime/paths.h"
#include "runtime/platform.h"
#include "runtime/strutil.h"

browseentry browselist[MAXBROWSE];
int browsehigh = -1;
browserrec browser;

namespace {

char memfile[BROWSEFOLDERLEN] = "";

// Folders first; then by the kind's key. True when a must come after b.
bool after(const browseentry &a, const browseentry &b, int kind)
{
    // Of a folder and a file the file belongs later, so b.isdir alone answers. Under kind 2 files
    // stand newest first (times 100 and 200 answer true), while folders keep to their names. Equal
    // times answer false, without which browsesort would exchange them for ever.
    if (a.isdir != b.isdir) return b.isdir;
    if (kind == 2 && !a.isdir) return a.time < b.time;
    return strcmp2(a.name, b.name) > 0;
}

// folder + "/" + name into out; 0 when it would not fit.
int joinpath(char *out, int size, const char *folder, const char *name)
{
    // snprintf answers the length it needed, so n equal to size already means that the last
    // character was lost to the terminator.
    const int n = std::snprintf(out, size_t(size), "%s/%s", folder, name);
    return n >= 0 && n < size;
}

}  // namespace

// The list ends at a null, at "END" or after MAXBROWSEFILTERS entries. Without a list nothing
// matches, which leaves browselisting with folders alone.
int browsefilter(const char *name, const char *const *filters)
{
    if (!name || !filters) return 0;
    const char *dot = std::strrchr(name, '.');
    for (int i = 0; i < MAXBROWSEFILTERS && filters[i]; i++) {
        const char *p = filters[i];
        if (std::strcmp(p, "END") == 0) break;
        if (p[0] == '*') return 1;
        // The last dot counts, dot included and case observed: "a.tar.gz" matches ".gz" but not
        // ".tar.gz". The filter "." stands for names that have no dot.
        if (dot ? std::strcmp(dot, p) == 0 : std::strcmp(p, ".") == 0) return 1;
    }
    return 0;
}

void browsesort(int kind)
{
    // Any other kind keeps the order in which the folder was read.
    if (kind != 1 && kind != 2) return;
    // The exchanges move entry numbers; the entries (a few hundred bytes
    // each) are put in their places once at the end.
    static int16_t at[MAXBROWSE];
    const int n = browsehigh + 1;
    // The numbers are 16 bits wide, so MAXBROWSE must not exceed 32768.
    for (int i = 0; i < n; i++) at[i] = int16_t(i);
    // Neighbours are exchanged until a pass finds nothing to do; a list already in order takes a
    // single pass.
    for (int swapped = 1; swapped;) {
        swapped = 0;
        for (int i = 0; i + 1 < n; i++) {
            if (!after(browselist[at[i]], browselist[at[i + 1]], kind)) continue;
            std::swap(at[i], at[i + 1]);
            swapped = 1;
        }
    }
    static browseentry sorted[MAXBROWSE];
    // Gathered in a second array, as writing straight into browselist would overwrite entries that
    // are still to be read.
    for (int i = 0; i < n; i++) sorted[i] = browselist[at[i]];
    std::copy(sorted, sorted + n, browselist);
}

int browselisting()
{
    // Emptied first, so a folder that cannot be opened leaves no rows of the previous one behind.
    // The answer is then 0, the same as for a folder with nothing to show.
    browsehigh = -1;
    const int h = opendirh(browser.folder);
    if (!h) {
        dbg("filebrowser: cannot list '%s'\n", browser.folder);
        return 0;
    }
    while (const char *name = readdirh(h)) {
        // A full list ends the reading, but the handle is still closed and the entries found so
        // far are sorted.
        if (browsehigh >= MAXBROWSE - 1) break;
        // Dot names appear when browser.hidden is set, except "." and "..", which stay out in
        // either case; the way up has a row of its own.
        if (name[0] == '.' && (!browser.hidden || !std::strcmp(name, ".") || !std::strcmp(name, ".."))) continue;
        // A name no entry can hold whole would be chosen as another file.
        if (std::strlen(name) >= sizeof browselist[0].name) continue;
        char path[BROWSEFOLDERLEN + BROWSENAMELEN];
        if (!joinpath(path, sizeof path, browser.folder, name)) continue;
        struct stat st;
        // stat follows links, so a link to a folder is listed as a folder. Where stat fails the
        // entry counts as a file and keeps time 0 and an empty date.
        const int isdir = stat(path, &st) == 0 && S_ISDIR(st.st_mode);
        // The filters apply to files; folders pass without them, except in mode -1, which lists
        // none.
        if (!isdir && !browsefilter(name, browser.filters)) continue;
        if (isdir && browser.mode == -1) continue;
        browseentry &e = browselist[++browsehigh];
        mystrcpy(e.name, name, sizeof e.name);
        e.isdir = isdir;
        e.time = 0;
        e.date[0] = 0;
        if (stat(path, &st) == 0) {
            e.time = int64_t(st.st_mtime);
            char text[64];
            const time_t t = st.st_mtime;
            if (ctime_r(&t, text)) {
                // ctime_r ends its text with a line break, which would otherwise get into the row.
                text[std::strcspn(text, "\n")] = 0;
                mystrcpy(e.date, text, sizeof e.date);
            }
        }
    }
    closedirh(h);
    browsesort(browser.sort);
    return browsehigh + 1;
}

// Works in place and keeps the length: "a/b?.txt" becomes "a_b_.txt". Replacing the slashes is
// what keeps a typed name inside the chosen folder.
void browsecleanname(char *name, int spaces)
{
    if (!name) return;
    for (char *p = name; *p; p++) {
        if (std::strchr("%&*/\\:;?|~", *p) || (spaces && *p == ' ')) *p = '_';
    }
}

int browsecanup()
{
    if (browser.mode == -1) return 0;
    // A folder without a slash, such as ".", has no part to cut off, and the root has nothing
    // above it.
    if (!std::strchr(browser.folder, '/') || !std::strcmp(browser.folder, "/")) return 0;
    // Mode -2 allows as many steps up as were made down: after one enter the depth is 1 and the
    // way up is open, after the step back it is 0 and closed.
    return !(browser.mode == -2 && browser.depth <= 0);
}

void setbrowsermemfile(const char *path)
{
    mystrcpy(memfile, path ? path : "", sizeof memfile);
}

namespace {

// The chosen file: its name cleaned, then out = folder/name; a name that
// does not name an existing file also loses its blanks. A name that is
// empty or a folder's own "." or ".." is no file: 0, nothing chosen.
int accept()
{
    // A copy is cleaned, so browser.filename stays as it was typed if the box goes on.
    char name[BROWSENAMELEN];
    mystrcpy(name, browser.filename, sizeof name);
    browsecleanname(name, 0);
    if (!name[0] || !std::strcmp(name, ".") || !std::strcmp(name, "..")) return 0;
    if (!browser.out || browser.outsize < 1) return 0;
    std::snprintf(browser.out, size_t(browser.outsize), "%s/%s", browser.folder, name);
    // The path is tried with its blanks first. "my map.txt" is kept when that file exists;
    // otherwise the answer is "my_map.txt".
    if (!fileexists(browser.out)) {
        browsecleanname(name, 1);
        std::snprintf(browser.out, size_t(browser.outsize), "%s/%s", browser.folder, name);
    }
    // The folder is remembered just when the memory file is already there; it is not created here.
    if (memfile[0] && fileexists(memfile)) trysavefilestr(memfile, browser.folder);
    return 1;
}

void up()
{
    // Read before the cut, because an empty result no longer tells whether the path was absolute
    // ("/") or relative (".").
    const int slash = browser.folder[0] == '/';
    cutlastdir(browser.folder);
    if (!browser.folder[0]) mystrcpy(browser.folder, slash ? "/" : ".", sizeof browser.folder);
    browser.depth--;
}

// Into the listed folder: refused (0) when its path would not fit.
int enter(const char *name)
{
    char path[BROWSEFOLDERLEN];
    mystrcpy(path, browser.folder, sizeof path);
    const size_t n = std::strlen(path);
    // A trailing slash or backslash is dropped, since joinpath adds its own: "/" and "usr" give
    // "/usr", and "c:\" and "maps" give "c:/maps".
    if (n > 0 && path[n - 1] == '/') path[n - 1] = 0;
    const size_t m = std::strlen(path);
    if (m > 0 && path[m - 1] == '\\') path[m - 1] = 0;
    char joined[BROWSEFOLDERLEN + BROWSENAMELEN];
    if (!joinpath(joined, sizeof joined, path, name) || std::strlen(joined) >= sizeof browser.folder) {
        dbg("filebrowser: the folder path would be too long, not entered\n");
        return 0;
    }
    char expanded[BROWSEFOLDERLEN + BROWSENAMELEN];
    mystrcpy(expanded, joined, sizeof expanded);
    expandenvpath(expanded, sizeof expanded);
    // Tested again because expansion may lengthen the path. browser.folder and the depth change
    // after both tests, so a refusal leaves the browser where it was.
    if (std::strlen(expanded) >= sizeof browser.folder) return 0;
    mystrcpy(browser.folder, expanded, sizeof browser.folder);
    browser.depth++;
    return 1;
}

constexpr const char *drivenames[6] = {"c:\\", "d:\\", "e:\\", "f:\\", "g:\\", "h:\\"};

}  // namespace

// Answers 1 when a file was chosen, 0 for cancel, -1 for help, and 2 to build the box again and
// wait on. hover matters for deletion alone: a key press names no row, so the row under the
// pointer is taken.
int browseact(int id, int hover)
{
    switch (id) {
    case BR_OK: return accept() ? 1 : 2;
    case BR_CANCEL: return 0;
    case BR_RELIST: browselisting(); return 2;
    case BR_UP:
        // The row is only there when the way up is open; a key cannot pass it.
        if (browsecanup()) {
            up();
            browselisting();
        }
        return 2;
    case BR_BYNAME:
        dbg("name sort\n");
        browser.sort = 1;
        browselisting();
        return 2;
    case BR_BYDATE:
        dbg("time sort\n");
        browser.sort = 2;
        browselisting();
        return 2;
    case BR_DELETE: {
        if (browser.deletekeys < 1) return 2;
        const int k = hover - BR_ROW;
        if (k < 0 || k > browsehigh) return 2;
        const browseentry &e = browselist[k];
        // The key deletes files only: a folder with all it holds is never
        // one key away.
        if (e.isdir) return 2;
        if (confirm("Are you sure you want to delete '%s'", e.name) == 1) {
            char path[BROWSEFOLDERLEN + BROWSENAMELEN];
            // A path that does not fit is not removed; a shortened one could name another file.
            if (joinpath(path, sizeof path, browser.folder, e.name)) {
                dbg("Deleting file '%s'\n", path);
                std::remove(path);
            }
            browselisting();
        }
        return 2;
    }
    case BR_HELP: return browser.deletekeys >= 2 ? -1 : 2;
    case BR_HIDDEN:
        browser.hidden = !browser.hidden;
        browselisting();
        return 2;
    case BR_LAST:
        // Tested again on the click, as the folder may have gone since the row was built.
        if (browser.lastfolder[0] && direxists(browser.lastfolder)) {
            mystrcpy(browser.folder, browser.lastfolder, sizeof browser.folder);
            browselisting();
        }
        return 2;
    default: break;
    }
    if (id >= BR_DRIVE && id < BR_DRIVE + 6) {
        if (browser.drives[id - BR_DRIVE]) {
            mystrcpy(browser.folder, drivenames[id - BR_DRIVE], sizeof browser.folder);
            browselisting();
        }
        return 2;
    }
    const int k = id - BR_ROW;
    // Ids that belong to no entry of the list end here, before browselist is indexed.
    if (k < 0 || k > browsehigh) return 2;
    const browseentry &e = browselist[k];
    if (!e.isdir) {
        mystrcpy(browser.filename, e.name, sizeof browser.filename);
        // Without a name field a click on a file chooses it at once; with one it fills the field,
        // and Ok completes the choice.
        if (browser.namefield <= 0) return accept() ? 1 : 2;
        return 2;
    }
    if (enter(e.name)) browselisting();
    return 2;
}

namespace {

void buildbrowser(const char *title)
{
    clearbox();
    setboxwidthwrap(450);
    boxtitle("%s", title ? title : "");
    boxcontrol(item_alignleft);
    if (browser.namefield > 0) {
        setnewlinemode(0);
        boxtab(45);
        boxtext(0, "Path:");
        boxtab(75);
        boxtext(0, "%s", browser.folder);
        setnewlinemode(1);
        boxvspace(3);
        boxinput(browser.filename, 128, BR_BYNAME, 75, "Filename:");
    }
    if (browser.mode != -1) {
        boxvspace(3);
        setnewlinemode(0);
        for (int d = 0; d < 6; d++) {
            if (!browser.drives[d]) continue;
            boxtab(float(d) * 50);
            boxtext(BR_DRIVE + d, "<%s>", drivenames[d]);
        }
        if (browser.lastfolder[0] && direxists(browser.lastfolder)) {
            boxtab(250);
            boxtextcut(BR_LAST, 200, "<%s>", browser.lastfolder);
        }
        setnewlinemode(1);
    }
    boxvspace(6);
    setnewlinemode(0);
    boxrect(0, 450, 0.8f, 0.3f, 0.3f, 0.7f);
    boxtab(0);
    boxtextaligned(BR_BYNAME, 0, 0, 0, 1, "Name");
    boxtab(225);
    boxtextaligned(BR_BYDATE, 0, 0, 0, 1, "Date");
    setnewlinemode(1);
    boxmark();
    // The ".." row takes the first stripe, so the entries start with the second: entry 0 then gets
    // (0 + 1) % 2 = 1.
    int stripe = 0;
    if (browsecanup()) {
        setnewlinemode(0);
        boxheadbar(0, 450);
        boxrect(BR_UP, 450, 0, 0, 0, 0);
        boxtab(0);
        boxtext(BR_UP, "..");
        setnewlinemode(1);
        stripe = 1;
    }
    for (int i = 0; i <= browsehigh; i++) {
        const browseentry &e = browselist[i];
        const int id = BR_ROW + i;
        setnewlinemode(0);
        boxheadbar((i + stripe) % 2, 450);
        // The rectangle has alpha 0 and carries the row's id over the full width of 450, like the
        // texts on it.
        boxrect(id, 450, 0, 0, 0, 0);
        boxtab(0);
        if (e.isdir) {
            boxtextaligned(id, 0.7f, 0.7f, 1.0f, 1.0f, "%s", e.name);
        } else {
            boxtext(id, "%s", e.name);
            boxtab(225);
            boxtext(id, "%s", e.date);
        }
        setnewlinemode(1);
    }
    boxvspace(3);
    boxcontrol(item_aligncentre);
    if (browser.namefield > 0) {
        if (browser.filename[0])
            boxtext(BR_OK, "Ok");
        else
            boxtextdimif(0, "Ok");
    }
    boxtext(BR_CANCEL, "Cancel");
    useslider(0);
    showbox(-1, -1);
    if (browser.namefield > 0 && browser.filename[0]) addshortcut(BR_OK, key_return);
    addshortcut(BR_CANCEL, key_esc);
    addshortcut(BR_RELIST, key_f1 + 4);
    addshortcut2(BR_RELIST, 'r');
    addshortcut2(BR_BYNAME, 'n');
    addshortcut2(BR_BYDATE, 't');
    addshortcut(BR_DELETE, key_delete);
    addshortcut2(BR_DELETE, 'd');
    addshortcut2(BR_HIDDEN, 'h');
    // Help has a key at exactly 2, although browseact would accept its id from 2 upwards.
    if (browser.deletekeys == 2) addshortcut(BR_HELP, '?');
}

}  // namespace

int filebrowser(const char *title, int mode, int deletekeys, int namefield, int sort, const char *folder,
                const char *const *filters, const char *filename, char *out, int outsize)
{
    // Clears what an earlier run left, such as the depth, the hidden flag and the remembered
    // folder, before the arguments go in.
    browser = browserrec{};
    browser.mode = mode;
    browser.deletekeys = deletekeys;
    browser.namefield = namefield;
    browser.sort = sort;
    browser.filters = filters;
    mystrcpy(browser.folder, folder ? folder : ".", sizeof browser.folder);
    mystrcpy(browser.filename, filename ? filename : "", sizeof browser.filename);
    browser.out = out;
    browser.outsize = outsize;
    // accept writes out only for a usable name, so after a cancel the caller finds an empty
    // string.
    if (out && outsize > 0) out[0] = 0;
    clearslider(0);
    // The scroll key settings are global; they are saved here and put back on the one way out of
    // the loop.
    const int savedpage = scrollpagekeys, savedarrow = scrollarrowkeys;
    scrollpagekeys = scrollarrowkeys = 1;
    boxstarttimer();
    // Looked up once per run; a drive that is no folder on this system gets no row.
    for (int d = 0; d < 6; d++) browser.drives[d] = direxists(drivenames[d]);
    if (memfile[0] && fileexists(memfile)) {
        char text[BROWSEFOLDERLEN];
        loadtext(memfile, text, sizeof text);
        // The first line of the memory file is the folder; a line break left on it would make
        // direxists fail.
        text[std::strcspn(text, "\r\n")] = 0;
        mystrcpy(browser.lastfolder, text, sizeof browser.lastfolder);
    }
    browselisting();
    for (;;) {
        buildbrowser(title);
        const int id = modechange(0, 0);
        saveslider(0);
        const int r = browseact(id, gethoverid());
        if (r == 2) continue;
        scrollpagekeys = savedpage;
        scrollarrowkeys = savedarrow;
        return r;
    }
}

// The plain form: no delete key, with a name field, sorted by name.
int filebrowser2(const char *title, int mode, const char *folder, const char *const *filters, const char *filename,
                 char *out, int outsize)
{
    return filebrowser(title, mode, 0, 1, 1, folder, filters, filename, out, outsize);
}
