// The province-name commands of the game's own data. Mods never reach
// them: the names a map's unnamed provinces take are part of the game.
//
//   #provnames k        opens terrain list k (0..9) and empties it
//   #provname "name"    appends a name (at most 35 characters) to it
//   #end                closes the list
#include <cstdint>
#include <cstring>

#include "runtime/cmdread.h"
#include "mods/core/modcmd.h"
#include "mods/core/modtext.h"
#include "mods/parsers/parsers.h"
#include "mods/parsers/parseutil.h"
#include "world/provinces/landnamedata.h"

namespace {

void addname(int list, const char *arg)
{
    char line[restoflinecap];
    getrestofline(arg, line);
    char name[LANDNAMEDATALEN + 1] = {};
    char buf[restoflinecap];
    if (modquoted(line, buf, sizeof buf) == 0) modfatal("Bad #provname command, no name [%s]", line);
    if (std::strlen(buf) > LANDNAMEDATALEN - 1)
        modfatal("Bad #provname command, a province name holds at most %d characters [%s]", LANDNAMEDATALEN - 1,
                 buf);
    std::strncpy(name, buf, LANDNAMEDATALEN);
    if (std::strcmp(name, "end") == 0) modfatal("Bad #provname command, \"end\" closes a list");
    if (!addlandnamedata(list, name)) modfatal("Too many province names in list %d (%d)", list, LANDNAMEDATACAP);
}

}  // namespace

void parsebuiltinprovnames(const modsource &m)
{
    if (!m.builtin || m.len <= 0) return;
    int cur = -1;
    modhashwalk hashes(m);
    for (int i = hashes.next(0); i < m.len; i = hashes.next(i + 1)) {
        const char *p = m.text + i + 1;
        if (modcmd(p, "provnames")) {
            if (cur >= 0) modfatal("You must end province-name list %d before the next one", cur);
            char line[restoflinecap];
            getrestofline(p + modcmdlen, line);
            const int64_t k = modoptnum(p + modcmdlen, -1);
            if (k < 0 || k >= LANDNAMEDATALISTS) modfatal("Bad #provnames command [%s]", line);
            cur = static_cast<int>(k);
            clearlandnamedata(cur);
            i += modcmdlen;
        } else if (modcmd(p, "provname")) {
            if (cur < 0) modfatal("#provname outside a #provnames list");
            addname(cur, p + modcmdlen);
            // A name may hold '#': skip the whole line.
            while (i + 1 < m.len && m.text[i + 1] != '\n') i++;
        } else if (cur >= 0 && modcmd(p, "end")) {
            cur = -1;
            i += modcmdlen;
        }
    }
    if (cur >= 0) modfatal("Province-name list %d is not ended", cur);
}
