/*
 * Gives the lobby server's entry an empty body, so a call changes nothing.
 */
#include "net/lobby.h"

void lobbyserver() {}
