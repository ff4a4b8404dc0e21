// The text-mode status query of a game server (--tcpquery): what a host
// admin runs from a terminal to see where a served game stands.
#pragma once

// Asks the server at --ipadr and --port for its game's state and prints it
// on standard output. 1 for an active game; 0 for a game being set up, a
// server that could not be reached or answered wrongly (the reason printed).
int tcpc();
