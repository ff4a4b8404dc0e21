// Death messages of the host step: a rule that may kill a commander first
// remembers him, then harms him, then tells his nation if he died.
#pragma once

// Remembers the unit (its commander, type, nation and province) for the
// next deathmsg; a negative or dead unit leaves nothing remembered.
void setdeathref(int unr);
// When the remembered commander has died: a message to his nation about
// the province, "<name> the <type> died from <cause>." and where he was.
// The message, or -1 when none was made.
int deathmsg(const char *cause);
