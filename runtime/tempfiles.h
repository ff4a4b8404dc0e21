// The files the program leaves in its temporary folder, and their removal.
#pragma once

// Removes the temporary folder with every file in it (the game's known
// temporary files among them). Missing files are no error; nothing is
// reported.
void deletetempfiles();

// The random-map bunch whose kill file was written last (0 none): its
// children may still be stopping when the program ends, and the file goes
// with the other temporary files.
extern int prevbunch;
