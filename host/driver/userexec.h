// The admin's own commands around a host step (--preexec, --postexec).
#pragma once

// Runs the command line as typed through "/bin/sh -c" with the game's
// folder as the working folder, and waits for it. Only the admin's own
// command line ever comes here: no text of a game file, an order file or a
// peer. A command that cannot be started logs "Failed to execute user
// command" (and prints it on standard error) and answers -1; otherwise the
// command's exit status (logged), which does not stop the step.
int runusercommand(const char *gamedir, const char *cmd);

// Commands that could not be started since the program began: a window's
// hosting road compares it before and after a step to tell the player.
extern int userexecfailures;
