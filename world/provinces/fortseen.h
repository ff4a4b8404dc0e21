// The fort a nation believes a province has: illusions may show a fort where
// there is none or hide the true one.
#pragma once

// Fort type the nation sees in the province; 0 for a negative province and
// for provinces veiled against the nation.
int fortlevelseen(int nat, int lnr);
// Fort type an illusion laid on the province shows (its stored type 1..49,
// else 2); 0 without an illusion.
int fortillusion(int lnr);
