/*
 * Edits the battle orders of one commander or one of his squads, and lists the orders a nation has
 * saved. setbatorders runs a loop: builddialog lays out the whole box from com[cnr], modechange
 * gives an answer code, and dialogstep writes the change into the same record. There is no working
 * copy, so an edit stands as soon as it is made and closing the box undoes nothing. The key tables
 * serve this dialog through addbatorderkeys and other screens through batorderkeyvalue.
 */
#include "screens/armysetup/batdialog.h"

#include <algorithm>
#include <cstdio>

#include "battle/magic/spellscore.h"
#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/controls/controls.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "magic/spells/ritualorders.h"
#include "orders/batorders.h"
#include "orders/squadcheck.h"
#include "runtime/exit.h"
#include "screens/dialogs/textpages.h"
#include "screens/magic/spellcard.h"
#include "screens/magic/spellchoice.h"
#include "world/armies/batorder.h"
#include "world/armies/commagic.h"
#include "world/armies/squad.h"
#include "world/nations/kingdom.h"
#include "world/nations/savedbat.h"
#include "world/tables/spell.h"
#include "world/tables/spellnames.h"
#include "world/units/itemslots.h"
#include "world/units/pronoun.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"
#include "world/units/unitweapons.h"

namespace {

// Answers are told apart by number range alone, so the ranges must not run into each other or into
// 300 to 399, which the order and target keys use. Order 13, for example, answers 23, well below
// bd_single at 50. Script rows also answer with a negative code: -102 means row 2, just as 102
// does.
enum dialogcode : int {
    bd_ok = 1,
    bd_clear = 2,
    bd_back = 3,
    bd_sparing = 4,
    bd_sparingkey = 5,
    bd_help = 6,
    bd_up = 7,
    bd_down = 8,
    bd_order = 10,     // + order
    bd_single = 50,    // 50..57 add a single-round order
    bd_entry = 100,    // + entry
    bd_delete = 200,   // + entry
    bd_target = 500,   // + target
};

constexpr int HELP_BATTLEORDERS = 18;
constexpr ukey SHAPECHANGE = static_cast<ukey>(193);
constexpr ukey EXTRAGUARDS = static_cast<ukey>(1060);

struct keyrow {
    int key, value;
};
// Orders first, Delete with n for None; then the targets on Shift.
constexpr keyrow orderkeys[] = {
    {'n', 0}, {key_delete, 0}, {'a', 1}, {'f', 2}, {'y', 3}, {'g', 4}, {'c', 5}, {'h', 6}, {'r', 7},
    {'e', 9}, {'s', 10}, {'j', 11}, {'d', 13},
};
// Targets use capital letters, so one letter can serve both tables: 'f' is order 2 and 'F' is
// target 4. The letters in posarmy.cpp's buildframe have to be kept in step with both tables.
constexpr keyrow targetkeys[] = {{'N', 0}, {'A', 2}, {'V', 3}, {'F', 4}, {'C', 5}, {'M', 8}, {'R', 9}};

// One target radio: its label, the number stored in comtarget or battarget, and its tooltip. The
// array sets the order on screen, so target 8 comes before target 5.
struct option {
    const char *text;
    int target;
    const char *tip;
};
constexpr option targetoptions[] = {
    {"none", 0, "One random enemy unit and his squad is targeted."},
    {"enemy archers", 2, "One random enemy armed with missile weapons and his squad is targeted."},
    {"enemy cavalry", 3, "One random mounted enemy and his squad is targeted."},
    {"enemy fliers", 4, "One random flying enemy and his squad is targeted."},
    {"large enemy monsters", 8, "One random large enemy and his squad is targeted."},
    {"closest enemy", 5, "The closest squad is targeted."},
    {"rearmost enemies", 9,
     "The rearmost squad is targeted. Attacking units unable to fly will try to move straight forward until they are "
     "along side their intended target. They will then attack. This enables you to outflank enemies if you have quick "
     "and strong units on the flanks."},
};

// The main orders that leave the target radios enabled. With another order, such as 5 (Cast
// spells), builddialog still draws them, but disabled.
bool takestarget(int order)
{
    return order == 1 || order == 2 || order == 3 || order == 6 || order == 9 || order == 11;
}

// The fire orders, which a squad may not combine with bt_rear. builddialog disables that target
// for them, and dialogstep resets it to 0 when one of them is picked.
bool firesquad(int order)
{
    return order == 2 || order == 9 || order == 11;
}

// The script has no stored length: it ends at the first bs_empty, or at SCRIPTLEN when full.
// Entries must therefore stay packed from index 0, since a hole would hide everything behind it.
int scriptcount(const comrec &c)
{
    int n = 0;
    while (n < SCRIPTLEN && c.squadval[n] != bs_empty) n++;
    return n;
}

// The current length is also the index of the first free slot. A full script is left as it is,
// without any notice to the caller.
void addentry(comrec &c, int entry)
{
    const int n = scriptcount(c);
    if (n < SCRIPTLEN) c.squadval[n] = static_cast<int16_t>(entry);
}

void removeentry(comrec &c, int k)
{
    if (k < 0 || k >= SCRIPTLEN) return;
    // Closes the gap by shifting the later entries down: A, B, C with k = 1 becomes A, C.
    for (int i = k; i < SCRIPTLEN - 1; i++) c.squadval[i] = c.squadval[i + 1];
    // Without this a full script would keep its last entry twice after the shift.
    c.squadval[SCRIPTLEN - 1] = bs_empty;
}

// The label goes through "%s", so a percent sign in it is not read as a format. A null or empty
// tip adds no tooltip.
void radio(int code, int checked, int disabled, const char *text, const char *tip)
{
    boxcheck2(code, checked, disabled, "%s", text);
    if (tip && tip[0]) boxtooltipstr(tip);
}

// The tooltip is set in both cases, so a dimmed option can still explain itself.
void single(int code, bool inert, const char *text, const char *tip)
{
    // A full script takes no more entries: the options stay, dimmed and
    // without their code.
    if (inert) boxtextaligned(0, 0.5f, 0.5f, 0.5f, 1, "%s", text);
    else boxtext(code, "%s", text);
    if (tip && tip[0]) boxtooltipstr(tip);
}

// Offers only the main orders that suit this commander: fire orders need missile, spell orders
// need magic, and Retreat needs a unit without fixed morale. If the stored order is not among
// those offered, no radio is checked, but the batordertext line above them is still built from it.
void comorders(int cnr, bool missile, bool magic)
{
    const comrec &c = com[cnr];
    const int u = c.unr;
    const int o = c.comorder;
    char tip[300];
    std::snprintf(tip, sizeof tip, "(n) The commander will decide %s what the best course of action is. ",
                  pron_himself(u));
    radio(bd_order + 0, o == 0, 0, "None", tip);
    radio(bd_order + 10, o == 10, 0, "Stay behind troops",
          "(s) The commander casts spells, fires missile weapons or if unable to do so tries to place himself behind the "
          "rearmost unit on the battlefield. ");
    radio(bd_order + 1, o == 1, 0, "Attack", "(a) Move towards enemies in an attempt to engage them in melee.");
    if (missile) {
        radio(bd_order + 2, o == 2, 0, "Fire", "(f) Fire missile weapons against enemies.");
        radio(bd_order + 9, o == 9, 0, "Fire and keep distance",
              "(e) Units armed with missile weapons fires until their target comes close, then they withdraw to a safe "
              "distance and continues to fire from there.");
    }
    if (magic) {
        radio(bd_order + 5, o == 5, 0, "Cast spells", "(c) The computer chooses spells to cast.");
        radio(bd_order + 13, o == 13, 0, "Advance and cast spells",
              "(d) The commander will advance to be close the front and cast spells. If possible a few spells will be "
              "cast while advancing too.");
    }
    if (!isfixedmorale(u)) radio(bd_order + 7, o == 7, 0, "Retreat", "(r) The commander tries to leave the battlefield.");
}

void squadorders(int cnr, int slot)
{
    const comrec &c = com[cnr];
    const int o = c.batorder[slot];
    radio(bd_order + 0, o == 0, 0, "None", "The commander will decide what the best course of action is for this squad. ");
    radio(bd_order + 1, o == 1, 0, "Attack", "Move towards enemies in an attempt to engage them in melee.");
    radio(bd_order + 6, o == 6, 0, "Hold and attack",
          "The squad will hold their position for two turns before advancing. Archers will fire instead of holding if a "
          "target is in range.");
    radio(bd_order + 2, o == 2, 0, "Fire",
          "The squad uses missile weapons until all missiles are used up. If enemies are close to the squad or if "
          "friendly troops are surrounding the target the squad will advance or attack instead.");
    radio(bd_order + 11, o == 11, 0, "Hold and Fire",
          "The squad will hold their position for two turns before advancing until they get close enough to fire.");
    radio(bd_order + 9, o == 9, 0, "Fire and keep distance",
          "The squad fires missile weapons until their target comes close, then they withdraw to a safe distance and "
          "continue to fire from there.");
    radio(bd_order + 7, o == 7, 0, "Retreat", "Retreat from the battle.");
    // An empty slot counts as size 0, which keeps a negative squad number away from squadsize.
    const int size = c.squad[slot] >= 0 ? squadsize(c.squad[slot]) : 0;
    // Five bodyguards plus what getitemfx adds. With an addition of 3 the limit is 8: a squad of 8
    // may guard, while one of 9 gets the disabled radio and a tip naming both numbers.
    const int most = 5 + static_cast<int>(getitemfx(cnr, EXTRAGUARDS, 1));
    char tip[300];
    // Tested before the size, so a mercenary commander gets this reason even when his squad is
    // also too large.
    if (unit[c.unr].homelnr == -2) {
        radio(bd_order + 4, o == 4, 1, "Guard commander", "Mercenaries never use bodyguards");
    } else if (size > most) {
        std::snprintf(tip, sizeof tip, "%s can have at most %d units as bodyguards. (%d units in this squad)", c.name,
                      most, size);
        radio(bd_order + 4, o == 4, 1, "Guard commander", tip);
    } else {
        radio(bd_order + 4, o == 4, 0, "Guard commander",
              "The squad deploys next to their commander and only attacks or fires at nearby enemies. The bodyguards "
              "will also try to protect the commander during assassination attempts. Skillful assassins will reduce "
              "the number of bodyguard present. Each commander can have a maximum of 5 bodyguards.");
    }
}

// Builds one frame of the dialog.
void builddialog(int cnr, int slot, bool shapechosen)
{
    comrec &c = com[cnr];
    const int u = c.unr;
    const bool own = slot < 0;
    // Either magic paths or a magic item is enough to bring up the spell options.
    const bool magic = haspaths(cnr) || hasmagicitem(cnr);
    // A shape change added during this dialog also turns the missile options on, even when
    // getitemweapon finds nothing for the unit as it is now.
    const bool missile = getitemweapon(u, 0) != 0 || shapechosen;
    clearbox();
    addbatorderkeys();
    if (own) boxtitle("Set battle orders for %s", c.name);
    else boxtitle("Set battle orders for squad");
    char buf[200];
    if (own) {
        const int n = scriptcount(c);
        // All SCRIPTLEN rows are laid out, the unused ones as a blank, so the box keeps its height
        // while the script grows and shrinks.
        for (int k = 0; k < SCRIPTLEN; k++) {
            if (k >= n) {
                boxtext(0, " ");
                continue;
            }
            const int r = batscripttext(cnr, k, buf, sizeof buf);
            // The entry, the gap and its <del> button share one row, so line breaks are off until
            // all three are added and must be turned on again for the next row.
            setnewlinemode(0);
            // The result of batscripttext picks the colour: 1 is white, 0 is light red and
            // anything else is grey.
            if (r == 1) boxtextcolstr(bd_entry + k, 1, 1, 1, 1, buf);
            else if (r == 0) boxtextcolstr(bd_entry + k, 1, 0.5f, 0.5f, 1, buf);
            else boxtextcolstr(bd_entry + k, 0.5f, 0.5f, 0.5f, 1, buf);
            boxtextstr(0, "  ");
            boxtext(bd_delete + k, "<del>");
            setnewlinemode(1);
        }
    }
    const int order = own ? c.comorder : c.batorder[slot];
    const int target = own ? c.comtarget : c.battarget[slot];
    batordertext(order, target, buf, sizeof buf);
    boxtext(0, "%s", buf[0] ? buf : " ");
    if (own) {
        boxline();
        boxtext(0, "Single Round Orders");
        const bool full = scriptcount(c) >= SCRIPTLEN;
        single(bd_single + 3, full, "Hold one turn", "(w) The commander will hold his position for one combat round.");
        if (magic) {
            single(bd_single + 0, full, "Hold or Cast a spell",
                   "The commander will hold his position. If able to cast a spell he will do so.");
            single(bd_single + 1, full, "Cast a specific spell",
                   "(z) The commander will try to cast a specific spell. Some spells need magic gems to be cast. If all "
                   "targets are out of range or you do not have enough magic gems to cast the spell the computer will "
                   "choose another spell instead.");
        }
        if (missile)
            single(bd_single + 4, full, "Hold or Fire missile weapon",
                   "The commander will fire any missile weapons he has or hold his position for one turn.");
        if (unitattr(u, SHAPECHANGE, 1) > 0)
            single(bd_single + 2, full, "Change shape", "The commander will change shape from human to monster or vice versa.");
        single(bd_single + 5, full, "Attack one turn", "(v) Move towards a random enemy for one combat round.");
        single(bd_single + 7, full, "Fly Attack one turn", "(y) Fly towards a random enemy for one combat round.");
    }
    boxline();
    boxtext(0, "Main Order and Target");
    if (own) comorders(cnr, missile, magic);
    else squadorders(cnr, slot);
    boxline();
    for (const option &t : targetoptions) {
        int off = !takestarget(order);
        // Applies to squads only: a commander with a fire order may still choose the rearmost
        // enemies.
        if (!own && t.target == bt_rear && firesquad(order)) off = 1;
        radio(bd_target + t.target, target == t.target, off, t.text, t.tip);
    }
    if (own) {
        boxline();
        // The box keeps the toggle's address past this build, for the frame
        // that draws and clicks it: the shown value lives with the file.
        static int sparing;
        // Read again on each build, so the toggle follows a change made by click or by key.
        // dialogstep never looks at this variable; it flips the stored setting itself.
        sparing = conservativegems(cnr);
        boxtoggle(bd_sparing, &sparing, "Conservative magic gem usage");
        boxtooltipstr("(-) When this option is set no unscripted spells costing gems will be cast. The mage will also "
                      "use fewer or no gems in order to reduce fatigue from spells.");
        addshortcut(bd_sparingkey, '-');
    }
    boxline();
    boxtext(bd_ok, "Ok");
    // Esc and Return both mean Ok. There is no cancel, because the edits are already in the
    // record.
    addshortcut(bd_ok, key_esc);
    addshortcut(bd_ok, key_return);
    addshortcut(bd_clear, 'q');
    addshortcut(bd_back, key_backspace);
    addshortcut(bd_help, '?');
    addshortcut(bd_up, key_up);
    addshortcut(bd_down, key_down);
    if (own) {
        addshortcut(bd_single + 3, 'w');
        if (magic) addshortcut(bd_single + 1, 'z');
        addshortcut(bd_single + 5, 'v');
        addshortcut(bd_single + 7, 'y');
        // Repeating the last entry has no option in the box and works by key only.
        addshortcut(bd_single + 6, 'x');
    }
    showbox(-1, -1);
}

// Acts on one answer of the dialog; false when it closes.
bool dialogstep(int cnr, int slot, int r, bool *shapechosen, bool *picked)
{
    // The spell list opens at its top the first time a dialog asks for it,
    // and where the player left it after that.
    auto pick = [cnr, picked] {
        if (!*picked) resetspellscroll();
        *picked = true;
        return choosebattlespell(cnr, "Choose spell");
    };
    comrec &c = com[cnr];
    const bool own = slot < 0;
    // References let the branches below write a commander's or a squad's order with the same code.
    // The own test must come first, as slot -1 is no index into batorder or battarget.
    uint8_t &order = own ? c.comorder : c.batorder[slot];
    uint8_t &target = own ? c.comtarget : c.battarget[slot];
    const int n = scriptcount(c);
    const int hover = gethoverid();
    if (r == bd_ok) return false;
    // A squad has no script to shorten, so Backspace clears its orders just as 'q' does. For a
    // commander Backspace falls through to the next branch and takes off only the last entry.
    if (r == bd_clear || (r == bd_back && !own)) {
        clearbatorders(cnr, slot);
    } else if (r == bd_back) {
        if (n > 0) c.squadval[n - 1] = bs_empty;
    } else if (r == bd_sparing) {
        setconservativegems(cnr, !conservativegems(cnr));
    } else if (r == bd_sparingkey && own) {
        setconservativegems(cnr, !conservativegems(cnr));
    } else if (r == bd_help) {
        textpages(HELP_BATTLEORDERS);
    } else if ((r == bd_up || r == bd_down) && own && hover >= bd_entry && hover < bd_entry + SCRIPTLEN) {
        // The arrow keys act on the script row under the mouse, not on a selected one.
        const int k = hover - bd_entry;
        const int j = r == bd_up ? k - 1 : k + 1;
        // Both rows must be in use. With three entries, moving row 2 down would swap it with empty
        // row 3 and leave a hole that ends the script early.
        if (j >= 0 && j < SCRIPTLEN && k < n && j < n) std::swap(c.squadval[k], c.squadval[j]);
    } else if (r >= bd_order && r < bd_single) {
        const int o = r - bd_order;
        if (batordervalid(o)) {
            order = static_cast<uint8_t>(o);
            // A squad set to attack the rearmost enemies and then told to fire falls back to
            // target 0, matching the radio that builddialog disables.
            if (!own && firesquad(o) && target == bt_rear) target = 0;
        }
    } else if (r >= bd_single && r <= bd_single + 7 && own) {
        // Leaves before the spell chooser can open for an entry that would have no room. Nothing
        // has changed, so fixbattleorders is not needed either.
        if (n >= SCRIPTLEN) return true;
        switch (r - bd_single) {
        case 0: addentry(c, bs_cast); break;
        case 1: {
            const int s = pick();
            // The chooser answers 0 when cancelled, and the script then stays as it was.
            if (s > 0) addentry(c, s);
            break;
        }
        case 2:
            // Besides adding the entry, this sets a flag that lasts until the dialog closes and
            // makes builddialog offer the missile options.
            addentry(c, bs_changeshape);
            *shapechosen = true;
            break;
        case 3: addentry(c, bs_hold); break;
        case 4: addentry(c, bs_fire); break;
        case 5: addentry(c, bs_attack); break;
        case 6:
            // The test also keeps the index from becoming -1 on an empty script.
            if (n > 0) addentry(c, c.squadval[n - 1]);
            break;
        case 7: addentry(c, bs_flyattack); break;
        default: break;
        }
    } else if (r >= bd_entry && r < bd_entry + SCRIPTLEN && own) {
        const int k = r - bd_entry;
        const int e = c.squadval[k];
        // Only a spell can be swapped for another by clicking its row. Entries outside 0 to
        // BADSPELLNR - 1 do not react, nor do rows past the end of the script.
        if (k < n && e >= 0 && e < BADSPELLNR) {
            const int s = pick();
            if (s > 0) c.squadval[k] = static_cast<int16_t>(s);
        }
    } else if (r <= -bd_entry && r > -(bd_entry + SCRIPTLEN) && own) {
        // Turns the negative answer back into a row, so -102 reads slot 2, and opens the card of
        // the spell found there.
        const int e = c.squadval[-r - bd_entry];
        if (e > 0 && e < BADSPELLNR) spellcard_all(e);
    } else if (r >= bd_delete && r < bd_delete + SCRIPTLEN && own) {
        removeentry(c, r - bd_delete);
    } else if (r >= BATORDERKEYS && r < BATORDERKEYS + 100) {
        // This range holds both kinds of key: 302 becomes order value 2 and 354 becomes 54. For 54
        // to mean target 4, BATTARGETVALUE has to equal the 50 that separates BATTARGETKEYS from
        // BATORDERKEYS.
        setbatorder(cnr, slot, r - BATORDERKEYS);
        return true;
    } else if (r >= bd_target && r < bd_target + 100) {
        if (battargetvalid(r - bd_target)) target = static_cast<uint8_t>(r - bd_target);
    }
    // Reached by every branch that does not return early, so the next build shows the record after
    // fixbattleorders has gone over it.
    fixbattleorders(cnr);
    return true;
}

}  // namespace

void addbatorderkeys()
{
    for (const keyrow &k : orderkeys) addshortcut(BATORDERKEYS + k.value, k.key);
    for (const keyrow &k : targetkeys) addshortcut(BATTARGETKEYS + k.value, k.key);
}

// For screens that receive the key itself instead of a 300 or 350 code. 'f' gives 2 and 'F' gives
// BATTARGETVALUE + 4, both ready for setbatorder.
int batorderkeyvalue(int key)
{
    for (const keyrow &k : orderkeys)
        if (k.key == key) return k.value;
    for (const keyrow &k : targetkeys)
        if (k.key == key) return BATTARGETVALUE + k.value;
    return -1;
}

void setbatorders(int cnr, int slot)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "setbatorders: bad cnr");
    // A commander number out of range is fatal, but an entry without a unit or a bad slot just
    // returns before any box is built.
    if (com[cnr].unr < 0 || slot < -1 || slot >= COMSQUADS) return;
    // Both flags live as long as this one dialog: the first keeps missile options on offer, the
    // second makes the spell list return to its top only once.
    bool shapechosen = false, picked = false;
    for (;;) {
        builddialog(cnr, slot, shapechosen);
        const int r = modechange(1, 0);
        if (!dialogstep(cnr, slot, r, &shapechosen, &picked)) break;
    }
    clearbox();
}

int choosebattlespell(int cnr, const char *title)
{
    return choosespell(title, cnr, 0, nullptr);
}

void viewsavedbatorders(int nation)
{
    fatalif(nation < 0 || nation >= MAXNATIONS, "viewsavedbatorders: bad nation");
    constexpr int exitid = 1;
    for (;;) {
        clearbox();
        boxtitle("Saved Battle Orders");
        for (int row = 0; row < SAVEDBATSLOTS; row++) {
            // Puts slot 0 last: with ten slots the rows would run 1 to 9 and then 0.
            const int k = (row + 1) % SAVEDBATSLOTS;
            const int16_t *v = savedbatslot(nation, k);
            const int kind = v[sbf_kind];
            const bool valid = savedbatvalid(nation, k);
            char line[400];
            char part[100];
            // Emptiness is tested before validity, so an unused slot shows dashes and question
            // marks are left for a filled slot that fails savedbatvalid. Orders are read only from
            // valid slots.
            const char *kindtext = kind == sbk_empty   ? "---"
                                   : !valid            ? "???"
                                   : kind == sbk_commander ? "Commander orders"
                                                           : "Squad orders";
            // len is the place where the next piece of the line is written, so each append has to
            // add its own length.
            int len = std::snprintf(line, sizeof line, "%d  %s  ", k, kindtext);
            if (valid) {
                if (kind == sbk_commander) {
                    int shown = 0;
                    for (int i = 0; i < SCRIPTLEN && v[sbf_script + i] != bs_empty; i++, shown++) {
                        batscriptentrytext(v[sbf_script + i], part, sizeof part);
                        len += std::snprintf(line + len, sizeof line - len, "%s", part);
                    }
                    if (shown > 0) len += std::snprintf(line + len, sizeof line - len, " ");
                }
                batordertext(v[sbf_order], v[sbf_target], part, sizeof part);
                len += std::snprintf(line + len, sizeof line - len, "%s", part);
                // A trailing asterisk marks orders saved with conservative gem usage.
                if (savedbatflag(nation, k) & SAVEDBAT_CONSERVATIVE) std::snprintf(line + len, sizeof line - len, "*");
            }
            if (row % 2 == 0) boxband(0, 1, 1, 1, 0.08f);
            boxtextstr(0, line);
        }
        boxline();
        boxtext(exitid, "Exit");
        addshortcut(exitid, key_esc);
        addshortcut(exitid, key_return);
        showbox(-1, -1);
        if (modechange(1, 0) == exitid) break;
    }
    clearbox();
}
