// The sound commands: point a sound row at a sample file of the mod and set
// how it plays.
#include <cstdio>
#include <cstring>

#include "runtime/cmdread.h"
#include "media/sound/samples.h"
#include "mods/core/modbackup.h"
#include "mods/core/modcmd.h"
#include "mods/parsers/parsers.h"
#include "runtime/log.h"
#include "runtime/paths.h"

void parsemodsounds(const modsource &m)
{
    int slot = -1;
    modhashwalk hashes(m);
    for (int i = hashes.next(0); i < m.len; i = hashes.next(i + 1)) {
        const char *p = m.text + i + 1;
        if (slot < 0) {
            if (!modcmd(p, "selectsound")) continue;
            char line[restoflinecap];
            getrestofline(p + modcmdlen, line);
            const int s = modnum(p + modcmdlen);
            if (s >= 249) modfatal("bad selectsound [%s]", line);
            i += modcmdlen;
            // A name or a negative number selects nothing: the commands up to
            // the next selectsound are ignored.
            if (std::strchr(line, '"') || s < 0) continue;
            slot = s;
            modtouch(modtab::sound);
            marksoundslot(slot);
            continue;
        }
        if (isnewselect(p)) modfatal("Must end modding the sound before using a #new... or #select... command (%s)", cutline(p));
        if (modcmd(p, "end")) {
            slot = -1;
            i += modcmdlen;
        } else if (modcmd(p, "sample")) {
            char rel[SOUNDNAMELEN];
            const int n = modquoted(p + modcmdlen, rel, sizeof rel);
            i += modcmdlen + n;
            if (n == 0) continue;
            if (!isrelpath(rel)) modfatal("#sample '%s', not a relative path", rel);
            if (m.builtin) continue;  // the built-in rows are typed in
            char path[SOUNDNAMELEN + sizeof m.dir];
            std::snprintf(path, sizeof path, "%s/%s", m.dir, rel);
            changesample(slot, path, -1, -1);
            dbg2("adding sample '%s' %d\n", path, slot);
        } else if (modcmd(p, "smpmode")) {
            sound[slot].smpmode = static_cast<int16_t>(modnum(p + modcmdlen));
            dbg2("sample %d mode %d\n", slot, sound[slot].smpmode);
            i += modcmdlen;
        } else if (modcmd(p, "loop")) {
            const int v = modnum(p + modcmdlen);
            // A chained sample past the table would stop the mixer later.
            if (v <= highestsample()) sound[slot].loop = static_cast<int16_t>(v);
            dbg2("sample %d loop %d\n", slot, v);
            i += modcmdlen;
        }
    }
    if (slot >= 0) modfatal("no #end for modded sound");
}
