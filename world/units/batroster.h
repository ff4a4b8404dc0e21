// The roster of a battle under way: every unit the battle's walks over the
// unit table can find doing something, in unit order, so that on a large
// world those walks visit the roster instead of the whole table.
//
// It is taken when the battle's first tick comes (everything in the
// battle's province, living units asleep or stunned, frightened or in a
// cloud, mount-group members and whatever stands off its usual square) and
// grows as units are made or come into the province (newunit, newcom and
// setulnr say so). A unit never leaves it before the battle ends. Units
// outside the roster are left alone by the battle, so a walk that asks
// something only such a unit could answer - a squad key one of them holds -
// goes over the whole table as before.
//
// A walk takes the roster only where it pays: when the table holds many
// more units than the roster (rosterwalks()).
#pragma once

#include <cstdint>

#include "world/units/squadlist.h"
#include "world/units/unit.h"

// Takes the roster of the battle in province lnr from the whole table.
void rosterstart(int lnr);
// The battle is over (or the world was reset): walks go over the table.
void rosterstop();
// A unit was made, or came into the battle's province, while the roster
// is kept.
void rosternote(int unr);

// 1 while walks of the battle may visit the roster instead of the table:
// a roster is kept and the table holds many more units than it.
extern int rosterpays;
inline bool rosterwalks() { return rosterpays != 0; }
// True when a unit outside the roster holds this squad key: a walk for the
// squad's members goes over the whole table.
bool squadoutside(int key);

// The roster's units in unit order.
const int32_t *rosterfirst();
const int32_t *rosterlast();
// The next roster unit above `after`, -1 none.
int rosternext(int after);
// The next roster unit above `after` whose number leaves `rest` divided
// by `step` (one of the battle tick's steps: 32, 188, 256, 375, 750), -1
// none. A unit added meanwhile is met in its turn, as in a walk.
int rosterstride(int step, int rest, int after);

// 1: walks take the roster even where it does not pay; -1: they never take
// it (for the tests that hold both roads equal); 0: where it pays.
extern int rosteralways;
// When above 0, every rostercheck-th tick call compares the roster with
// the table: a unit outside it that the battle could act on counts as a
// miss (for the tests).
extern int rostercheck;
extern int rostermisses;
// The comparison itself; it holds the squad index against the walk of the
// commanders too.
void rosterverify();

// A unit of the table took a squad key: while a roster is kept, the walks
// for that squad's members meet it (on the roster, its squad's list takes
// it; off the roster, its key is held outside), and while squad lists are
// held its key's list takes it. Whatever gives a unit a squad says so.
void rostersquad(int unr);

// 1 while a roster is kept.
extern int rosterkept;
// True while the walks for a squad's members may take the squad's own
// list: a roster is kept and the tests do not hold the plain road.
inline bool squadlisted() { return rosterkept && rosteralways >= 0; }
// The next unit above `after` that held the squad key while the roster was
// kept (it may hold another by now), -1 none.
int squadlistnext(int key, int after);

// The next unit after `after` (-1 to begin) of a walk over the table up
// to its top (as the top stands at each step), in unit order, -1 at the
// end, where only units holding the squad key matter: in battle, only the
// units that held the key since the roster was taken are met; outside a
// battle, while squad lists are held (world/units/squadlist.h), only the
// units on the key's list.
inline int squadwalknext(int key, int after)
{
    if (key >= 0 && squadlisted() && !squadoutside(key)) {
        const int u = squadlistnext(key, after);
        return u <= highestunit ? u : -1;
    }
    if (key >= 0 && squadlistsheld && !squadlistsplain) {
        const int u = heldsquadnext(key, after);
        return u <= highestunit ? u : -1;
    }
    const int u = after + 1;
    return u <= highestunit && u < MAXUNITS ? u : -1;
}

// The same where only units in the battle's province (or holding battle
// state) matter.
inline int battlewalknext(int after)
{
    if (!rosterwalks()) {
        const int u = after + 1;
        return u <= highestunit && u < MAXUNITS ? u : -1;
    }
    const int u = rosternext(after);
    return u <= highestunit ? u : -1;
}

// The province whose battle the roster is of, -1 none.
int rosterprovince();
// True when the unit is on the roster kept now.
bool rosterhas(int unr);
// Goes up each time a roster is taken: what was kept of one battle's
// roster is not taken for the next.
extern uint32_t rosterserial;

// The same where only units standing in province lnr matter.
inline int placewalknext(int lnr, int after)
{
    if (!rosterwalks() || lnr != rosterprovince()) {
        const int u = after + 1;
        return u <= highestunit && u < MAXUNITS ? u : -1;
    }
    const int u = rosternext(after);
    return u <= highestunit ? u : -1;
}

// f(u) for each unit of squadwalknext's walk.
template <class F>
void eachsquadunit(int key, F f)
{
    for (int u = squadwalknext(key, -1); u >= 0; u = squadwalknext(key, u)) f(u);
}
