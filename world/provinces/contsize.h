// Connected areas of the map: how many provinces the sea (or land) a
// province belongs to holds.
#pragma once

#include <cstdint>

// Provinces in the connected area of the same kind (sea or land) as the
// province. Mode 1 stops only at impassable borders; mode 0 also at passes
// and rivers. With vp 0, provinces with victory points are neither counted
// nor crossed. Cached per mode and province (vp is not part of the key)
// until clearcontsize.
int contsize(int lnr, int mode, int vp);
// The fill behind contsize: count so far, bits the province must have and
// must not have, border flags that stop the fill, and the victory-point
// levels that stop it.
int ContSize2(int lnr, int count, uint64_t must, uint64_t mustnot, int borderbits, int vpmask);
// Forgets the cached sizes (after the map changes).
void clearcontsize();
