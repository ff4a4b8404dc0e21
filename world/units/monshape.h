// Shape chains of monster types: shape changers, seasonal and terrain forms
// and growing monsters all lead back to one base form.
#pragma once

#include <cstdint>
#include <vector>

int basemonster(int mnr);

// basemonster asked for many units at once, while the monster table stands
// still: each type's base form is found once and remembered for the rest of
// the walk.
class basemonsters {
public:
    int of(int mnr);

private:
    std::vector<int32_t> seen;  // base form by type, INT32_MIN not yet found
};
int shapeforland(int mnr, int lnr);
int monfitsland(int mnr, int lnr);
int sameshapechain(int a, int b);
