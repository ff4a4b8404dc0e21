// Publishing a map or mod folder as a workshop item: the item is created
// once (its id kept in the folder's "vrn6ws_pfid"), then every publish
// uploads the folder as an update of that item. Both store calls finish
// later; the loops run one frame a pass so that the window stays alive and
// the plug-in's callbacks are delivered.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "gui/box/builders.h"
#include "gui/dialogs/boxmsg.h"
#include "gui/dialogs/prompts.h"
#include "gui/frame/frame.h"
#include "gui/layout/layout.h"
#include "net/workshop/bridge.h"
#include "net/workshop/workshop.h"
#include "runtime/fileops.h"
#include "runtime/folders.h"
#include "runtime/log.h"
#include "runtime/paths.h"
#include "runtime/platform.h"
#include "runtime/strutil.h"

// Uploads a folder to the store and reads the visibility tag kept beside it. publishitem checks
// its arguments, the banner and the connection, asks for notes, finds or creates the item id, then
// starts the update and polls it to the end. Its two polling loops share one convention: status 0
// means still working, a negative one failure, a positive one success. Both hold the caller until
// the store answers. The two hooks, when set, replace the notes prompt and the frame.
int (*wsasknotes)(char *notes, int capacity) = nullptr;
void (*wsframe)(const char *text) = nullptr;

namespace {

constexpr int notescap = 5000;
constexpr int pathcap = 2500;

int asknotes(char *notes, int capacity)
{
    if (wsasknotes) return wsasknotes(notes, capacity);
    // The prompt starts from an empty text; a 0 answer makes publishitem return -5 before it
    // creates or updates an item.
    notes[0] = 0;
    return asktextarea("Change Notes", notes, capacity, 1);
}

// One pass of a publishing loop: the box (with the text, when any) and one
// frame, which runs the plug-in's callbacks.
void frame(const char *text)
{
    if (wsframe) {
        wsframe(text);
        return;
    }
    clearbox();
    if (text && *text) {
        boxtextcent(0, "%s", text);
        showbox(-1, -1);
    }
    modechange(0, 0);
}

void legalpage()
{
    char page[folderlen + 64];
    std::snprintf(page, sizeof page, "%s/%s", datapath, wslegalfile);
    char full[pathcap];
    if (!fullpathname(page, full, sizeof full)) mystrcpy(full, page, sizeof full);
    openpage(full);
    boxmsg("You must accept steams legal workshop agreement first. %s has been opened in a separate window", full);
}

}  // namespace

int publishitem(const char *folder, const char *title, const char *description, int visibility)
{
    if (!folder || !*folder || !title || !*title || visibility < 0) return -1;
    char dir[pathcap], banner[pathcap], rel[pathcap + 16];
    if (!fullpathname(folder, dir, sizeof dir)) return -2;
    std::snprintf(rel, sizeof rel, "%s/banner.png", folder);
    if (!fullpathname(rel, banner, sizeof banner)) return -3;
    dbg("publishitem [%s] [%s]\n", dir, banner);
    // The banner is checked before the connection, so a folder without one gets -4 even when the
    // store is not running.
    if (!fileexists(banner)) {
        boxmsg("Error: banner.png does not exist");
        return -4;
    }
    if (!steamstarted) {
        boxmsg("Error: Not connected to steam");
        return 0;
    }
    // Static, so the text of the last publish has to be cleared; the extra byte lies past the
    // capacity given to the prompt.
    static char notes[notescap + 1];
    notes[0] = 0;
    if (!asknotes(notes, notescap)) return -5;

    char pfidfile[pathcap + 16];
    std::snprintf(pfidfile, sizeof pfidfile, "%s/vrn6ws_pfid", dir);
    // 0 stands for no item yet: a missing id file and one that reads as 0 both lead to creation.
    uint64_t pfid = 0;
    if (fileexists(pfidfile)) {
        dbg("  pfid found\n");
        pfid = static_cast<uint64_t>(getsmallfile(pfidfile));
    }
    int legal = 0;
    if (!pfid) {
        wsb.startcreateitem();
        int st = 0;
        for (;;) {
            frame("");
            uint64_t id = 0;
            st = wsb.createitemstatus(&legal, &id);
            if (st == 0) continue;
            dbg("createitemstatus %d, legal%d, newpfid %d\n", st, legal, static_cast<int>(static_cast<uint32_t>(id)));
            pfid = id;
            break;
        }
        if (st < 0) {
            if (legal) legalpage();
            boxmsg("Create new steam item failed %d", st);
            return -6;
        }
        // The id is stored before the upload starts, so when the update ends in -7 or -8 the next
        // publish can find it and update the same item instead of creating another.
        putsmallfile(pfidfile, static_cast<int64_t>(pfid));
        if (legal) legalpage();
    }
    const int u = wsb.updateitem(pfid, title, description ? description : "", visibility, dir, banner, notes);
    dbg("updateitem '%s' pfid %d, vis%d, dir='%s', img='%s'\n", title, static_cast<int>(static_cast<uint32_t>(pfid)),
        visibility, dir, banner);
    if (u < 1) {
        boxmsg("updateitemmod failed %d", u);
        return -7;
    }
    // Empty for the first pass; after that each frame shows the progress taken at the end of the
    // pass before.
    char text[200] = "";
    for (;;) {
        frame(text);
        const int st = wsb.updateitemstatus(&legal);
        if (st != 0) {
            dbg("updateitemstatus %d, legal%d, pfid %d\n", st, legal, static_cast<int>(static_cast<uint32_t>(pfid)));
            if (st < 0) {
                if (legal) legalpage();
                else boxmsg("Update steam item failed %d", st);
                return -8;
            }
            boxmsg("Workshop item upload completed");
            return 1;
        }
        uint64_t done = 0, total = 0;
        const int phase = wsb.uploadprogress(&done, &total);
        std::snprintf(text, sizeof text, "Workshop item is being uploaded (phase %d, %d/%d bytes)", phase,
                      static_cast<int>(done), static_cast<int>(total));
    }
}

int wsvisibility(const char *folder)
{
    char path[pathcap + 16];
    std::snprintf(path, sizeof path, "%s/vrn6ws.txt", folder ? folder : "");
    // The folder is the uploader's: a FIFO there is refused, not waited on.
    FILE *f = openregular(path);
    if (!f) {
        boxmsg("vrn6ws.txt missing");
        return -1;
    }
    char line[1000];
    // -2 is both the sign to keep reading and the answer when no line sets a value.
    int vis = -2;
    while (vis == -2 && std::fgets(line, sizeof line, f)) {
        const char *p = line;
        while (*p == ' ' || *p == '\t') p++;
        // The first line that starts with the tag decides: a missing quote or an unknown word
        // there ends the search with -2, and later lines are not read.
        if (std::strncmp(p, "Visibility", 10) != 0) continue;
        // For Visibility = "friends" the ten letters are skipped, then the blanks and the equals
        // sign, which leaves p on the opening quote; v becomes friends and vis 1.
        p += 10;
        while (*p == ' ' || *p == '\t' || *p == '=') p++;
        if (*p != '"') break;
        const char *end = std::strchr(p + 1, '"');
        if (!end) break;
        const std::string v(p + 1, end);
        if (strcasecmp2(v.c_str(), "private") == 0) vis = 0;
        else if (strcasecmp2(v.c_str(), "friends") == 0) vis = 1;
        else if (strcasecmp2(v.c_str(), "public") == 0) vis = 2;
        else break;
    }
    std::fclose(f);
    if (vis < 0) boxmsg("Bad Visibility tag");
    return vis;
}
