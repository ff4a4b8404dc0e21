// Gathering carried gems into one commander: the others of his nation that
// stand with him hand theirs over, those carrying few first.
#pragma once

// Moves gems of the path (0..8; 8 blood slaves) from the commander's
// companions to him: every other commander of his nation in his province
// that is no hired mercenary gives, in rounds of growing load, what he can
// take. A commander carries at most 40 gems of all paths together, so he
// takes no more than the room left by all he carries. The number moved; 0
// for a negative commander or path, a path past 8, or a commander without
// a unit.
int gathergems(int cnr, int path);
