// The program's run-time choices: batch and server modes, network addresses
// and schedules, the parameters of a scripted new game or a random map, and
// display, interface and sound preferences.
//
// They are one flat record, `settings`, read by every subsystem by field name
// (settings.textonly, settings.port ...). The command line is their main
// writer; the settings file loads and stores some of them (marked "file"),
// and the preference screens change a few. A value of -1 where the built-in
// value is -1 means "not given": the subsystem using it picks its own default.
//
// Kept elsewhere because they belong to their subsystems: the debug level and
// the log-to-file flag (runtime/log.h), `nocrashbox` (startup/exit.h) and the
// enabled-mod list with `hem` (mods/modlist.h).
#pragma once

#include <cstdint>

constexpr int maxforcedevents = 32;   // --forceevent slots per command line
constexpr int settingsnations = 500;  // per-nation server set-up entries

// nationsetup values: closed nation, and the computer-player codes 20..25
// (easy .. impossible) kept in the low 10 bits.
constexpr int16_t nationclosed = -3;
constexpr int aicode_easy = 20;
constexpr int aicode_impossible = 25;

struct progsettings {
    // ---- general, hosting and batch ----
    char gamename[32];       // the bare word of the command line: game to open, host or create
    int hostmode;            // 1 host one turn and exit; 2 host the final turn
    int superhost;           // turns to host in a row from the command line
    int verifymode;          // check every order file, write .chk reports, exit
    int hostackfile;         // write the host acknowledgement files
    int statfile;            // write "stats.txt" after each turn
    int scoredump;           // write "scores.html" after each turn
    int nobugcheck;          // skip the data-table and host consistency checks
    int repair;              // repair inconsistent game data before hosting
    int backup;              // archive the game folder before each host step
    int dumpfights;          // log every fight of the host step
    int comptrn;             // turn files for computer-controlled nations too
    int indeptrn;            // turn files for nations of controller 3 too
    int endturn;             // -1: the game never ends by turn count
    int forcereqap;          // 0..999, given to a running game at its next host step
    int forcecattrn;         // 0..999 (999: no cataclysm), likewise
    int forcecataclysm;      // start the cataclysm at the next host step
    // Events forced at the next host step: slots 0..lastforcedevt.
    int lastforcedevt;       // -1: none
    int forcedevtnr[maxforcedevents];
    int forcedevtcount[maxforcedevents];
    int forcedevtprov[maxforcedevents];    // below 1: a random province
    int forcedevtchance[maxforcedevents];  // 0..101
    int maxunits;            // 0: the whole unit table (600000)
    int nothread;            // battles, map chunks, map maker on the main thread
    int multiai;             // above 0: computer players in child processes
    int showcredits;
    int edgescroll;          // (file) 0 off, 1 fullscreen only, 2 always
    int askifplayed;
    int showscouts;
    int autoorder;           // (file)
    int multiturnmove;       // (file)
    int mappopups;
    int usesteam;            // start the workshop plug-in
    int gamepad;
    int nomods;              // the mods subsystem does not scan the mod folders

    // ---- network ----
    int netmode;             // 1 game server, 2 client, 3 status query
    int lobbymode;
    int lobbyservermode;
    char lgpasswd[32];       // password of the lobby game to join
    char ipadr[250];
    int port;                // 0: not given
    char preexec[500];       // command run before each new turn is made
    char postexec[500];      // command run after each new turn is made
    int hostinterval;        // minutes between host steps; 0 none
    int hosttime[7];         // per weekday (0 Sunday) the hour 0..23; -1 none
    int pauseday[7];         // per weekday: the host timer stands still
    int timeleft;            // hours until the first host step; -1 a full interval
    int quickhost;
    int maxholdups;
    int clientstart;
    int uploadtime;          // milliseconds; -1 none
    int uploadmaxp;          // 0..500; 0 none
    int16_t nationsetup[settingsnations];  // 0 none, -3 closed, else AI code | k << 10
    int teamof[settingsnations];           // team 0..15 in a disciple game
    int teamtype[settingsnations];         // 1 pretender, 2 disciple; 0 not given
    int nonationsel;
    int onserver;
    char statuspage[2500];
    int statusdump;          // -1: keep writing "statusdump.txt"
    int downlmods;
    int nomaster;
    int timerwarn;           // seconds, 0..100000; 0 off
    int autoexit;

    // ---- new game ----
    int newgamemode;
    int allai;               // 1 every nation a computer player; 2 all but one
    char mapfile[500];
    int randmap;             // provinces per player of a random map; 0 none
    int research;            // 0..4
    int randres;
    int hofsize;             // 5..20
    int mercsize;            // 0..10
    int globals;             // 3..15
    int indepstr;            // 0..20
    int magicsites;          // 0..75; -1 not given
    int eventrarity;         // 1 common, 2 rare; -1 not given
    int richness;            // percent, 50..300
    int resources;
    int recruitment;
    int supplies;
    char masterpass[32];
    int startprov;           // 1..9
    int renaming;
    int scoregraphs;
    int nonationinfo;
    int diplomacy;           // 2 binding, 1 non-binding, 0 none
    int nocheatdet;
    int newgameera;          // 1..3; 0 not given
    int artrest;
    int lvl9rest;
    int teamgame;
    int startpos;            // 1 clustered, 2 at the edge
    int storyevents;         // 0 none, 1 some, 2 all
    int newailvl;            // 1..6; -1 quitters never become computer players
    int yearning;
    int conqall;
    int thrones[3];          // 0..100 each; all 0 = not given
    int requiredap;          // 0..1000; 0 not given
    int cataclysm;           // turn; 0 or below off
    int startthrones;        // 0..100

    // ---- random map ----
    char makemapname[500];   // without extension
    int tgapreview;
    char blueprint[2500];
    int blueacc;             // 0..9
    char caveblueprint[2500];
    int caveblueacc;
    int undercaves;
    int riverpart;           // 0..1000
    int bridges;             // 0..100
    int extraislands;
    int seapart;             // 0..100
    int cavepart;
    int mountpart;
    int forestpart;
    int farmpart;
    int wastepart;
    int swamppart;
    int kelppart;
    int gorgepart;
    int mapwidth, mapheight; // 100..11000; -1 not given
    int mapprov;             // 10..1980
    // Colours as red, green, blue, alpha; red -1 = the generator's own.
    int mapscol[4], mapdscol[4], mapccol[4], mapbcol[4], mapsbcol[4], mapbtopcol[4];
    int mapnoise;
    int mapdirt;
    int mapdirtcol;
    int mapdirtsize;
    int borderwidth;         // 0..500; -1 not given
    int hills;
    int rugedness;
    float seasize;           // 0.1..10.0, relative to land provinces
    int mapnospr;
    int nowaterprov;
    int hwrap, vwrap;
    int mapbunch;            // 2..100; 0 not given
    int killnbr;
    int quiet;

    // ---- graphics and interface ----
    int textonly;
    int fullscreen;          // (file) 0 window, 1 fullscreen, 2 borderless
    int fullxres, fullyres;  // (file) below 1: choose
    int winxres, winyres;    // below 1: choose
    int bitplanes;           // 1..256; -1 not given
    int zbuffer;             // 0..32
    int multisample;         // (file) 0..16
    int glext;
    float gamma;             // 0.1..5.0; negative not given
    int opacity;             // (file) 0..100; -1 not given
    int animback;            // (file)
    int fade;                // (file)
    int popups;
    int maxfps;              // (file) 1..200
    int filtering;           // 0..3
    int maxtexsize;          // at least 8; 0 no limit given
    int texqual;             // 1..5
    int tracers;             // (file)
    int mapcolrit;
    int lightfx;             // (file)
    int partamount;          // 0..9; -1 not given
    int arcade;
    int batflash;
    int netinfo;
    int glfinish;
    int glfullclear;
    int fastgrx;             // above 0: faster, simpler graphics
    int simpgui;
    int gfxlevel;            // 1..20; -1 choose from the machine
    int renderpath;          // 0..3; -1 not given
    int benchmark;
    int softmouse;
    int textsize;            // (file) percent 50..200
    int battextsize;         // percent 0..1000
    int nowarnings;
    int badgl;
    int badmouse;
    int rightmove;           // (file)
    int hiddenmap;
    int bat3d;
    int batgrid;

    // ---- audio ----
    int soundmode;           // (file) 0 none, 1 default device, 2..9 back ends
    int musicvol;            // (file) 0..255
    int fxvol;               // (file) 0..255
    int clickvol;            // (file) 0..255
    int randpitch;           // 0..100
    int turnsound;

    // ---- test and simulation ----
    int simulation;
    int simbatspells;
    int vcrtest;
    int vcrseed;
    int vcrdebug;
};

extern progsettings settings;

// Puts every setting back to its built-in value (the value before the
// settings file and the command line are read).
void resetsettings();

// Empties the per-nation set-up of a server's new game (nationsetup, teamof,
// teamtype) so that only the command line fills it, whatever ran before.
void clearnationsettings();
