// Remote attacks queued by rituals: the far-kill list the host step fights
// out province by province, and the sendings of monsters and horrors.
#pragma once

#include <cstdint>

// Entries of the far-kill list (the world's fkr): caster, value (above 0
// while the entry waits), target province.
enum fkrfield : int { fkr_caster = 0, fkr_value = 1, fkr_target = 2 };

// Appends an entry; its index, or -1 when all 500 are used (nothing added).
// view 1 or more lets the caster's nation watch the battle.
int addfarkill(int cnr, int value, int lnr, int view);
// Entries that target the province.
int countfarkill(int lnr);
// The view flag of an entry; 0 for one outside the list. The flag lives
// only for the host step that queued the entry.
int farkillview(int entry);
// A ritual's remote attack on the province, queued for the far-kill phase;
// the entry's index, or -1 when the list is full.
int queuefarkill(int cnr, int snr, int lnr, int view);
// Fights the queued remote attacks of the attacking nation on the province
// as one battle.
void farkill(int lnr, int attacker);

// Sendings of monsters and horrors waiting for the host step.
constexpr int MAXSENDINGS = 100;
struct sendingrec {
    int32_t cnr;   // the sender
    int32_t code;  // monster type or summon code
    int32_t lnr;   // target province
};
extern sendingrec sendings[MAXSENDINGS];
extern int highsending;  // highest entry in use, -1 none
// Queues a sending of the code against the province when the province is a
// real one, the code is not 0 and the domes let it through; the entry, or
// -1 when refused or the queue is full. The domes write their lines into
// the caster's message slot (-1 none).
int queuesending(int cnr, int code, int lnr, int msgslot = -1);
// Empties the sending queue.
void clearsendings();
