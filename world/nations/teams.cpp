// Team leaders live inline in the header: every blessing and flag lookup
// asks for one.
#include "world/nations/teams.h"
