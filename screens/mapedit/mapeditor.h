// The map editor: the door that checks a map before it opens, the editor
// screen over the map's own picture in its two modes (neighbours and
// terrain of each province; the province areas painted by hand), and the
// screens it opens (advanced commands, battle ground look, the colour
// picker, the map statistics).
#pragma once

// The door from Game Tools and the main menu: load a map for editing or
// publish a map folder. Returns when the player leaves it.
void errorcheckmap();
// Opens the chosen map file (a full path) in the editor after its checks;
// a refused map gets one box that says why. The checks' result.
int editchosenmap(const char *path);
// Publishes the folder of the chosen map file after its checks; what
// publishitem answered, 0 when a check refused it.
int publishchosenmap(const char *path);

// Areas of the viewed plane from a border picture the player chooses
// (Ctrl+B): 1 when they were computed.
int loadborderimage();

// The editor screen on the loaded map; returns on Exit.
void mapeditor();

// The sub-screens.
void advancedmapcommands(int lnr);
void battlegroundlook(int lnr);
// 1 with the chosen values written back on Ok, 0 on Cancel.
int colourpicker(const char *title, int *r, int *g, int *b, int *a);
void mapstats();

// The editor's state that its screens and tests read.
struct mapeditrec {
    int current = 1;      // province the box acts on, 0 none
    int areas = 0;        // 0 the Neighbors mode, 1 the Province Areas mode
    int tool = 101;       // drawing tool id
    int colourall = 0;
    int advterrain = 0;
    int hidden = 0;
    int autorefresh = 1;
    int armed = 0;
    int overlay = -1;     // -1 plain, -2 all coloured, n highlighted, -9 stale
    int marks[4] = {};    // throne sites, many sites, start positions, terrain
    int keptmarks[4] = {};
    int saved = 0;        // the last save's result: 1 all planes, -1 failed
    int viewed = 0;       // the plane viewed when the editor was left
};
extern mapeditrec mapedit;
// Where a checked folder is published: publishitem of the workshop; tests
// record the call instead.
extern int (*editpublish)(const char *folder, const char *title, const char *description, int visibility);
// The recording of a save's planes for tests: null writes through the map
// writer.
extern int (*editsaveplane)(const char *name, int p);
