#include "world/provinces/deadpools.h"

// The pools of the dead are not kept in the province record yet; until they
// are, a death in battle adds nothing that the raising of the dead could
// find (it finds none either).
void addbattledead(int) {}
