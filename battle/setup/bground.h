// The battleground of one battle: its size from the place and the armies,
// the siege flags, the deployment columns, the weather, and where the field
// lies in the battle world.
#pragma once

// Prepares the battlefield for the battle in batland. castlemode 1 and 5
// fight at the province's fort; spec is the special place (-1 ordinary, a
// province, or -11 The Void, -12 Inferno, -13 Kokytos, -14 The Arena).
void initbg(int castlemode, int spec);
// The weather of the battle in batland.
void rndw();
// Places the field inside the battle world (the height field's w x h cells)
// and clears the square-flag grid over it.
void placebattlefield();
