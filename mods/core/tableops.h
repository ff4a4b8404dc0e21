// The table operations the mod commands share: keyed attribute lists, the
// values a new row starts with, the first free row of each table, the
// description texts, and the lists kept inside nation, population-type and
// name-list rows. Every operation that changes a table is called after the
// table's restore copy was taken (modtouch), except the two description
// operations, which take it themselves.
#pragma once

#include <cstdint>

// ---- Attribute lists ----
// Monster attributes (48 pairs): with replace the pair of the key gets the
// value, and a value of 0 removes it; otherwise, and when absent, the first
// pair with key 0 or value 0 takes it (a value of 0 stores nothing). The
// pair index, or -1.
int setmonattr(int mnr, int64_t key, int64_t value, int replace);
int replacemonattr(int mnr, int64_t key, int64_t value);
// Clears the bit of the monster's flag word: 1 when it was set.
int removeres(int mnr, int bit);
// Clear one kind of leadership bits of the second flag word.
void clearleader(int mnr);
void clearmagicleader(int mnr);
void clearundeadleader(int mnr);
// Item attributes (24 pairs), as setmonattr.
void setitemattr(int inr, int64_t key, int64_t value, int replace);
void clearitemattr(int inr, int64_t key);
// Nation attributes (150 pairs): the pair index or -1; remnatattr removes
// every pair of the key (of every key for -1).
int setnatattr(int nat, int key, int64_t value, int replace);
void remnatattr(int nat, int key);

// ---- Description texts ----
extern int basedescrend;       // the built-in ":end" of the descriptions, -1 unknown
extern int basespelldescrend;
// Adds (or, for a key a mod already added, replaces) a key and its text
// behind the built-in descriptions.
void setdescr(const char *key, const char *text);
void setspelldescr(const char *key, const char *text);
// Frees what mods added and puts both tables back (with their copies).
void restoredescrs();

// ---- Free rows ----
int freeweaponnbr();   // from 800, the first row without a name
int freearmornbr();    // from 300
int freemonnbr();      // from 5000
int freeitemnbr();     // from 500, the first unused row (before the end row)
int freesitenbr();     // from 1500
int freenationnbr();   // from 120
int freemercnbr();     // the end row of the mercenary templates; 300 none

// ---- Row resets: the values a new row starts with ----
void clearweapon(int wnr, int clearname);
void cleararmor(int anr, int clearname);
void clearmonster(int mnr, int stats, int gear, int name);
void modclearitem(int inr);
void modclearspell(int snr);
void modclearsite(int snr);
void clearevent(int evt);

// Every row from the end row on becomes a free row, the end row the last.
// While modfreshstart holds, prepfreeevents makes only the first of them and
// the end row; the rows between stay zero until readyevents reaches them.
// prepfreemonsters does the same (monfreshfrom, readymonsters).
void prepfreeweapons();
void prepfreearmors();
void prepfreesites();
void prepfreemonsters();
void prepfreeitems();
void prepfreespells();
void prepfreeevents();
// The first event row below the end row that is still zero, waiting to be
// made free; -1 when every free row is made (always, but for the fresh read).
extern int evtfreshfrom;
// Makes the waiting free rows up to and including evt.
void readyevents(int evt);
// Makes the waiting free monster rows up to and including mnr.
void readymonsters(int mnr);

// ---- Rows and lists ----
void copymonster(int to, int from);
void remsa(int mnr);
void newsa(int mnr, int path, int level);
// Inserts the monster into the nation's recruitment section (0 units, -2
// commanders, -3 foreign units, -4 foreign commanders, -5 the further one),
// adding the section markers the list lacks first. 1 when inserted, 0 when
// there was nothing to insert (a bad nation or monster, no such section, a
// list without its ending -1),
// -1 when the list has no room for all of it: then nothing changes, as an
// insert would push the list's last entries, markers among them, out.
int addnatrec(int nat, int mnr, int section);
void addnatgod(int nat, int entry);
// Inserts before the marker (-2 units, -1 commanders): the index, or -1.
int addpoprec(int pop, int mnr, int marker);
// Name lists 0..399 (mods call them 100..499).
void addnametypename(int list, const char *name);
void clearnametype(int list);
void initmodnametypes();
// Forgets the names mods added (restoring the lists frees them).
void freemodnames();
