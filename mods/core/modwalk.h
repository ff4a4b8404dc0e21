// The walk every entity parser makes through a mod's text: commands outside
// an open row may only open one (or act on the whole table), an open row
// takes every command up to its #end, and a command that would open another
// row before that #end stops the mod.
#pragma once

#include "mods/core/modcmd.h"
#include "mods/core/modtext.h"

// Stops the mod because a #new... or #select... came while a row of kind
// (the word the message names: "weapon", "site" ...) was still open; the
// offending line is quoted from line on.
[[noreturn]] void modendfirst(const char *kind, const char *line);

// Walks the text of m one '#' at a time, with cur the open row (closed while
// below first; the walk's #end sets -1). While closed, open(p) gets the text
// after the '#' and answers the row it opened, or cur as it was; the walk
// then moves on by modcmdlen, which is 0 when open is called: open leaves
// it at the length of the word it took. While a row is open, cmd(p)
// answers the characters to move on by. quotehash: the stop message quotes
// the offending line with its '#'.
template <class Open, class Cmd>
void modwalk(const modsource &m, const char *kind, int &cur, int first, bool quotehash, Open open, Cmd cmd)
{
    modhashwalk hashes(m);
    for (int i = hashes.next(0); i < m.len; i = hashes.next(i + 1)) {
        const char *p = m.text + i + 1;
        if (cur < first) {
            modcmdlen = 0;
            cur = open(p);
            i += modcmdlen;
            continue;
        }
        if (modcmd(p, "end")) {
            cur = -1;
            i += modcmdlen;
            continue;
        }
        if (isnewselect(p)) modendfirst(kind, quotehash ? p - 1 : p);
        i += cmd(p);
    }
}
