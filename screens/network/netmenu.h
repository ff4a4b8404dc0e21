// The Network menu of the main menu and the command line's road into a
// game server as a client.
#pragma once

// The Network menu: remembered connections, the lobby, starting a server
// and connecting to one. Returns when the player leaves it.
void networkmenu();
// The road of --tcpclient / -C: the address and port, then the client.
void connectmenu();
// The text of a remembered connection's button.
void prevcontext(int index, char *buf, int n);
// The menu's codes.
constexpr int NM_PREV = 100, NM_LOBBY = 1, NM_SERVER = 2, NM_CONNECT = 3, NM_HELP = 4, NM_DELETE = 5,
              NM_CANCEL = 999;
// Carries out a code of the menu: 1 when the menu is to return.
int networkchoice(int code);
