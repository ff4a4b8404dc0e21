#include "magic/spells/passdome.h"

// Home of least behaviour until the remote-attack rituals land: every spell
// passes.
int passdome(int, int *, int, int) { return 1; }
