#include "screens/graphknow.h"

// The history graphs are shared with the score screens; until those keep
// per-set knowledge, learning a set changes nothing the host step reads.
void setteamgraphknow(int, int, int) {}
