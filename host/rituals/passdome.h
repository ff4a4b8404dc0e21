// Domes that guard a province against remote rituals.
#pragma once

// 1 when the commander's remote spell passes the domes of *lnr, 0 when it is
// stopped, 2 when it was turned aside to the province now in *lnr.
int passdome(int cnr, int *lnr, int msgslot, int snr);
// Queues a spell-triggered event of the kind for the province when it passes
// the domes.
void queuespellevent(int cnr, int kind, int lnr);
