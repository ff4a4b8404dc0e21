// The window's libraries (the window and input library, its font library,
// OpenGL and its utilities) are opened on the first call of any of their
// functions, so that a run without a window never maps them.
#pragma once

// Opens them and fills every function the program calls; at once when they
// are open. A library that cannot be opened, or lacks a function, ends the
// program with a message naming it.
void openwindowlibs();
// 1 once they are open.
int windowlibsopen();
