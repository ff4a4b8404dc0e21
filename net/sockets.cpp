#include "net/sockets.h"

// The socket layer arrives with network play; until then it refuses, so
// every caller takes its failure road.
int socket_init(int, int) { return 0; }

int socket_connect(const char *, int) { return 0; }
