// The text-mode status query of a game server.
#pragma once

// Asks the server at settings.ipadr and settings.port for its game's name,
// status, turn, time left and each nation's turn state and prints them to
// standard output. 1 when the server answered, 0 when it could not be
// asked (the reason on standard error).
int tcpc();
