// The fort a nation believes a province has: illusions may show a fort where
// there is none or hide the true one.
#pragma once

// Fort type the nation sees in the province; 0 for a negative province.
int fortlevelseen(int nat, int lnr);
