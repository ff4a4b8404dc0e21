// Where the first selected commander's army could go from the current
// province: the map lights those provinces up and shows the cost of getting
// there. Worked out again only when the province or the first selected
// commander changed, or an action asked for it.
#pragma once

// Rebuilds the spread when it is out of date.
void rebuildpathspread();
// Rebuilds it for the province and the commander (-1 nobody), whatever was
// there before.
void makepathspread(int nation, int lnr, int cnr);
