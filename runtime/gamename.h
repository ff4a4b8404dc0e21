// Which names may become a game or map folder or file name. Every name from
// outside (command line, screens, network, lobby) passes here before any
// path is built from it.
#pragma once

// 1 when the name may not be used: empty; a character other than a-z, A-Z,
// 0-9 and '_' (a blank is let through when spaces is set, one single '.'
// when dots is set); "_", "__" or "newlords"; or beginning with "srvgame_"
// (the server's own scratch games).
int badgamename(const char *name, int spaces, int dots);

// 1 when the name may be a saved game's folder directly under the save
// folder: 1..99 characters of a-z, A-Z, 0-9, '-' and '_', and none of the
// folders the program keeps there for itself ("newlords", "rawsound", "doc",
// "debug", "maps", "mods", "log", in any case), nor "_", "__" or a name
// beginning with "srvgame_" (the server's scratch games). Only the name is
// judged; the disk is not looked at.
int isgamefolder(const char *name);

// Blanks and points of a lobby game's name become '_', in place, so the
// name can name the game's folder.
void sanitizename(char *name);
