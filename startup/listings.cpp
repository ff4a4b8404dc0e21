// The listings read tables that are not in the program yet; until then each
// prints nothing, so the options already end the program the way they will.
#include "startup/listings.h"

void listnations() {}
void listevents() {}
void listspells() {}
void listbless() {}
void liststartarmy() {}
void comsumrits() {}
void startcheck() {}
void testsend() {}
void testrec() {}
