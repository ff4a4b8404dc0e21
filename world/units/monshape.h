// Shape chains of monster types: shape changers, seasonal and terrain forms
// and growing monsters all lead back to one base form.
#pragma once

#include <cstdint>
#include <vector>

int basemonster(int mnr);

// basemonster asked for many units at once, while the monster table stands
// still: each type's base form is found once and remembered for the rest of
// the walk. The answers live in one table per thread, stamped with the walk
// that found them, so a walk starts without clearing a row per type.
class basemonsters {
public:
    basemonsters();
    int of(int mnr);

private:
    uint32_t walk;  // the stamp of this walk's answers
};
int shapeforland(int mnr, int lnr);
int monfitsland(int mnr, int lnr);
int sameshapechain(int a, int b);
