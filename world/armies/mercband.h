// The mercenary band record as the order rules read it: who holds a band's
// contract and for how many months. The recruit-mercenaries phase of the
// host step owns the bands (host/mercs/).
#pragma once

// 1 when the band's boss is alive and, for a province (-1 any), the band
// can go there: at sea the boss lives under water and the army is carried
// over water, on land the boss lives on land and the army is carried over
// land. A band whose boss is gone is freed (boss -1) and gives 0.
int mercok(int band, int lnr);
// The nation that holds the band's contract, -1 none.
int mercemployer(int band);
// Months left of the band's contract.
int mercmonthsleft(int band);
