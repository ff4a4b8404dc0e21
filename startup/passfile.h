// Passwords given as a file name on the command line, so that the password
// itself never shows in the process list.
#pragma once

// Reads the first line of the file (line end dropped) into out. Stops the
// program, naming the option, when the file cannot be read, holds no
// password, or holds one longer than out can keep: a cut or empty password
// would lock the game with a password nobody typed.
void readpassfile(const char *option, const char *path, char *out, int size);
