// The last step of a computer nation's turn: nations that favour Astral or
// Death magic trade their other gems into those paths.
#include "ai/phases.h"
#include "ai/turn/aistate.h"
#include "runtime/rng.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"

namespace {

constexpr nkey nk_aiastralnation = static_cast<nkey>(204);
constexpr nkey nk_aideathnation = static_cast<nkey>(205);
constexpr int ASTRAL = 4;
constexpr int DEATH = 5;
constexpr int STORECAP = 150;  // no more trading once the store holds this

}  // namespace

void ai_gemexchange(int nation)
{
    int32_t *gems = kingdom[nation].gems;
    if (nationdefattr(nation, nk_aiastralnation) > 0 && rndn(100) < 10) {
        // Water gems and blood slaves are never traded.
        for (int p : {0, 1, 3, 5, 6, 7}) {
            if (gems[p] <= 50 || gems[ASTRAL] >= STORECAP) continue;
            const int cut = gems[p] - 50;
            gems[p] = 50;
            gems[ASTRAL] += cut / 2;
        }
    }
    if (nationdefattr(nation, nk_aideathnation) > 0 && rndn(100) < 10) {
        for (int p = 0; p <= 7; p++) {
            if (p == DEATH || gems[p] <= 25 || gems[DEATH] >= STORECAP) continue;
            const int cut = gems[p] - 25;
            gems[p] = 25;
            gems[DEATH] += p == ASTRAL ? cut / 2 : cut / 4;
        }
    }
}
