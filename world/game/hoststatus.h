// The host status: the caption of the host step that a game server sends
// to every connection, so players see which phase their turn is in.
#pragma once

// Sets the status text (at most 499 characters); the server's loop sends a
// changed text to its connections.
void sethoststatus(const char *text);
// The text last set ("" when none).
const char *hoststatus();
// How many times the text was set (tests: the host step sets it at most
// once a second, and only when it changed).
int hoststatuscount();
// The game server's sender: called with every text set while a server
// runs (null: no server).
void sethoststatussender(void (*send)(const char *text));
