// Recruiting in a province and buying its defence.
#pragma once

// The recruitment screen of the province for the nation. A negative
// province or nation ends the program ("buildarmy: bad lnr").
void buildarmy(int lnr, int nation);
// The province defence screen.
void buydef(int nation, int lnr);
