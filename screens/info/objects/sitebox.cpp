/*
 * Builds and runs the modal box of one magic site. The builder walks the site's attribute pairs in
 * record order up to a zero key and turns known keys into text lines, sprites and tooltips; the
 * loop in featbox shows the result until Exit and opens a monster's box when a recruitment line is
 * clicked. The province argument settles who holds the site, and with it which recruitment lines
 * appear. Line ids carry the monster number, so a click can be decoded with nothing remembered
 * between two builds.
 */
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/controls/sprites.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "gui/layout/slots.h"
#include "orders/orderquery.h"
#include "runtime/english.h"
#include "runtime/exit.h"
#include "screens/dialogs/headings.h"
#include "screens/info/objects/objectboxes.h"
#include "screens/info/ustatbox.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/nations/nation.h"
#include "world/provinces/land.h"
#include "world/provinces/sites.h"
#include "world/tables/monster.h"
#include "world/units/unitattr.h"

namespace {

constexpr int alignleft = 8;
constexpr int aligncentre = 9;
constexpr int SITEEXIT = 999;
// Bases for the ids of recruitment lines: base plus monster number. Monster 25 is 100025 as a unit
// and 200025 as a commander, and featbox subtracts the base again. The two ranges stay apart as
// long as monstercap is not above 100000.
constexpr int SITEUNIT = 100000;
constexpr int SITECOM = 200000;

// The colour of a recruitment line that is out of the ordinary.
constexpr float hl_r = 0.55f, hl_g = 0.85f, hl_b = 1.0f;

// Declared apart from its body to carry the format attribute, which lets the compiler check the
// arguments of each call against its format.
void line(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void line(const char *fmt, ...)
{
    // Longer texts are cut at 399 characters. fixtext works on the finished sentence, after
    // articles and names have been put in.
    char buf[400];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    fixtext(buf, sizeof buf, 0);
    boxtextstr(0, buf);
}

void tip(const char *text) { boxtooltipstr(text); }

// strchr also finds the terminating zero, so an empty word would count as a vowel without the
// second test; it gets "A". The first letter alone decides: "earth mage" takes "An", "fire mage"
// takes "A".
const char *article(const char *word) { return std::strchr("AEIOUaeiou", word[0]) && word[0] ? "An" : "A"; }
const char *articlelow(const char *word) { return std::strchr("AEIOUaeiou", word[0]) && word[0] ? "an" : "a"; }

const char *magekind(int path)
{
    static constexpr const char *kinds[] = {"fire mage",   "air mage",     "water mage",  "earth mage",
                                            "astral mage", "death mage",   "nature mage", "glamour mage",
                                            "blood mage",  "priest"};
    // A path outside 0 to 9, such as the -1 of a site of no path, reads plain "mage".
    return path >= 0 && path < 10 ? kinds[path] : "mage";
}

const char *monname(int64_t v) { return v > 0 && v < monstercap ? monster[v].name : "???"; }

// Indexed by attribute value 0 to 5; the key decides which of the two tables is read, so both must
// keep the same order.
constexpr const char *scalepos[6] = {"Order", "Productivity", "Heat", "Growth", "Luck", "Magic"};
constexpr const char *scaleneg[6] = {"Turmoil", "Sloth", "Cold", "Death", "Misfortune", "Drain"};

// Writes one line with text, tooltip and monster picture. The key tells commander from unit and
// the unit's attribute 381 tells whether recruitment is conditional; a negative value there gives
// the "May enable" wording.
void recruitline(int key, int64_t value, int holder)
{
    const bool com = key == 12 || key == 30 || key == 375;
    const int id = (com ? SITECOM : SITEUNIT) + static_cast<int>(value);
    const char *name = monname(value);
    const bool valid = value > 0 && value < monstercap;
    const int limit = valid ? monattr(static_cast<int>(value), static_cast<ukey>(381)) : 0;
    // Newlines are held back so that the sprite lands beside the text, and must be turned on again
    // before returning.
    setnewlinemode(0);
    // The order of the tests matters. Holder 6 is asked first and also catches key 374; for other
    // holders a key 374 unit with a negative limit skips the second test and is shown as a
    // national recruit.
    if (!com && limit < 0 && holder == 6) {
        boxtextaligned(id, hl_r, hl_g, hl_b, 1, "May enable recruitment of %s", name);
        tip("This unit can only be recruited while the nation's own global enchantment is in force.");
    } else if (!com && limit < 0 && key != 374) {
        boxtext(id, "May enable recruitment of %s", name);
        tip("Special circumstances are required to recruit this unit.");
    } else if (key == 374 || key == 375) {
        boxtextaligned(id, hl_r, hl_g, hl_b, 1, "Enables recruitment of %s", name);
        tip(com ? "Other nations will not be able to recruit this commander"
                : "Other nations will not be able to recruit this unit");
    } else {
        boxtext(id, "Enables recruitment of %s", name);
    }
    // The sprite shares the id of the text, so a click on either opens the same monster.
    if (valid) boxsprite(id, 33, monster[value].spr, 0);
    setnewlinemode(1);
}

}  // namespace

// Ends the program on a negative site number, where featbox just returns. It lays out and shows
// the box but reads no input.
void featboxbuild(int snr, int lnr)
{
    fatalif(snr < 0 || snr > 3999, "featbox: bad fnr");
    const siterec &s = site[snr];
    // -1 is a site of no path; below that the row is broken.
    fatalif(s.path < -1, "bad site path");
    clearbox();
    setboxwidthwrap(350);
    boxtitle("%s", s.name);
    boxcontrol(aligncentre);
    boxspritescaled(0, 36, sitesprite(snr), 0, 3.5f);
    boxcontrol(alignleft);
    // These gate the later lines: home admits keys 29 and 30, national admits 374 and 375, claimed
    // picks the throne wording. With lnr -1 they stay false, so those four keys print nothing.
    bool home = false, national = false, claimed = false;
    int holder = -1;
    // holder stays -1 here, so the special wording for holder 6 cannot appear in this mode.
    if (lnr == -2) {
        home = national = true;
    } else if (lnr >= 0 && lnr < MAXLAND) {
        holder = land[lnr].fortowner;
        claimed = land[lnr].claimed > 0;
        bool throne = false;
        // The claim line stands above the effects, so the list has to be searched for key 276
        // before the main loop prints anything.
        for (const auto &a : s.attr) {
            if (a[0] == 0) break;
            if (a[0] == 276) throne = true;
        }
        if (throne && claimed) {
            // The claimed field doubles as the number of the claiming nation, with 0 and below
            // meaning unclaimed. A number past the nation table prints "?".
            const int c = land[lnr].claimed;
            boxtext(0, "This Throne of Ascension has been claimed by %s", c < MAXNATIONS ? nation[c].name : "?");
            boxvspace(5);
        }
        // The holder's range is tested before it indexes kingdom; a province without a holder is
        // not home.
        home = holder >= 0 && holder < MAXNATIONS && kingdom[holder].capital == lnr;
        for (const auto &a : s.attr) {
            if (a[0] == 0) break;
            // A site may carry several 373 pairs; one that names the holder is enough.
            if (a[0] == 373 && a[1] == holder) national = true;
        }
    }
    guiheading("Magic Site Effects");
    boxcontrol(alignleft);
    static constexpr const char *gemnames[9] = {"Fire gem",   "Air gem",    "Water gem",   "Earth gem", "Astral pearl",
                                                "Death gem",  "Nature gem", "Glamour gem", "Blood slave"};
    const char *mk = magekind(s.path);
    // The pair printed last, for dropping repeats. Neighbours alone are compared: A, A, B shows A
    // once, while A, B, A shows it twice.
    int64_t pk = 0, pv = 0;
    bool first = true;
    for (const auto &a : s.attr) {
        const int64_t key = a[0], v = a[1];
        if (key == 0) break;
        // A repeated entry says nothing new.
        if (!first && key == pk && v == pv) continue;
        first = false;
        pk = key;
        pv = v;
        const int iv = static_cast<int>(v);
        // Keys 1 to 9 are gem kinds. Key 3 with value 2 reads "Produces 2", then sprite 87 with
        // the tooltip "Water gem", then "per turn", joined on one line by holding newlines back.
        if (key >= 1 && key <= 9) {
            setnewlinemode(0);
            boxtext(0, "Produces %d", iv);
            boxsprite(0, 27, static_cast<int>(key) + 84, 0);
            tip(gemnames[key - 1]);
            boxtext(0, "per turn");
            setnewlinemode(1);
            continue;
        }
        // Single keys are handled here and key ranges in the chain below. Both run for a key, so a
        // key given a case here must not also fall in one of those ranges or it prints twice.
        switch (key) {
        case 13: boxtext(0, "Province income +%d", iv); break;
        case 659:
            boxtext(0, "Brings %d gold per turn", iv);
            tip("This gold goes directly to (or from) the nation's treasury and is not affected by unrest and other "
                "local effects.");
            break;
        case 383:
            boxtext(0, "Brings %d gold per turn (mine)", iv);
            tip("This income comes from mining and will be affected by spells that alter the income of mines");
            break;
        case 14: boxtext(0, "Produces %d resources", iv); break;
        case 384:
            boxtext(0, "Produces %d resources (mine)", iv);
            tip("This resource production comes from mining");
            break;
        case 26: boxtext(0, "Provides %d recruitment points", iv); break;
        // Three grades of recruitment: 11 and 12 are shown to anybody, 29 and 30 when the province
        // is its holder's capital, 374 and 375 when a 373 pair names the holder.
        case 11:
        case 12: recruitline(static_cast<int>(key), v, holder); break;
        case 29:
        case 30:
            if (home) recruitline(static_cast<int>(key), v, holder);
            break;
        case 374:
        case 375:
            if (national) recruitline(static_cast<int>(key), v, holder);
            break;
        case 19:
            // The sign moves into the wording: -5 reads "Increases unrest by 5".
            if (iv >= 0)
                boxtext(0, "Decreases unrest by %d", iv);
            else
                boxtext(0, "Increases unrest by %d", -iv);
            break;
        case 21: boxtext(0, "Spreads deadly diseases"); break;
        case 71: boxtext(0, "Spreads curses"); break;
        case 24: boxtext(0, "Spreads horror marks"); break;
        case 70:
            boxtext(0, "Heals units (%d)", iv);
            tip("Units in the province are healed of their wounds and afflictions.");
            break;
        case 67:
            boxtext(0, "Kills undeads (%d)", iv);
            tip("Undead beings in the province are struck every month.");
            break;
        case 68:
            boxtext(0, "Kills demons and undeads (%d)", iv);
            tip("Demons and undead beings in the province are struck every month.");
            break;
        case 630:
            boxtext(0, "Scorching desert (%d AN fire damage)", iv);
            tip("Units in the province take fire damage every month unless they resist the heat.");
            break;
        case 277: boxtext(0, "Dominion spread: %d", iv); break;
        case 341:
        case 342:
        case 343: {
            const char *m = monname(v);
            // The level is the key less 339, so 341 asks for level 2 and 343 for level 4.
            line("A level %d+ %s may enter to summon %s %s", static_cast<int>(key) - 339, mk, articlelow(m), m);
            break;
        }
        case 550: {
            const char *m = monname(v);
            line("%s %s may enter to summon %s %s", article(mk), mk, articlelow(m), m);
            break;
        }
        case 72: {
            // The range comes from a separate pair with key 73, which may stand anywhere in the
            // list; the last one wins, and without one it is 6. Key 73 prints no line of its own.
            int range = 6;
            for (const auto &b : s.attr) {
                if (b[0] == 0) break;
                if (b[0] == 73) range = static_cast<int>(b[1]);
            }
            // A duration of 0 or 1 month is left out of the text.
            if (iv < 2)
                line("%s %s may enter to scry (range %d)", article(mk), mk, range);
            else
                line("%s %s may enter to scry (duration %d months, range %d)", article(mk), mk, iv, range);
            break;
        }
        case 57:
            line("%s %s may enter to summon void monsters", article(mk), mk);
            tip("Summoning a void monster might take many months and is not without its risks.");
            break;
        case 192: boxtext(0, "Enter to hunt for treasures and fame"); break;
        case 22: boxtext(0, "Enter for combat training (%d xp)", iv); break;
        case 20: boxtext(0, "Provides %d supply points", iv); break;
        // The value is in hundredths of a per cent: 150 reads +1.5%.
        case 27: boxtext(0, "Population growth +%.1f%%", v / 100.0); break;
        case 224: boxtext(0, "Adds extra units to native province defence"); break;
        case 369: line("Call God +%d levels per priest", iv); break;
        case 713: line("Aging rate +%d%%", iv); break;
        case 711: line("Recruitment points +%d%%", iv); break;
        case 712: line("Commander recruitment points +%d%%", iv); break;
        case 377:
            boxtext(0, "Increases recruitment limit +%d", iv);
            tip("Units that have limit recruitment rate can be recruited at a faster rate in this province.");
            break;
        // Prints just a rule and a heading. The pairs stored after this one thereby read as the
        // throne's effects, so their order in the record carries meaning.
        case 276:
            boxvspace(4);
            boxline();
            boxtext(0, "%s", lnr >= 0 && claimed ? "Effects from claimed throne"
                                                 : "The throne must be claimed to gain the following effects");
            break;
        case 262:
            // Values other than these four print nothing.
            if (iv == 0) boxtext(0, "Reveals mundane score graphs");
            else if (iv == 3) boxtext(0, "Reveals magic score graphs");
            else if (iv == 5) boxtext(0, "Reveals dominion score graphs");
            else if (iv == 999) boxtext(0, "Reveals all score graphs");
            break;
        case 42: line("Dominion conflict bonus +%d", iv); break;
        case 362: line("Ritual casting level +%d", iv); break;
        case 382: line("Slows down aging %d%%", iv); break;
        case 397:
            line("Ivy Lord +%d", iv);
            tip("Strengthens the rituals that awaken and summon the beings of the forest.");
            break;
        case 398:
            line("Corpse construction +%d", iv);
            tip("Strengthens the rituals that build servants from the bodies of the dead.");
            break;
        case 399:
            line("Dragon Master +%d", iv);
            tip("Strengthens the rituals that summon dragons.");
            break;
        case 365:
            line("Dominion PD conscription +%d", iv);
            tip("The dominion of the site's holder raises extra province defence here.");
            break;
        default: break;
        }
        // The upper number is the key less 549: 551 reads "1-2", 559 reads "1-10". A monster
        // number out of range is replaced by 0 before the name is looked up.
        if (key >= 551 && key <= 559) {
            line("%s %s may enter to summon 1-%d %s", article(mk), mk, static_cast<int>(key) - 549,
                 monnamecount(v > 0 && v < monstercap ? iv : 0, 2));
        } else if (key >= 60 && key <= 66 && iv != 0) {
            // Indexed by the key less 60. A bonus of 0 prints no line.
            static constexpr const char *schools[7] = {"Conjuration", "Alteration", "Evocation", "Construction",
                                                       "Enchantment", "Thaumaturgy", "Blood Magic"};
            boxtext(0, "%s Bonus: %d", schools[key - 60], iv);
            tip("Rituals of this school cost fewer gems when cast from this province.");
        } else if (key >= 100 && key <= 115) {
            // Keys come in pairs, even for the positive name and odd for the negative. Key 105
            // with value 2 gives scale 2 and reads "Increases Cold (by a maximum of 3)".
            const int scale = static_cast<int>(key - 100) / 2;
            const bool pos = (key % 2) == 0;
            const char *nm = v >= 0 && v < 6 ? (pos ? scalepos[v] : scaleneg[v]) : "???";
            line("Increases %s (by a maximum of %d)", nm, scale + 1);
        } else if (key == 401 || key == 402) {
            const char *nm = v >= 0 && v < 6 ? (key == 401 ? scalepos[v] : scaleneg[v]) : "???";
            line("%s cannot be lower than 3", nm);
        } else if (key >= 250 && key <= 261 && iv != 0) {
            // Covers keys 250 to 260. Key 261 has no name here and must be caught before the table
            // is indexed.
            static constexpr const char *paths[11] = {"fire",   "air",    "water",   "earth", "astral",   "death",
                                                      "nature", "glamour", "blood", "elemental", "sorcery"};
            if (key == 261)
                line("Boosts ritual range by %d provinces", iv);
            else
                line("Boosts %s ritual range by %d provinces", paths[key - 250], iv);
        } else if ((key >= 1000 && key <= 1016) || key == 1020) {
            // Indexed by the key less 1000. Key 1020 lies beyond the table, so it has to be tested
            // before the lookup.
            static constexpr const char *bless[17] = {
                "morale +%d", "attack skill +%d", "defence skill +%d", "magic resistance +%d", "undying +%d",
                "hit points +%d", "strength +%d", "fire resistance +%d", "cold resistance +%d",
                "shock resistance +%d", "poison resistance +%d", "reinvigoration +%d", "air shield",
                "animal awe +%d", "awe +%d", "darkvision +%d", "precision +%d"};
            char what[80];
            if (key == 1020) {
                line("Sacred troops get unaging");
            } else {
                // Two passes: the first joins the sentence and leaves the entry's %d in it, the
                // second uses that as the format. Key 1004 with value 2 becomes "Blessed troops
                // get undying +2". "air shield" holds no number and skips the second pass.
                std::snprintf(what, sizeof what, "Blessed troops get %s", bless[key - 1000]);
                if (std::strstr(what, "%d")) {
                    char out[120];
                    std::snprintf(out, sizeof out, what, iv);
                    line("%s", out);
                } else {
                    line("%s", what);
                }
            }
        } else if (key >= 281 && key <= 286) {
            // The sign picks the table and the amount is printed positive: key 283 with -2 reads
            // "Dominion gets heat +2".
            static constexpr const char *posw[6] = {"turmoil", "sloth", "cold", "death", "misfortune", "drain"};
            static constexpr const char *negw[6] = {"order", "productivity", "heat", "growth", "luck", "magic"};
            if (iv >= 0)
                line("Dominion gets %s +%d", posw[key - 281], iv);
            else
                line("Dominion gets %s +%d", negw[key - 281], -iv);
        }
        if (key == 276 && s.rarity >= 0) {
            // The ascension value is the site's rarity field past 10.
            const int asc = s.rarity;
            // Comes right after the throne heading, since both hang on key 276. A rarity of 13
            // prints 3 points; 10 or less prints none.
            if (asc > 10) boxtext(0, "Ascension points: %d", asc - 10);
        }
    }
    endsubbox();
    boxcontrol(aligncentre);
    boxtext(SITEEXIT, "Exit");
    showbox(-1, -1);
    // Both keys return the same id as a click on Exit, so the loop has one way out to test.
    addshortcut(SITEEXIT, key_esc);
    addshortcut(SITEEXIT, key_return);
}

void featbox(int snr, int lnr)
{
    fatalif(snr > 3999, "featbox: bad fnr");
    if (snr < 0) return;
    // The box is built anew on each pass, so the site is back on screen after a monster's box
    // closes.
    for (;;) {
        featboxbuild(snr, lnr);
        const int r = modechange(1, 0);
        if (r == SITEEXIT) return;
        // Positive and negative results are treated alike.
        const int a = r < 0 ? -r : r;
        // The base tells the kind and the rest is the monster number: 200025 opens monster 25 with
        // mode 2, 100025 opens it with mode 0. Without a province the owner passed is nation 0.
        if (a >= SITECOM && a < SITECOM + monstercap)
            showmonstats(a - SITECOM, 2, lnr >= 0 && lnr < MAXLAND ? land[lnr].fortowner : 0);
        else if (a >= SITEUNIT && a < SITEUNIT + monstercap)
            showmonstats(a - SITEUNIT, 0, lnr >= 0 && lnr < MAXLAND ? land[lnr].fortowner : 0);
    }
}
