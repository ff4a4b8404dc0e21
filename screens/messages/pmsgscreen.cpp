/*
 * Queues a nation's outgoing messages in its row of pmsg, where a slot whose to is -1 counts as
 * free. pmsgscreen loops: it finds a free slot, lets buildscreen draw the menu and the waiting
 * list, waits for a row id and hands id and slot to act. act asks for recipient and content, takes
 * goods out of kingdom and writes the slot through fillslot; undoing goes through retractpmsg.
 * Missives take another path, from sendmissive to missiveto, which calls declarewar or proposenap.
 * The text entry and the recipient choice can also be called from outside.
 */
#include "screens/messages/pmsgscreen.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "events/diplomacy/warlevel.h"
#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/controls/controls.h"
#include "gui/dialogs/prompts.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "gui/layout/slots.h"
#include "runtime/boxmsg.h"
#include "runtime/english.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "screens/dialogs/headings.h"
#include "screens/newgame/newgame.h"
#include "screens/treasury/treasury.h"
#include "world/messages/msgstore.h"
#include "world/messages/pmsg.h"
#include "world/nations/disciple.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/nations/nation.h"
#include "world/nations/nationteams.h"
#include "world/tables/item.h"

namespace {

constexpr int EXITID = 999;
constexpr int INPUTLEN = 3400;    // the composer's field
constexpr int COMPOSELIMIT = 3399;
constexpr int SHOWNSLOTS = 21;
constexpr int BLOODSLAVES = 8;    // the slaves' place among the gem stocks

// Row ids of the main screen. A waiting message in slot s gets PM_SLOT + s, so slot 3 is 103;
// these ids stay clear of EXITID only while PMSGSLOTS is at most 899.
enum : int {
    PM_TEXT = 1,
    PM_GOLD = 2,
    PM_GEMS = 3,
    PM_SLAVES = 4,
    PM_ITEM = 5,
    PM_RETRACTALL = 6,
    PM_MISSIVE = 7,
    PM_SLOT = 100,
};

constexpr const char *GOODS[9] = {"fire gems",    "air gems",    "water gems",    "earth gems",  "astral pearls",
                                  "death gems",   "nature gems", "glamour gems",  "blood slaves"};
constexpr const char *GEMCHOICES[8] = {"Send fire gems",  "Send air gems",   "Send water gems",  "Send earth gems",
                                       "Send astral gems", "Send death gems", "Send nature gems", "Send glamour gems"};

// An index out of range gives an empty name, so the special recipients -2 and -3 need their own
// wording before this is called.
const char *natname(int n) { return n >= 0 && n < MAXNATIONS ? nationname(n, 0) : ""; }

// Returns the lowest free slot, or -1 when all are taken; callers must test for -1 before they
// index pmsg.
int freeslot(int nation)
{
    for (int i = 0; i < PMSGSLOTS; i++)
        if (pmsg[nation][i].to == -1) return i;
    return -1;
}

// Overwrites the slot without looking at what it held. The recipient must not be -1, since that
// value would leave the slot marked free. Text longer than the record's field is cut, and a null
// text is stored as empty.
void fillslot(int nation, int slot, int to, int kind, int attr, const char *text)
{
    pmsgrec &p = pmsg[nation][slot];
    p.to = int16_t(to);
    p.giftkind = uint8_t(kind);
    p.giftval = attr;
    std::snprintf(p.text, sizeof p.text, "%s", text ? text : "");
}

// One line of the waiting list.
void slotline(int nation, int s)
{
    const pmsgrec &p = pmsg[nation][s];
    const int id = PM_SLOT + s;
    constexpr const char *READTIP = "Retract message, (right click) read message";
    if (p.to == -2) {
        boxtext(id, "%s", "Message to every nation");
        boxtooltip("%s", READTIP);
        return;
    }
    if (p.to == -3) {
        boxtext(id, "%s", "Message to allies");
        boxtooltip("%s", READTIP);
        return;
    }
    const char *to = natname(p.to);
    // For gold, gems and slaves giftval is an amount, but for an item it is the item's index in
    // the item table.
    const int k = p.giftkind;
    if (k == pm_gold) {
        boxtext(id, "%d gold to %s", p.giftval, to);
        boxtooltip("%s", "Retract message");
    } else if (k == pm_item) {
        boxtext(id, "%s to %s", p.giftval > 0 && p.giftval < MAXITEMS ? item[p.giftval].name : "", to);
        boxtooltip("%s", "Retract message");
    } else if (k >= pm_gems && k <= pm_slaves + 2) {
        // The line is built in a local buffer because fixtext changes it in place before it is
        // drawn. GOODS is indexed by distance from pm_gems; the two kinds just above pm_slaves
        // have no entry there and read "gifts".
        char line[400];
        std::snprintf(line, sizeof line, "%d %s to %s", p.giftval, k <= pm_slaves ? GOODS[k - pm_gems] : "gifts",
                      to);
        fixtext(line, sizeof line, 0);
        boxtext(id, "%s", line);
        boxtooltip("%s", "Retract message");
    } else if (k >= pm_war && k <= pm_decline) {
        // The order must follow the four consecutive kinds from pm_war to pm_decline, as the kind
        // minus pm_war is the index.
        static constexpr const char *MISSIVES[4] = {"Declaration of War on %s", "Non-aggression pact proposal with %s",
                                                    "Accept non-aggression pact with %s",
                                                    "Decline non-aggression pact with %s"};
        char line[400];
        std::snprintf(line, sizeof line, MISSIVES[k - pm_war], to);
        boxtextcolstr(id, 0.3f, 0.1f, 0, 1, line);
        boxtooltip("%s", "Retract message");
    } else {
        boxtext(id, "Message to %s", to);
        boxtooltip("%s", READTIP);
    }
}

void buildscreen(int nation, bool slotfree)
{
    clearbox();
    boxtitle("%s", "Messages");
    setboxwidth(300);
    SBS(0.9f);
    boxcontrol(8);
    guiheading("%s", "Send Message");
    if (!slotfree) {
        boxtext(0, "%s", "No more messages can be sent this month");
    } else {
        boxtext(PM_TEXT, "%s", "Send text message");
        boxtext(PM_GOLD, "%s", "Send gold");
        boxtext(PM_GEMS, "%s", "Send magic gems");
        boxtext(PM_SLAVES, "%s", "Send blood slaves");
        boxtext(PM_ITEM, "%s", "Send magic item");
        if (!isdisciple(nation)) {
            boxtext(PM_MISSIVE, "%s", "Send diplomatic missive");
            boxtooltip("%s", "Declare war or propose non-aggression pacts with other nations.");
        }
    }
    endsubbox();
    const int used = npmsg(nation);
    if (used > 0) {
        guiheading("%s", "Messages to be dispatched");
        int shown = 0;
        for (int s = 0; s < PMSGSLOTS; s++) {
            // Slots can be freed in any order, so gaps are skipped and the row id keeps the real
            // slot number, not the position on the screen.
            if (pmsg[nation][s].to == -1) continue;
            if (shown < SHOWNSLOTS) slotline(nation, s);
            shown++;
        }
        // shown goes on counting past the limit: with 25 waiting messages, 21 are drawn and this
        // line says 4 more.
        if (shown > SHOWNSLOTS) boxtext(0, "...and %d more messages", shown - SHOWNSLOTS);
        endsubbox();
    }
    boxcontrol(9);
    boxtext(EXITID, "%s", "Exit");
    addshortcut(EXITID, key_esc);
    addshortcut(EXITID, key_return);
    // Retracting everything has no row of its own and is reached only by this key.
    addshortcut(PM_RETRACTALL, 'd');
    SBS(1);
    showbox(-1, -1);
}

// An amount between 0 and the stock; 0 for none or cancel.
int askamount(const char *fmt, int stock)
{
    // fmt must hold exactly one %d, which receives the stock. A negative answer is turned into 0,
    // so callers need only one test for "send nothing".
    char title[200];
    std::snprintf(title, sizeof title, fmt, stock);
    const int n = askint(0, stock, title);
    return n > 0 ? n : 0;
}

// Returns 10 to 17 for a gem type or EXITID on cancel; any other result draws the box again.
int choosegems()
{
    for (;;) {
        clearbox();
        boxtitle("%s", "Send magic gems");
        for (int p = 0; p < 8; p++) boxtext(10 + p, "%s", GEMCHOICES[p]);
        boxtext(0, " ");
        boxtext(EXITID, "%s", "Cancel");
        addshortcut(EXITID, key_esc);
        showbox(-1, -1);
        const int r = modechange(1, 0);
        if (r == EXITID || (r >= 10 && r <= 17)) {
            clearbox();
            return r;
        }
    }
}

// The missive to one nation: a declaration of war or a pact proposal.
void sendmissive(int a)
{
    // A choice that is no single nation needs no test here, because missiveto ignores a number out
    // of range.
    if (a < 0 || isdisciple(a)) return;
    missiveto(a, selectnation(7, 0, 0, a, 0, 0, -1));
}

void composetext(int nation, int slot)
{
    const int to = pickrecipient(nation, 1, 0);
    // Only -1 stops a letter, since -2 and -3 are valid recipients for text. Gifts in act refuse
    // every negative recipient.
    if (to == -1 || slot < 0) return;
    static char text[INPUTLEN];
    char heading[200];
    std::snprintf(heading, sizeof heading, "A message from %s", natname(nation));
    // The buffer is static, but inpscroll empties it on entry, so an earlier letter does not show
    // up again. Anything but "Ok" drops the text, and an empty letter uses no slot.
    if (inpscroll(heading, text, COMPOSELIMIT) != 1) return;
    text[COMPOSELIMIT] = 0;
    if (!text[0]) return;
    fillslot(nation, slot, to, pm_letter, 0, text);
}

void act(int nation, int slot, int r)
{
    // A reference, so the subtractions below change the nation's stock at once. Each gift checks
    // recipient, slot and amount before it touches the stock; leaving a dialog early costs
    // nothing.
    kingdomrec &k = kingdom[nation];
    switch (r) {
    case PM_TEXT: composetext(nation, slot); break;
    case PM_GOLD: {
        const int to = pickrecipient(nation, 0, 1);
        if (to < 0 || slot < 0) break;
        const int n = askamount("Enter amount of gold to send (max %d).", k.gold);
        if (n <= 0) break;
        k.gold -= n;
        fillslot(nation, slot, to, pm_gold, n, "");
        break;
    }
    case PM_GEMS: {
        const int to = pickrecipient(nation, 0, 1);
        if (to < 0 || slot < 0) break;
        const int c = choosegems();
        if (c < 10 || c > 17) break;
        // One number serves twice: c - 10 picks the gem stock and c itself is stored as the gift
        // kind. Choosing 12 takes from gems[2] and stores kind 12, so the dialog's ids must agree
        // with the kinds counted from pm_gems.
        const int n = askamount("Enter nbr of gems to send (max %d).", k.gems[c - 10]);
        if (n < 1) break;
        k.gems[c - 10] -= n;
        fillslot(nation, slot, to, c, n, "");
        break;
    }
    case PM_SLAVES: {
        const int to = pickrecipient(nation, 0, 1);
        if (to < 0 || slot < 0) break;
        const int n = askamount("Enter nbr of slaves to send (max %d).", k.gems[BLOODSLAVES]);
        if (n <= 0) break;
        k.gems[BLOODSLAVES] -= n;
        fillslot(nation, slot, to, pm_slaves, n, "");
        break;
    }
    case PM_ITEM: {
        const int to = pickrecipient(nation, 0, 1);
        if (to < 0 || slot < 0) break;
        const int lab = viewmit(nation, -1, -2);
        if (lab < 0 || lab >= LABITEMS || k.labitem[lab] <= 0) break;
        // The slot is filled before the lab place is cleared, because the item number is read from
        // that place.
        fillslot(nation, slot, to, pm_item, k.labitem[lab], "");
        k.labitem[lab] = 0;
        break;
    }
    case PM_RETRACTALL:
        if (confirm("%s", "Are you sure you want to retract all messages?"))
            for (int s = 0; s < PMSGSLOTS; s++) retractpmsg(nation, s);
        break;
    case PM_MISSIVE:
        if (slot >= 0 && !isdisciple(nation)) sendmissive(nation);
        break;
    default:
        if (r >= PM_SLOT && r < PM_SLOT + PMSGSLOTS) {
            if (confirm("%s", "Are you sure you want to retract this message?")) retractpmsg(nation, r - PM_SLOT);
        } else if (r <= -PM_SLOT && r > -PM_SLOT - PMSGSLOTS) {
            // A negated row id asks to read instead of retract: -103 gives slot 3. Only letters
            // open, as gifts and missives have no text to show.
            const pmsgrec &p = pmsg[nation][-r - PM_SLOT];
            if (p.to != -1 && p.giftkind == pm_letter) boxmsg("%s", p.text);
        }
        break;
    }
}

}  // namespace

int pickrecipient(int nation, int allowall, int ingame)
{
    // The choice of allies needs both a caller that allows group recipients and a team with more
    // than one human.
    const int allies = allowall && teamhumans(nation) > 1;
    const int r = selectnation(ingame ? 5 : 6, 0, allowall, nation, allies, 0, -1);
    if (r == SN_EVERYONE) return -2;
    if (r == SN_ALLIES) return -3;
    return r >= 0 && r < MAXNATIONS ? r : -1;
}

void pastetext(char *buf, int cap, const char *clip, int limit)
{
    std::string s;
    // At most INPUTLEN characters of the clipboard are looked at. Reading clip[i + 1] stays inside
    // the string, because clip[i] is not the terminator.
    for (int i = 0; clip[i] && i < INPUTLEN; i++) {
        const char c = clip[i];
        if (c == '\t') {
            s += "    ";
        } else if (c == '\r') {
            // "\r\n", "\n\r" and a lone "\r" are each one line end.
            if (clip[i + 1] == '\n') i++;
            s += '\n';
        } else if (c == '\n') {
            if (clip[i + 1] == '\r') i++;
            s += '\n';
        } else {
            s += c;
        }
    }
    // The limit counts characters and the room counts bytes with the terminator, hence the + 1. A
    // limit of 3399 and a cap of 3400 both give 3400. Tabs are already widened here, so each
    // counts as four.
    const int room = limit + 1 < cap ? limit + 1 : cap;
    mystrcat(buf, s.c_str(), room);
}

void inpscrollbox(const char *heading, char *buf)
{
    clearbox();
    boxtitle("%s", heading);
    SBS(0.9f);
    startsubbox(0);
    boxvspace(8);
    boxinputarea(0, buf, INPUTLEN - 1);
    endsubbox();
    boxvspace(5);
    boxcontrol(9);
    boxtext(1, "%s", "Ok");
    boxtext(2, "%s", "Cancel");
    // Ids 3, 4 and 5 have no rows; they exist only as shortcuts, which inpscroll handles.
    for (int c : {'c', 'C'}) addshortcut(3, c);
    for (int c : {'v', 'V'}) addshortcut(4, c);
    for (int c : {'x', 'X'}) addshortcut(5, c);
    SBS(1);
    showbox(-1, -1);
}

int inpscroll(const char *heading, char *buf, int pastelimit)
{
    fatalif(!heading || !buf, "inpscroll: bad ptr");
    // Cleared once, outside the loop, so the text survives each redraw after a clipboard action.
    // buf must have INPUTLEN bytes, since the box and the paste assume that size; pastelimit
    // bounds pasted text only.
    buf[0] = 0;
    for (;;) {
        inpscrollbox(heading, buf);
        const int r = modechange(1, 0);
        if (r == 1) {
            clearbox();
            return 1;
        }
        if (r == 2) {
            buf[0] = 0;
            clearbox();
            return 2;
        }
        if (r == 3 || r == 5) {
            setclipboard(buf);
        } else if (r == 4) {
            static char clip[INPUTLEN + 1];
            getclipboard(clip, sizeof clip);
            pastetext(buf, INPUTLEN, clip, pastelimit);
        }
    }
}

void pmsgscreen(int nation)
{
    fatalif(nation < 0 || nation >= MSGNATIONS, "pmsgscreen: bad nation");
    for (;;) {
        // Looked up anew on each pass, because the last action may have filled or freed a slot.
        // With none free, the send rows are left out.
        const int slot = freeslot(nation);
        buildscreen(nation, slot >= 0);
        const int r = modechange(1, 8);
        if (r == EXITID) {
            clearbox();
            return;
        }
        act(nation, slot, r);
    }
}

void missiveto(int a, int b)
{
    if (a < 0 || a >= MAXNATIONS || isdisciple(a)) return;
    if (b < 0 || b >= MAXNATIONS || isdisciple(b)) return;
    for (;;) {
        // The level decides the rows: -1 offers only war, 0 offers both, 1 or more offers only the
        // pact. -99 ends the call without a box.
        const int level = getwarlevel(a, b);
        if (level == -99) return;
        clearbox();
        boxtitle("%s", "Send Missive");
        setboxwidth(400);
        guiheading("%s", "Send Missive");
        if (level < 1) boxtext(10, "%s", "Declare War");
        if (level >= 0) boxtext(11, "%s", "Propose a non-aggression pact");
        endsubbox();
        boxtext(9, "%s", "Exit");
        addshortcut(9, key_esc);
        addshortcut(9, key_return);
        showbox(-1, -1);
        const int r = modechange(1, 0);
        clearbox();
        if (r == 9) return;
        if (r == 10) {
            declarewar(a, b);
            return;
        }
        if (r == 11) {
            proposenap(a, b);
            return;
        }
    }
}
