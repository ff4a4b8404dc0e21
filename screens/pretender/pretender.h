// The pretender god's design: the design screen, the bless screens and the
// "Blessing" box, the choice of a physical form, loading a stored design,
// and the road that takes a nation through them to a stored design.
#pragma once

#include <cstdint>

// The design screen for the nation: 1 accepted (the god's unit in *unitout),
// 0 cancelled or a negative nation. password holds the design's password as
// its salted hash (PWHASHLEN bytes, empty for none) and is never shown.
// mode is the god type (0 pretender, 1 team leader, 2 disciple); browse is
// handed to the stored-design browser.
int designpretender(int nation, int browse, char *password, const char *gamepath, int *unitout, int mode,
                    int cancel);
// The design points left as the screen shows them.
extern int designpointsleft;

// "Choose Bless Effect" for the god commander: the chosen row, or -1.
int chooseblessfx(int god);
// "View Bless Effects": the clicked row, or -1.
int viewblessfx();
// One bless row into the box being built: its path and dominion needs as
// icons, and its name (count times) as an item of id idbase + row.
void blessreqtext(int row, int count, float x, float brightness, int idbase);
// The "Blessing" box of what the nation's blessings give its sacred units;
// level -9 the pretender's state now, 5 or more the overview, where lines
// that need an incarnate god are dimmed for a god not yet awake.
void blessinfobox(int nation, int level);
// The line of the "Blessing" box for the effect key (with the kingdom key,
// 0 none) as it would be written: 0 when the box shows no line for it.
// Filled: the text, and *dim 1 when the line is dimmed.
enum class blessform { plain, plus, format };
int blessfxtext(int nation, int level, int key, int kkey, int sum, const char *label, blessform form, char *out,
                int size, int *dim);
int blessflagtext(int nation, int level, uint64_t maska, uint64_t maskb, const char *label, char *out, int size,
                  int *dim);

// "Select Physical Form": the chosen chassis, or -1 for Cancel.
int selectform(int nation, int cancel, int godtype);
// One chassis of the form list: its picture as a button (100000 + type)
// with its cost as the tip, and with icons on its paths and scales.
void formitem(int mnr, int nation, int godtype, int icons);
// "Load Pretender God": a stored design of the nation copied into the game
// as its order file; 1 copied, 0 none picked or the copy failed.
int loadpretender(int nation, int browse, const char *game, int godtype);

// One nation's god from the picker (nation -1) or the nation's description
// to a stored design: into the library ("newlords") or into the game's
// folder. 1 stored, 0 the player backed out.
int dg(int nation, int browse, int library, const char *gamepath, int godtype, int cancel);
// The gods of every human nation of a new game, team leaders before their
// disciples, each stored in the game's folder.
void designgods(int era);
