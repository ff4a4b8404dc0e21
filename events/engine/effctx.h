// What one application of an event keeps while its effects run: the
// nations involved, the commander it acts on, the units it creates, and the
// turn message its effect lines go to. Private to the effect engine.
#pragma once

#include <cstdint>

struct effctx {
    int lnr = 0, evt = 0;
    int owner = 0;        // the province owner
    int actor = 0;        // the acting nation
    int other = 0;        // a nation off the owner's team
    int targ = -1;        // the commander the event acts on
    int recv = 0;         // the nation new units go to
    bool temp = false;    // new units are summoned for a while
    int curcom = -1;      // the last commander this event created
    int ncreated = 0;     // commanders it created
    int assnation = 1;    // the assassin's nation
    int follow[9] = {};   // the assassin's followers (monster types)
    int nfollow = 0;
    int scene = 0;        // the assassination scene kind
    int msgnr = -1;       // the message effect lines go to, -1 none
    bool worldevent = false;
};

// Appends a line to the event's message (none when it writes no text).
void evline(effctx &x, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
// Applies one effect: c the stored value, v and w its two spreads.
void applyeffect(effctx &x, int key, int64_t c, int64_t v, int64_t w);
// The unit and commander effects; 1 when the key was one of them.
int applyuniteffect(effctx &x, int key, int64_t c, int64_t v, int64_t w);
// Nation values of the effects: -1 the other nation, -3 the fort holder,
// other negatives the acting nation, 0..499 that nation.
int evtnation(const effctx &x, int64_t value);
