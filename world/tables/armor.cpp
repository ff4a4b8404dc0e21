/*
 * Keeps the armour table and its end mark. Row access goes through armrow, which checks the
 * number, except in the scans and the reset. A record's attributes are packed from slot 0, and a
 * zero key or the last slot ends them.
 */
#include "world/tables/armor.h"

#include <cstring>

#include "runtime/log.h"
#include "runtime/strutil.h"
#include "runtime/exit.h"

armrec armor[armorcap];

namespace {

// Zero at load: only the first row and the end are written at start.
void markempty()
{
    putname(armor[0].name, "Nothing");
    armor[0].type = armtype_body;
    // Row 1 directly follows "Nothing", so the table counts as empty.
    setarmend(1);
}
// The initialiser runs markempty during program load.
const int armors_ready = (markempty(), 1);

}  // namespace

void resetarmors()
{
    std::memset(armor, 0, sizeof armor);
    markempty();
}

armrec &armrow(int anr)
{
    fatalif(anr < 0 || anr >= armorcap, "armrow: bad anr");
    return armor[anr];
}

bool isarmend(int anr)
{
    if (anr < 0 || anr >= armorcap) return false;
    // Both the defence value and the name must match, so an armour merely named "end" doesn't stop
    // the scan.
    return armor[anr].def == armend_def && std::strcmp(armor[anr].name, "end") == 0;
}

void setarmend(int anr)
{
    cleararmor(anr);
    putname(armor[anr].name, "end");
    armor[anr].def = armend_def;
}

int armendrow()
{
    for (int i = 1; i < armorcap; i++)
        if (isarmend(i)) return i;
    return armorcap;
}

void cleararmor(int anr)
{
    armrec &a = armrow(anr);
    std::memset(&a, 0, sizeof a);
    a.type = armtype_body;
}

void setarmname(int anr, std::string_view name)
{
    putname(armrow(anr).name, name);
}

// Reads the armour's type, so the type must be set first; a later change of type doesn't move the
// protection.
void setarmprot(int anr, int prot)
{
    armrec &a = armrow(anr);
    // Wiped first, or a body armour turned into a shield would keep its old arm and leg entries.
    for (armprot &p : a.prot) p = armprot{};
    int16_t v = static_cast<int16_t>(prot);
    if (a.type == armtype_shield) {
        a.prot[0] = {loc_shield, v};
    } else if (a.type == armtype_helmet) {
        a.prot[0] = {loc_head, v};
    } else {
        a.prot[0] = {loc_body, v};
        a.prot[1] = {loc_arm, v};
        a.prot[2] = {loc_leg, v};
    }
}

int setarmattr(int anr, ukey key, int value)
{
    armrec &a = armrow(anr);
    if (key == ukey::none) return 0;
    for (int i = 0; i < armattrcap; i++) {
        if (a.attrkey[i] == keynr(key)) {
            a.attrval[i] = value;
            return 1;
        }
        if (a.attrkey[i] != 0) continue;
        a.attrkey[i] = keynr(key);
        a.attrval[i] = value;
        // Ends the list anew in case an old key lies in the next slot. A full list has no zero,
        // which is why readers also stop at armattrcap.
        if (i + 1 < armattrcap) a.attrkey[i + 1] = 0;
        return 1;
    }
    mess("*** %s: too many armour attributes, %d dropped", a.name, keynr(key));
    return 0;
}

int armrawattr(int anr, ukey key, int def)
{
    const armrec &a = armrow(anr);
    for (int i = 0; i < armattrcap && a.attrkey[i] != 0; i++)
        if (a.attrkey[i] == keynr(key)) return a.attrval[i];
    return def;
}
