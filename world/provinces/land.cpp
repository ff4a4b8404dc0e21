#include "world/provinces/land.h"

#include "world/tables/guards.h"

// A guard word follows each table: a write past its end changes it.
std::array<landrec, MAXLAND> land;
int32_t guardword3;
std::array<landmaprec, MAXLAND> landmap;
int32_t guardword4;
int highestland = -1;
