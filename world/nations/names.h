// Names of units, commanders, nations and provinces, and the personal names
// given to new commanders.
//
// Every display name comes from a small ring of static buffers owned by the
// function: a result stays valid until the same function has been called as
// many times again as its ring holds. Callers never free or keep them.
#pragma once

#include <cstdint>

// Name lists: 400 lists of up to 1500 names, each ended by "end". Lists
// 0..66 are compiled in; mods address list n as n + 100.
constexpr int NAMETYPES = 400;
constexpr int NAMESPERTYPE = 1500;
constexpr int NAMEDRAWCAP = 900;  // names past this many are never drawn
extern const char *nametype[NAMETYPES][NAMESPERTYPE];
// Fills the compiled-in lists (and empties the others).
void setnametypes();

// The fixed personal name of each monster type, "" none.
constexpr int FIXEDNAMELEN = 36;
extern char fixedname[20000][FIXEDNAMELEN];
// Fills the fixed personal names of monster types (unique beings always bear
// the same name). Called once at the first world reset and again whenever
// mods restore the compiled-in tables.
void setfixednames();
// The game data loader keeps the fixed names it read (over the compiled-in
// ones) as those every later setfixednames gives back.
void keepfixednames();
// The first type 1..lastmonster whose fixed name equals the text, any case;
// -1 none.
int fixednametype(const char *text);

// The list the last randomname drew from.
extern int lastnametype;
// Writes a personal name for a new being of the type into out (36 chars).
// mode 1 names commanders, 2 random pretenders (fixed names kept only now
// and then), 0 an inner lookup.
void randomname(int mnr, char *out, int mode);

const char *unitname(int unr);
const char *unitdesc(int unr);
const char *unittypename(int unr);
const char *comnameas(int cnr, int mnr);
const char *comname(int cnr);
const char *comname_raw(int cnr);
const char *nationname(int nat, int withepithet);
const char *nationtitle(int nat, int ruler, int mode);
const char *nationtitlecom(int nat, int ruler, int mode, int cnr);
const char *monnamecount(int mnr, int count);
