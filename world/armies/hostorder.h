// The orders a commander carries out in the host step (the commander's
// `hostorder` byte) and their display texts. The host step, the order
// screens, the computer players and the game files all read these numbers,
// so they are fixed here once.
#pragma once

enum hostordercode : int {
    ho_defend = 0,           // "Siege" while another nation holds the fort
    ho_move = 1,
    ho_hide = 2,             // "Sneak" when heading for another province
    ho_patrol = 3,
    ho_research = 4,
    ho_empower = 5,
    ho_preach = 6,
    ho_search = 7,
    ho_bloodhunt = 8,
    ho_ritual = 9,
    ho_prophet = 10,
    ho_forge = 11,
    ho_recruit = 12,
    ho_callgod = 14,         // "Call Disciple" for a disciple nation
    ho_dispel = 15,
    ho_heal = 16,
    ho_summonallies = 17,
    ho_buildlab = 18,
    ho_buildtemple = 19,
    ho_buildfort = 20,
    ho_reanimgravelings = 21,
    ho_reanimhollowmen = 22,
    ho_reanimbarrowguards = 23,
    ho_reanimboneriders = 24,
    ho_reanimmourners = 25,
    ho_reanimduskdrakes = 26,
    ho_reanimate = 27,
    ho_reanimbonecarts = 28,
    ho_callmistwardens = 29,
    ho_pillage = 30,
    ho_stormcastle = 31,
    ho_breaksiege = 32,
    ho_sacrifice = 33,
    ho_uprising = 34,
    ho_preach2 = 43,         // a second preaching order with the same text
    ho_demolishfort = 44,
    ho_demolishlab = 45,
    ho_movepatrol = 46,
    ho_attack = 47,
    ho_assassinate = 48,
    ho_deathmatch = 49,
    ho_entersite = 50,
    ho_slaves = 51,          // "Mobilize Heathens" with attribute 686
    ho_callspirits = 54,
    ho_calldimlings = 55,
    ho_callwraithlights = 56,
    ho_callgloomhounds = 57,
    ho_corrupt = 58,
    ho_monthlyritual = 60,
    ho_lure = 61,
    ho_cultrite = 62,        // rite step by orderarg
    ho_deathrite = 63,       // death-cult step by orderarg
    ho_demolishtemple = 64,
    ho_raid = 65,
    ho_relinquish = 66,
    ho_infiltrate = 67,
    ho_sneakattack = 68,
    ho_claimthrone = 69,
    ho_pearls = 70,
    ho_monthlyforge = 71,
    ho_seduce = 72,
    ho_wait = 73,
    ho_hidewait = 74,
    ho_callpalewatchers = 75,
    ho_trainmonster = 76,
    ho_unify = 77,
    ho_carcasses = 80,
    ho_makeplague = 81,
    ho_entergateway = 82,
    ho_remount = 84,
    ho_autosearch = 85,
    ho_evinvestigate = 100,
    ho_evcontinue = 101,
    ho_evaccept = 102,
    ho_evdecline = 103,
    ho_evwithdraw = 104,
    ho_evattack = 105,
    ho_evdiplomacy = 106,
    ho_evsubterfuge = 107,
    ho_evmagic = 108,
};

// Spell effect numbers whose rituals never name a target province in the
// order text (they reach the whole world or the caster's own place).
inline constexpr int untargetedritualfx[] = {10030, 10039, 10152, 10153, 10156};

// The text of an order that needs nothing but its code. Orders whose text
// depends on the commander or its arguments (0, 2, 9, 11, 14, 20, 51, 60,
// 62, 63, 70, 71, 80) answer their plain form: "Defend", "Hide", "Cast",
// "Forge", "Call God", "Build fort", "Capture Slaves", "Cast (monthly)",
// "Ulqatharr", "Attend funeral", "Cultivate pearls", "Forge (monthly)",
// "Carcass collection". Codes without an order answer "Unknown order".
const char *hostordername(int order);

// 1 when the order's full text needs more than its code.
int hostorderhasargs(int order);

// The rite named by order 62 for step arg ("Ulqatharr" for any other step).
const char *cultritename(int arg);
// The rite named by order 63 for step arg ("Attend funeral" for any other).
const char *deathritename(int arg);

// Everything the text of an order depends on beyond its code. The order
// screen gathers these from the world (hostordertext); keeping the wording
// apart from the lookups lets every variant be checked on its own.
struct hostorderfacts {
    int order = 0;
    int arg[5] = {0, 0, 0, 0, 0};  // the commander's orderarg
    int lnr = 0;                   // the commander's province
    int siege = 0;        // his nation owns the province, another holds the fort
    int heathens = 0;     // he has attribute 686
    int disciple = 0;     // nation arg[0] is a disciple nation
    int spellfx = 0;      // effect number of spell arg[0]
    const char *spell = "";    // name of spell arg[0]
    const char *target = "";   // name of province arg[2]
    const char *item = "";     // name of item arg[0]
    const char *fort = "";     // fort under construction, or the one he would build
    int fortmonths = 0;        // months of work still to do on it
    int fortbad = 0;           // the construction value is negative
    const char *riteleader = nullptr;  // a commander's name in place of a cult rite
};

// Writes the order's display text into buf (always terminated, cut to size).
// A ritual order with a spell outside 1..7999 stops the program
// ("hot: bad spell").
void hostorderformat(const hostorderfacts &f, char *buf, int size);

// Room an order text needs.
constexpr int HOSTORDERTEXTLEN = 1000;
// The display text of a commander's current order, gathered from the world:
// his province and nation, the province's fort, the spell, item or nation
// his order names, written into buf (HOSTORDERTEXTLEN characters) after the
// English fix-up; answers buf. A negative or too high commander stops the
// program ("hostordertext: bad cnr"), so does a commander without a unit
// ("hostordertext: bad unr").
char *hostordertext(int cnr, char *buf);
