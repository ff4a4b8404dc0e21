// The mercenary band record as the order rules read it: who holds a band's
// contract and for how many months. The recruit-mercenaries phase of the
// host step owns the bands; until it lands these answer from the record
// alone.
#pragma once

// 1 when the band's boss is alive; a band whose boss is gone is freed
// (boss -1) and gives 0. lnr (-1 any) is where the band would go.
int mercok(int band, int lnr);
// The nation that holds the band's contract, -1 none.
int mercemployer(int band);
// Months left of the band's contract.
int mercmonthsleft(int band);
