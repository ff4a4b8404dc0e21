// The return of the dead who wait off the map: immortals reforming at home,
// the killed returning in their death-return shape, the real bodies of
// simulacra awakening, and beings coming back from their home plane.
#pragma once

constexpr int PLACE_IMMORTALDEAD = -6;   // dead immortals waiting to reform
constexpr int PLACE_RETURNING = -18;     // killed units waiting to return
constexpr int PLACE_DEATHRETURN = -21;   // returning in their death-return shape
constexpr int PLACE_NORETURN = -22;      // units that cannot return (kept)
constexpr int PLACE_HOMEPLANE = -23;     // banished to their home plane

constexpr int PLACE_MAGEHOME = -15;      // mages sent back to their capital
constexpr int PLACE_REINCARNATING = -17; // holy units waiting to reincarnate

// Schedules the return of the fallen: immortals killed in the battle in
// province lnr (-1 outside a battle) and units waiting to be reborn get
// their turn of return; mages sent home stand in their capital again; holy
// units reincarnate in new bodies or are gone.
void repositionimmortals(int lnr);
// Returns every waiting unit whose turn has come, or tells its owner why it
// cannot.
void repositionimmortals_final();
// The phase "Reform Immortals".
void reformimmortals();
