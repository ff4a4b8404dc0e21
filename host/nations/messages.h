// The messages phase: diplomatic memories age and the player-to-player
// messages of every nation are delivered.
#pragma once

// The diplomatic memories of every nation in play (its herald bytes and its
// second memory, months since, at most 100) grow a month older.
void host_msgages();
void host_messages();
// Delivers one outgoing message of the sender to the recipient: the letter,
// the gift, or the diplomatic note with its change of war level.
void deliverpmsg(int sender, int slot, int recipient);
