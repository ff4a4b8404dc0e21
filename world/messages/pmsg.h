// The outgoing player-to-player messages of a nation: 32 slots a month,
// carried in its order file and delivered by the host step.
#pragma once

// Kinds of a player message (the slot's giftkind byte).
enum pmsgkind : int {
    pm_letter = 0,
    pm_gold = 1,
    pm_item = 2,
    pm_war = 3,       // declaration of war
    pm_propose = 4,   // proposal of a non-aggression pact
    pm_accept = 5,
    pm_decline = 6,
    pm_gems = 10,     // 10..17: gems of paths 0..7
    pm_slaves = 18,
};

// The lowest free slot of the nation's 32 with its recipient set, kind 0,
// empty text and amount 0; -1 when all are in use or the nation is negative.
int newpmsg(int nation, int to);
// Appends printf-formatted text to the slot (3499 characters at most).
// A negative nation or slot does nothing; a slot past 31 stops the program.
void t2pmsg(int nation, int slot, const char *fmt, ...) __attribute__((format(printf, 3, 4)));
// Slots of the nation in use; 0 for a negative nation.
int npmsg(int nation);
// Slots of the nation with the recipient and kind; -1 matches any.
int countpmsg(int nation, int to, int kind);
// Takes back the slot's message: gold, an item (into the first free place
// of the laboratory; a full laboratory does not get it back), gems or blood
// slaves return to the nation's stock, then the slot is free. A free slot
// or a negative argument does nothing.
void retractpmsg(int nation, int slot);
