// The file fields of the game-server messages, shared by the server, the
// client and the lobby client: a turn file travels as '+', its length and
// its bytes; an order file or a pretender design as ',', its length and its
// bytes.
#pragma once

#include <vector>

// Appends the order-file field of the nation's order file "save/game/stem.2h"
// (number < 0), or of its stored design "save/game/stem_number.2h". A missing
// or unreadable file ends the program: callers name only files they listed.
void tcp_put2hfile(const char *gname, int nation, int number);
// Reads an order-file field from the current packet and stores it as the
// nation's order file: 1 stored, 0 an empty field (nothing stored). A field
// that does not start with ',' or claims more bytes than the packet holds
// ends the program (a client reading its server).
int tcp_get2hfile(const char *gname, int nation);
// Appends the turn-file field of the nation's turn file (length 0 when the
// server has none).
void tcp_putturn(const char *gname, int nation);

// The server's reading of an order-file field: the bytes into out. 1 a field
// with bytes, 0 an empty field, -1 not a field ("expected 2h file, got crap"
// or a length the packet does not hold); never ends the program.
int readorderfield(std::vector<unsigned char> &out);

// The map image information of one picture: its entry, then the byte 1 and
// an entry for every terrain variant lying beside it. 1 when the picture
// exists; else its entry is the empty name with size and checksum 0.
int putalltgamapinfo(const char *path);
// Size and checksum of a file: 1 when it exists and could be read whole.
int filesizecrc(const char *path, int *size, int *crc);
