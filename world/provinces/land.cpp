#include "world/provinces/land.h"

std::array<landrec, MAXLAND> land;
std::array<landmaprec, MAXLAND> landmap;
int highestland = -1;
