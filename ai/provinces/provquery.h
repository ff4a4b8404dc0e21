// Province queries, walks and counts of the computer players: which
// provinces are hostile, threatening or friendly to a nation, random
// provinces for events and targets, walks toward the front, border counts
// and head counts of commanders and loose units. All are plain reads of the
// world but for their draws, which come from the game generator.
#pragma once

// 1 when the province is held against the nation (independents, special
// monsters, or a nation it is at war with); 1 also for a negative argument.
// The province of the nation's living commander; -1 when he is none of its
// or stands nowhere on the map (a special place included).
int comprov(int c, int nation);
int landhostile(int n, int p);
// 0..3: 3 the nation holds the fort, 2 its team does, 1 a nation it has a
// pact with, 0 else or for a negative argument.
int landrel(int n, int p);
// 1 when the province is not hostile itself but borders one held by nations
// the nation is at war with (1 at once for a negative nation).
int nearhostile(int n, int p);
// The province's neighbours across open borders held by the nation's team.
int teamnbrs(int n, int p);

// Random provinces, one draw over the candidates counted first.
int randland(int owner);              // -1 none
int randhostileland(int n);           // 0 none
int randfriendland(int n);            // 0 none
int randenemyland(int n);             // 0 none
int randplaneland(int owner, int plane, int nofort);  // -1 none

// Walks over neighbours an army with the movement flags can enter.
int teamwalk(int p, int steps, int flags);
int ownwalk(int p, int steps, int flags);
int frontwalk(int n, int p, int depth, int flags);
int sneakdest(int n, int p, int flags);
// The first step of the commander's move toward the target; 0 none.
int movetoward(int cnr, int target);

// Provinces of the owner that border one of other (-1 any playing nation).
int bordercount(int owner, int other, int samekind, int allborders);
// bordercount summed over the nation's team.
int teamborders(int n, int other, int samekind, int allborders);

// Commander and unit counts.
int countorders(int n, int order, int target);
int aicountcoms(int p, int order);
int countforeigncoms(int n, int p);
int countloose(int p);
int aifreeunits(int n, int p, int withundead);
int freeleadership(int n, int p);
int nthritualist(int n, int k);
int countlabitems(int n, int cls, int *tally);
int canrecmages(int p);
// Gems of the path that the nation saves for its planned ritual, 0 when
// the plan is of another path or there is none.
int ritualgems(int n, int path);
// Enemy teams at war with the nation that border its team.
int borderwars(int n);

// 1 when both provinces are sea or both land.
int samekind(int a, int b);
// 1 for a controller of 1 (human) or 2 (computer).
int playing(int n);
