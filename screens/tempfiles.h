// The files the program leaves in its temporary folder, and their removal.
#pragma once

// Removes the known temporary files and then the temporary folder itself.
// Missing files are no error; nothing is reported.
void deletetempfiles();
