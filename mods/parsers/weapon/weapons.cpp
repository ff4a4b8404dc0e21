// The mod commands of the weapons: selecting and making a weapon, its name,
// combat values, hit effect, flags, missile sprites, sound and attributes.
#include <cstdio>
#include <cstring>

#include "runtime/cmdread.h"
#include "media/sound/samples.h"
#include "mods/core/modbackup.h"
#include "mods/core/modcmd.h"
#include "mods/core/modwalk.h"
#include "mods/core/tableops.h"
#include "mods/parsers/parsers.h"
#include "mods/parsers/parseutil.h"
#include "mods/parsers/weapon/weapcmds.h"
#include "world/tables/namefind.h"
#include "runtime/log.h"
#include "runtime/paths.h"
#include "runtime/strutil.h"
#include "world/tables/weapon.h"

namespace {

// Also handed to weaponkind as a callback, so that the shared select and new code can prepare the
// table before opening a row.
void touchweapons()
{
    if (modtouch(modtab::weapon)) prepfreeweapons();
}

// How the table opens its rows for the select and new commands.
const modrowkind weaponkind = {"weapon", weaponcap, 600, findweapon, touchweapons, freeweaponnbr, clearweapon};

// Weapon attributes: the pair of the key, else the first free place; a full
// list and weapon 0 take nothing.
void setweaponattr(int wnr, int key, int value)
{
    if (wnr <= 0 || wnr >= weaponcap) return;
    weapattrpair (&a)[weapattrcap] = weapon[wnr].attr;
    for (int i = 0; i < weapattrcap; i++) {
        // Stops at the pair with the same key or at the first free place, so repeating a command
        // changes the value and adds no second pair.
        if (a[i].key != 0 && a[i].key != key) continue;
        const bool wasfree = a[i].key == 0;
        a[i] = {key, value};
        // Taking the end place removes the end mark, so the next place is made the new end. With
        // one pair in place 0, a new key goes to place 1 and place 2 gets key 0.
        if (wasfree && i + 1 < weapattrcap) a[i + 1].key = 0;
        return;
    }
}

int64_t clampv(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : v > hi ? hi : v; }

void valuecmd(int wnr, const weapvalrow &v, const char *arg)
{
    weaprec &w = weapon[wnr];
    const int64_t n = clampv(modreqnum(arg, v.empty), v.min, v.max);
    // The narrowed copy serves the 16-bit fields; dmg takes the full n, and the log line prints it
    // as its low and high halves.
    const auto s16 = static_cast<int16_t>(n);
    switch (v.field) {
    case weapfield::dmg:
        w.dmg = n;
        dbg2("mod wdmg: %d %d\n", static_cast<int>(n & 0xffffffff), static_cast<int>(n >> 32));
        break;
    case weapfield::att: w.att = s16; break;
    case weapfield::def: w.def = s16; break;
    case weapfield::nratt: w.nratt = s16; break;
    case weapfield::len: w.len = s16; break;
    case weapfield::range:
        w.range = s16;
        // Any range but 0 makes the length 0 and gives ammunition if there is none: #range 30 on a
        // weapon with length 3 and ammo 0 leaves length 0 and ammo 12. #len and #ammo therefore
        // only hold if they come after #range.
        if (n != 0) {
            w.len = 0;
            if (w.ammo == 0) w.ammo = 12;
        }
        break;
    case weapfield::ammo: w.ammo = s16; break;
    case weapfield::aoe: w.aoe = s16; break;
    case weapfield::rcost: w.rcost = s16; break;
    case weapfield::explspr:
        w.explspr[0] = s16;
        w.explspr[1] = 9;
        break;
    case weapfield::sound: w.sound = s16; break;
    }
}

void samplecmd(const modsource &m, int wnr, const char *arg)
{
    char rel[restoflinecap];
    if (modquoted(arg, rel, sizeof rel) == 0) return;
    if (!isrelpath(rel)) modfatal("#sample '%s', not a relative path", rel);
    modtouch(modtab::sound);
    // Built-in data never calls addsample, so r stays -1 and the weapon's sound is left alone.
    int r = -1;
    if (!m.builtin) {
        char full[restoflinecap + 2700];
        std::snprintf(full, sizeof full, "%s/%s", m.dir, rel);
        r = addsample(full, -1, 0, -1);
    }
    if (r >= 0) {
        weapon[wnr].sound = static_cast<int16_t>(r);
        marksoundslot(r);
    }
    dbg("adding sample '%s' %d\n", rel, r);
}

// A command while a weapon is open: the characters to move on by.
int opencmd(const modsource &m, int wnr, const char *p)
{
    weaprec &w = weapon[wnr];
    char buf[restoflinecap];
    if (modcmd(p, "name")) {
        // The length is copied at once because later calls may change the shared modcmdlen.
        // Returning it plus the quoted part moves past the whole name, so a '#' inside it is not
        // taken for a command.
        const int len = modcmdlen;
        const int n = modquoted(p + len, buf, sizeof buf);
        // p stands just behind the '#', so p - 1 shows the command as it was written.
        if (n == 0) modfatal("#name, empty name (%s)", cutline(p - 1));
        putname(w.name, buf);
        dbg2("  #name weapon %d\n", wnr);
        return len + n;
    }
    if (modcmd(p, "sample")) {
        const int len = modcmdlen;
        samplecmd(m, wnr, p + len);
        // samplecmd returns nothing, so the quoted text is measured again to move past it.
        return len + modquoted(p + len, buf, sizeof buf);
    }
    if (modcmd(p, "clear")) {
        clearweapon(wnr, 0);
        return modcmdlen;
    }
    if (modcmd(p, "copyweapon")) {
        const int len = modcmdlen;
        const int from = modrowarg(weaponkind, p + len, false);
        dbg2("#copyweapon %d -> %d\n", from, wnr);
        if (from < 0) {
            getrestofline(p + len, buf);
            modfatal("bad #copyweapon command [%s]", buf);
        }
        // This overwrites the whole row, name and attributes included; commands given before
        // #copyweapon are lost.
        w = weapon[from];
        return len;
    }
    for (const char *word : {"secondaryeffect", "secondaryeffectalways"}) {
        if (!modcmd(p, word)) continue;
        const int len = modcmdlen;
        const int e = modrowarg(weaponkind, p + len, false);
        if (e < 0) {
            getrestofline(p + len, buf);
            modfatal("Bad #%s command [%s]", word, buf);
        }
        // "secondaryeffect" has 15 letters, so word[15] is its end mark, but 'a' in the longer
        // word. The sign keeps the two apart: #secondaryeffect 50 stores 50 and
        // #secondaryeffectalways 50 stores -50. A weapon that names itself keeps its old value.
        if (e != wnr) w.secondary = static_cast<int16_t>(word[15] ? -e : e);
        return len;
    }
    if (modcmd(p, "flyspr")) {
        const int len = modcmdlen;
        if (getrestofline(p + len, buf) == 0) modfatal("bad flyspr");
        int64_t a = 0, b = 0;
        modtwonums(p + len, &a, &b);
        w.flyspr[0] = static_cast<int16_t>(a);
        w.flyspr[1] = static_cast<int16_t>(b);
        return len;
    }
    // The three tables are tried in turn: values, flags, then effects. The first matching word
    // ends the search.
    for (const weapvalrow &v : weapvalcmds)
        if (modcmd(p, v.word)) {
            const int len = modcmdlen;
            valuecmd(wnr, v, p + len);
            return len;
        }
    for (const weapflagrow &f : weapflagcmds)
        if (modcmd(p, f.word)) {
            w.flags = (w.flags | f.set) & ~f.clear;
            if (f.key) setweaponattr(wnr, f.key, f.value);
            return modcmdlen;
        }
    for (const weapeffectrow &e : weapeffectcmds)
        if (modcmd(p, e.word)) {
            w.effect = static_cast<int16_t>(e.effect);
            return modcmdlen;
        }
    // A 0 tells the walker that no command here knows the word.
    return 0;
}

}  // namespace

void parsemodweapons(const modsource &m)
{
    if (m.len <= 0) return;
    int cur = -1;
    // Both lambdas hold cur by reference, so opencmd sees the row that is open at the time of the
    // call and not the starting -1.
    modwalk(
        m, "weapon", cur, 0, true, [&](const char *p) { return modopenrow(weaponkind, m, p, cur); },
        [&](const char *p) { return opencmd(m, cur, p); });
}
