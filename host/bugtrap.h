// The host's whole-world consistency trap.
#pragma once

// Checks the world tables with a tag code; stops the program through
// bugcheck when something is inconsistent.
void bugtrap0(int code);
