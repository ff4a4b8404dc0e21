// --verify: a text report beside every order file of a game ("<nation>.chk")
// and one for the world file ("ftherlnd.chk"), so a host or a tool sees at a
// glance which orders are intact and which turn they answer.
#pragma once

// Writes the reports of the game; ends quietly when it has no world file.
void verifygame(const char *gname);
