// The caption the host step shows while it works (a battle being resolved,
// a phase running); the window runs one frame with it.
#pragma once

void showprogress(const char *caption);
