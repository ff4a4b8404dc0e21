// A commander's battle set-up as the player gives it: his own order and
// target, the orders and targets of his five squads, his script of
// single-round orders for the first rounds of a battle, the formations of
// his squads, and the nation's ten saved battle orders. The army screens,
// the order check and the computer players share these rules.
#pragma once

constexpr int SCRIPTLEN = 5;          // single-round orders of a commander
constexpr int BATTARGETVALUE = 50;    // setbatorder values from here on are targets
constexpr int BADSPELLNR = 8000;      // script entries from here on name no spell

// Script entries that are not spells.
enum batscriptentry : int {
    bs_empty = -1,
    bs_cast = 0,          // hold, or cast a spell of his own choosing
    bs_changeshape = -2,
    bs_hold = -3,
    bs_fire = -4,         // fire a missile weapon, or hold
    bs_attack = -5,
    bs_flyattack = -6,
};

// Squad formations.
enum formationcode : int {
    fm_box = 0,
    fm_line = 1,
    fm_sparseline = 2,
    fm_skirmish = 3,
    fm_doubleline = 4,
};

// 1 for an order or target code the battle knows.
int batordervalid(int order);
int battargetvalid(int target);
// 1 for a script entry the battle knows (-6..-1, 0 and spells 1..7999).
int batscriptvalid(int entry);

// Sets the commander's own order (slot -1) or a squad's (0..4): a value
// below 50 is an order and resets the target, 50 + t sets the target t. An
// order the holder may not have is ignored; order 0 on the commander
// empties his script. The orders are checked afterwards.
void setbatorder(int cnr, int slot, int value);
// Clears the commander's own order, target and script (slot -1), or a
// squad's order and target.
void clearbatorders(int cnr, int slot);

// The text of a script entry without asking whether it can be cast.
void batscriptentrytext(int entry, char *buf, int size);
// The text of entry i (0..4) of the commander's script. Walks the script
// up to it spending the gems he carries: 1 when he can carry it out, 0
// when he will lack the gems by then, -1 when he can never cast the spell;
// -9 for a commander without a unit or an index outside 0..4. A spell
// entry's number goes to *snr (when given), else -1.
int batscripttext(int cnr, int i, char *buf, int size, int *snr = nullptr);
// The squad's order text, "<set battle orders>" when it has none.
void squadordertext(int cnr, int slot, char *buf, int size);
// 1 when the commander uses his gems sparingly.
int conservativegems(int cnr);
void setconservativegems(int cnr, int on);

// The commander or squad behind a click code of an order line or button:
// 700000 + commander and 90000000 + commander x 10 + entry give the
// commander (*slot -1), 50000000 + squad key the squad's commander and
// slot; -1 for any other code.
int batordercodecom(int code, int *slot);
// 1 when the nation's saved slot k holds orders that may be given again.
int savedbatvalid(int nation, int k);
// Copies the orders under the code into the nation's slot k; 1 when done.
int copybatorders(int nation, int k, int code);
// Gives the slot's orders to the commander or squad under the code; only a
// commander slot fits a commander and a squad slot a squad. 1 when done.
int pastebatorders(int nation, int k, int code);

// Sets the squad's formation to Box: 1, or 0 when it has units that would
// be undisciplined without their leader (or no leader).
int resetsquadformation(int key);
