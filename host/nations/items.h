// Magic items in the host step: the copies in play and the yearning of
// artifacts never forged, the lasting effects of worn items, forging,
// pearls and carcasses, and empowerment.
#pragma once

void upditemsinplay0();
void upditemsinplay1();
void upditemsinplay(int late);
void itembenaffs();
void homi();
void host_pearls();
void h_train();

constexpr int ITEMNEVER = -99;     // never forged
constexpr int ITEMYEARNING = -98;  // never forged and yearning
constexpr int ITEMMOST = 125;      // copies are counted up to this

// 1 for an artifact (construction class 4).
int isartifact(int inr);
