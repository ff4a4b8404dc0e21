// The turn-message store and the player-to-player messages.
#pragma once

#include <array>
#include <cstdint>

constexpr int MAXMSG = 10000;
constexpr int MSGTEXTLEN = 3500;   // room for 3499 characters and the end
constexpr int PMSGSLOTS = 32;      // outgoing player messages per nation
constexpr int MSGNATIONS = 500;
constexpr uint8_t MSGFREE = 255;   // msgtype of a free slot
constexpr int MSGDIPLO = 20;       // types from here on are diplomatic

struct msgrec {
    int32_t ref[4];      // province, commander, battle seed ... by type
    int32_t val[4];      // scout reports: units seen, common types and counts
    int16_t player;      // recipient: a nation, -2 everyone, 1000 + t a team
    int16_t val16;
    uint8_t msgtype;     // MSGFREE marks a free slot
    char text[MSGTEXTLEN];
};
static_assert(sizeof(msgrec) == 3540, "turn message must stay 3540 bytes");

struct pmsgrec {
    int16_t to;          // recipient, -1 marks an empty slot
    uint8_t giftkind;
    int32_t giftval;
    char text[MSGTEXTLEN];
};

extern std::array<msgrec, MAXMSG> msg;
extern pmsgrec pmsg[MSGNATIONS][PMSGSLOTS];
extern int highmsg;        // highest message slot in use, -1 none
extern int turnmsgcount;   // messages the turn screen has counted

// Removes the ordinary turn messages (types below 20) and/or the diplomatic
// ones, then lowers highmsg past the free slots at its end. Removing both
// leaves every slot free and zero, as a reset does.
void remmsg(int ordinary, int diplomatic);
// Marks every player-message slot of every nation free.
void clearpmsgs();
// Both of the above for the first reset of a run, which finds the two
// tables as the program image holds them (all zero): the freed slots are
// laid out rather than written.
void freshmsgs();
