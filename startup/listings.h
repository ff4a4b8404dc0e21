// Listings of the built-in data and the command-line checks and tests that
// end the program. Each writes to standard output and returns; the option
// that called it ends the program with exit code 0.
#pragma once

void listnations();
void listevents();
void listspells();
void listbless();       // prints nothing
void liststartarmy();   // prints nothing
void comsumrits();      // summoning rituals against the price of what they call
// The event check and the world consistency trap; the number of event rows
// checked, -1 when --nobugcheck skipped the event check.
int startcheck();
// Stops the program on an event that would fire far too often; answers the
// number of event rows looked at.
int eventcheck();
void testsend();        // socket send test
void testrec();         // socket receive test
