// The rules behind the Game Settings screen: the state the screen keeps
// while it is open, what each of its lines does to the game's settings when
// clicked (or right-clicked, as the negated id), the bounds of the throne
// sliders and what Ok writes back. The screen itself only draws and asks.
#pragma once

// The screen's tabs and command ids.
enum : int {
    GS_INDEP = 10,
    GS_SITES = 11,
    GS_EVENTSCOMMON = 13,
    GS_EVENTSRARE = 14,
    GS_NATINFOOFF = 16,
    GS_GRAPHSON = 17,
    GS_GRAPHSOFF = 18,
    GS_HOF = 19,
    GS_STARTOFF = 20,
    GS_STARTON = 21,
    GS_STARTPROV = 22,
    GS_ARTLIMIT = 26,
    GS_ARTFREE = 27,
    GS_GLOBALS = 28,
    GS_HUMANAI = 29,
    GS_RESEARCH = 30,  // 30 + difficulty
    GS_LVL9LIMIT = 36,
    GS_LVL9FREE = 37,
    GS_YEARNING = 38,
    GS_MERCS = 39,
    GS_MULTIPLIERS = 40,
    GS_DIPLOMACY = 41,
    GS_MASTERPASS = 50,
    GS_RENAMING = 51,
    GS_CHEATS = 52,
    GS_DISCIPLES = 53,
    GS_RANDRES = 54,
    GS_CATACLYSMON = 55,
    GS_STARTPOS = 58,
    GS_STORY = 59,
    GS_LAYOUT = 60,
    GS_CAVELAYOUT = 61,
    GS_RIVERS = 62,
    GS_WRAPEW = 63,
    GS_WRAPNS = 64,
    GS_FEWWATER = 65,
    GS_NORMALWATER = 66,
    GS_MANYWATER = 67,
    GS_ANYONE = 68,
    GS_TABWORLD = 70,
    GS_TABTHRONES = 71,
    GS_TABGEOGRAPHY = 72,
    GS_SMALLMAP = 81,
    GS_ENORMOUSMAP = 84,
    GS_LOADEDMAP = 89,
    GS_CONQUER = 101,
    GS_DOMINION = 103,
    GS_PROVINCES = 104,
    GS_RESEARCHWIN = 105,
    GS_THRONES = 108,
    GS_TURNLIMIT = 110,
    GS_APSLIDER = 120,
    GS_L1SLIDER = 121,
    GS_L2SLIDER = 122,
    GS_L3SLIDER = 123,
    GS_HELP = 995,
    GS_LOAD = 996,
    GS_SAVE = 997,
    GS_CANCEL = 998,
    GS_OK = 999,
};

constexpr int GS_MAXAP = 50;  // the least top of the points-required slider
constexpr int GS_MAXL1 = 20, GS_MAXL2 = 15, GS_MAXL3 = 10;
constexpr int GS_NOLAYOUT = -1;

struct gisetstate {
    int mode = 2;        // 2 new game, 3 network server, 4 lobby game
    int tab = GS_TABWORLD;
    int disciples = 0;   // the four toggles of the flags
    int anyone = 0;
    int randres = 0;
    int renaming = 0;
    int specstart = 1;   // special start locations honoured
    int cataclysm = 0;   // the cataclysm toggle
    int turnlimit = 91;
    int ap = 1;          // ascension points required
    int layout = 0;      // random-map layout 0..7
    int cavelayout = 1;  // cave layout 0..5
    int mapchoice = 2;   // 1..4 random map sizes, 9 the loaded map
    int rivers = 1;
    int wrapew = 0, wrapns = 0;
};

// The layouts chosen on an earlier showing (GS_NOLAYOUT: none yet).
extern int gslayout, gscavelayout;

// The screen's state on opening in the mode, from the game info and the
// new-game and random-map settings.
void gisetstart(gisetstate &s, int mode);
// The flags that the toggles own take the toggles' values.
void gisettoggles(const gisetstate &s);
// The top of the points-required slider: at least GS_MAXAP, more when the
// thrones give more points.
int apmax();
// All ascension points the thrones of the game give.
int totalap();
// The points required as the slider shows them: 1..apmax().
int clampap(int ap);
// A click on a line that needs no further question: 1 when the id was one
// of them (the settings changed), 0 otherwise.
int gisetcmd(gisetstate &s, int id);
// The human AI level line's value: -1 disabled or 1..6.
int humanailevel();
void sethumanailevel(int level);
// 1 when the map prescribes a start province for some nation.
int mapstartprovinces();
// Takes every start mark off the map: the start and no-start bits of every
// province, the team starts and the nations' prescribed provinces.
void clearstartmarks();
// What Ok writes back (the cataclysm, the start marks, the thrones, the
// layouts and, in the network modes, the random map's settings).
void gisetok(const gisetstate &s);

// Labels of the lines whose text depends on the settings.
const char *researchname(int difficulty);
const char *layoutname(int layout);
const char *cavelayoutname(int layout);
