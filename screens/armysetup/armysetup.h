// The Army Setup screen: a nation's armies as rows of commanders with their
// squads and units, the units without a squad, and the battle orders.
#pragma once

constexpr int PKNSEL = 1000;    // units one selection holds
constexpr int PKNCOMS = 1000;   // commanders one screen lists
constexpr int PKNGARRISON = 500;  // garrison units one screen draws

// What the screen shows and what the player picked; hide researchers and
// zoom stay from one opening to the next.
struct pknstate {
    int nation = -1;
    int lnr = -1;        // province shown; -1 and -2 with a destination
    int dest = -1;
    int selonly = 0;     // only the turn screen's selected commanders
    int tele = 0;        // also armies arriving by ritual
    int sel[PKNSEL];     // unit numbers, -1 free
    int selcount = -1;   // highest place in use
    int selsquad = -2;   // squad of the selection, -1 garrison, -2 nothing
    int selcom = -1;
    int anchor = -1;
    int hovered = -1;    // code under the pointer in the last frame
    int hidres = 0;
    float zoom = 1.0f;
    int coms[PKNCOMS];
    int ncoms = 0;
    // Worked out as the list is built, not every frame: the garrison drawn
    // (and how many there are), and the panel's figures.
    int garrison[PKNGARRISON];
    int ngarrison = 0;
    int garrisontotal = 0;
    int units = 0;       // the nation's units in the province, or ending up at the destination
    int supplies = 0;    // what the province offers the nation
    int needs = 0;       // what those units eat
    int siege = 0;       // their siege strength
    int sieging = -1;    // of those besieging the nation's own fort's holder, -1 when no such siege
};
extern pknstate pks;

// Province >= 0 shows it; -1 with a destination the commanders moving
// there, -2 those patrolling it or breaking its siege. The third argument
// is not used; selonly shows the selected commanders only.
void pkn(int nation, int lnr, int unused, int dest, int selonly);
// What pkn does as it opens: the screen's state set, the list built.
void pknopen(int nation, int lnr, int dest, int selonly);
// Builds one frame's box of the open screen (benchmarks draw it).
void pknframe();
// 1 when the commander belongs on the screen.
int pknfilter(int cnr, int lnr, int dest, int unused, int tele);
// Rebuilds the list of commanders shown.
void pknrebuild();
// The unit selection: its place, -1 for a group member, a mercenary or a
// full selection. Selecting also remembers the set-up of the unit's squad
// for the next squad opened by a move.
int selectunit(int unr);
int unitselindex(int unr);
void deselectunit(int unr);
int countselunits();
void clearunitsel();
// 1 when the commander may lead the first selected unit's kind.
int cltu(int cnr);
// Moves every selected unit into the commander's squad (squad -1: one new
// squad for all); refusals float over the screen. Clears the selection.
void movesel(int cnr, int squad);
