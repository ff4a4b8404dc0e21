// The monthly effects of what commanders carry and of unit abilities, and
// the effects units have on their province.
#pragma once

// One commander's items and own type's monthly effects.
void hmi_com(int cnr);
