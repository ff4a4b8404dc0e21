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
void startcheck();      // the event check and the world consistency trap
void eventcheck();      // stops the program on an event that would fire far too often
void testsend();        // socket send test
void testrec();         // socket receive test
