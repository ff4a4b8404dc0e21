// Random pretenders live with the other pretender design rules.
#pragma once
#include "newgame/pretender/randgod.h"
