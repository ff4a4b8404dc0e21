// The file browser: a modal box that lists one folder (its subfolders and
// the files whose names pass an extension filter), sortable by name or by
// date, with the drives, a way up, an optional file-name field and an
// optional delete key, and answers the chosen path. Names from the disk are
// outside text: they are only ever shown through "%s", and a typed name
// becomes a path only after its dangerous characters are replaced.
// Main thread only.
#pragma once

#include <cstdint>

constexpr int MAXBROWSE = 2048;
constexpr int BROWSEFOLDERLEN = 2500;
constexpr int BROWSENAMELEN = 256;
constexpr int MAXBROWSEFILTERS = 100;

// One entry of the listing. The name field holds any name a folder can
// hold, so a listed name is never cut into one that names another file.
struct browseentry {
    char name[BROWSENAMELEN];
    int isdir;
    char date[48];  // the modification time as ctime gives it, line end cut
    int64_t time;
};
extern browseentry browselist[MAXBROWSE];
extern int browsehigh;  // highest entry, -1 empty

// What one call of the browser works on.
struct browserrec {
    int mode = 0;        // -1 files only; -2 no way up above the start; 0 and up everything
    int deletekeys = 0;  // 1 and up: the delete key; 2: also "?" answers -1
    int namefield = 0;   // above 0: the path and the file-name field
    int sort = 0;        // 0 unsorted, 1 by name, 2 by date
    int hidden = 0;      // names beginning with "." are listed
    int depth = 0;       // folders entered minus folders left
    int drives[6] = {};  // "c:\" .. "h:\" exist
    const char *const *filters = nullptr;
    char folder[BROWSEFOLDERLEN] = "";
    char filename[BROWSENAMELEN] = "";
    char lastfolder[BROWSEFOLDERLEN] = "";
    char *out = nullptr;
    int outsize = 0;
};
extern browserrec browser;

// The browser's click ids.
constexpr int BR_OK = 1, BR_CANCEL = 2, BR_RELIST = 3, BR_UP = 4, BR_BYNAME = 5, BR_BYDATE = 6, BR_DELETE = 7,
              BR_HELP = 8, BR_HIDDEN = 9, BR_DRIVE = 12, BR_LAST = 19, BR_ROW = 10000;

// 1 when the file name passes a filter of the list (ended by "END", at most
// 100 looked at): ".map" matches the text from the name's last dot exactly,
// "." a name without a dot, and any pattern beginning with "*" every name.
int browsefilter(const char *name, const char *const *filters);
// Lists browser.folder into the listing and sorts it by browser.sort; an
// unreadable folder lists nothing. The number of entries.
int browselisting();
// Exchange sort of the listing: folders first; kind 1 by name in byte order,
// kind 2 folders by name and files newest first; 0 leaves it.
void browsesort(int kind);
// Replaces % & * / \ : ; ? | ~ (and with spaces 1 also blanks) by "_".
void browsecleanname(char *name, int spaces);
// Whether the way-up row is offered in the current folder.
int browsecanup();
// Acts on a clicked id (hover: the id under the mouse, for the delete key).
// Answers 1 a file chosen (browser.out holds it), 0 Cancel, -1 the help
// key, 2 to go on showing.
int browseact(int id, int hover);

// The remembered-folder file: when it names an existing file, the browser
// starts in the folder it holds and writes the folder of a chosen file.
void setbrowsermemfile(const char *path);

// The browser box; see the answers of browseact.
int filebrowser(const char *title, int mode, int deletekeys, int namefield, int sort, const char *folder,
                const char *const *filters, const char *filename, char *out, int outsize);
int filebrowser2(const char *title, int mode, const char *folder, const char *const *filters, const char *filename,
                 char *out, int outsize);
