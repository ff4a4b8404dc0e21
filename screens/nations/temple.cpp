// The Temple screen with the nation's dominion figures, and the Global
// Enchantments list.
#include "screens/nations/nations.h"

#include <algorithm>

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/controls/sprites.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "gui/layout/slots.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "screens/magic/spellcard.h"
#include "screens/dialogs/headings.h"
#include "screens/magic/gems.h"
#include "screens/pretender/pretender.h"
#include "screens/turn/turnroutines.h"
#include "world/host/hostquery.h"
#include "world/nations/disciple.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/nations/nation.h"
#include "world/nations/natvalues.h"
#include "world/nations/teams.h"
#include "world/provinces/land.h"
#include "world/provinces/landname.h"
#include "world/tables/spell.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitcount.h"

namespace {

constexpr int GUISHEET = 27;
constexpr nkey nk_templepic = static_cast<nkey>(138);
constexpr nkey nk_domsite = static_cast<nkey>(277);
constexpr nkey nk_templegems = static_cast<nkey>(308);
constexpr nkey nk_templeholy = static_cast<nkey>(427);
// A nation whose dominion withers: its god spreads little, and temples,
// prophets and the home province spread none.
constexpr nkey nk_dyingdom = static_cast<nkey>(703);

// True for a unit number inside the table whose unit has hp above 0 and stands in a land numbered
// above 0. The range test comes first, so the -1 from comunitof is turned away before unit[] is
// read.
bool onmap(int unr) { return unr >= 0 && unr < MAXUNITS && unit[unr].hp > 0 && unit[unr].lnr > 0; }

// Gives -1 for a number outside com[], which onmap rejects, so the two can be chained without a
// check between them.
int comunitof(int cnr) { return cnr >= 0 && cnr < MAXCOMS ? com[cnr].unr : -1; }

enum : int { VT_BLESS = 1, VT_EXIT = 9 };

// Lays out the figures it is given together with some it looks up itself, and leaves the box on
// show; vt then reads the answer. The lines without a code of their own use 0 and only inform.
void templebox(int nation, const templefigs &f)
{
    clearbox();
    boxtitle("%s", "Temple");
    setboxwidth(420);
    const int pic = nationdefattr(nation, nk_templepic);
    // A picture number above 1000 is treated as fatal, while 0 or less just leaves the picture
    // out.
    fatalif(pic > 1000, "bad templepic");
    boxcontrol(9);
    if (pic > 0) boxspritescaled(0, GUISHEET, pic, 0, 3.5f);
    boxcontrol(8);
    guiheading("%s", "Dominion Stats");
    boxtext(0, "Number of temples: %d", f.temples);
    boxtooltip("%s", "Temples help spread the Dominion and every five temples built will also increase the Dominion "
                     "Strength (more may be required in disciple games).");
    boxtext(0, "Converted provinces: %d", f.converted);
    boxtooltip("%s", "The number of provinces with your dominion in it.");
    boxtext(0, "Dominion strength: %d", f.strength);
    boxtooltip("%s", "The Dominion strength is the highest dominion value a province can reach by normal spreading, "
                     "never more than 10. A strong Dominion also wins out where rival Dominions meet, and lets more "
                     "sacred troops be recruited each month.");
    // The rate from getdomspread2 is capped for display, so a value of 120 reads as 100%.
    boxtext(0, "Chance of successful dominion spread: %d%%", std::min(100, getdomspread2(nation)));
    boxtooltip("%s", "Each dominion spread chance succeeds at this rate in spreading one dominion point a month.");
    const int war = getdomwar(nation);
    if (war != 0) {
        boxtext(0, "Dominion conflict bonus: %d", war);
        boxtooltip("%s", "Where rival Dominions meet, your Dominion strength counts this much higher.");
    }
    const int gems = nationdefattr(nation, nk_templegems);
    if (gems > 0) {
        fatalif(gems > 9, "bad feat_templegems");
        // The attribute's value goes to gemtitle to choose the wording and does not set the
        // amount. The amount is the smaller of temples and strength: 7 temples at strength 5 give
        // 5, and 3 temples at strength 5 give 3.
        boxtext(0, "%s per month: %d", gemtitle(gems), std::min(f.temples, f.strength));
        boxtooltip("%s", "This nation gets one magic gem per month for each temple. This gem income cannot exceed the "
                         "dominion strength.");
    }
    if (nationdefattr(nation, nk_templeholy) > 0) {
        boxtext(0, "Holy Recruitment Point Bonus: %d", f.temples);
        boxtooltip("%s", "This nation gets one extra holy recruitment point for every temple.");
    }
    endsubbox();
    guiheading("%s", "Dominion Spread Chances per Month");
    // Rows whose count is 0 drop out, except the temples and the total, which are shown even at 0.
    if (f.god) boxtext(0, "God: %d (one with 100%% success rate)", f.god);
    if (f.disciple) boxtext(0, "Disciple: %d", f.disciple);
    if (f.prophet) boxtext(0, "Prophet: %d", f.prophet);
    if (f.units) boxtext(0, "Units/Items: %d", f.units);
    if (f.home) boxtext(0, "Home province: %d", f.home);
    boxtext(0, "Temples: %d", f.temples);
    if (f.thrones > 0) boxtext(0, "Thrones/Sites: %d", f.thrones);
    boxtext(0, "Total: %d", f.total());
    endsubbox();
    guiheading("%s", "Bless Effect");
    boxcontrol(9);
    // The line names the team leader, so on a team the title can be that of another nation than
    // the one whose temple is shown.
    boxtext(VT_BLESS, "View bless effect of %s", nationtitle(teamleader(nation), 1, 0));
    endsubbox();
    boxvspace(4);
    boxtext(VT_EXIT, "%s", "Exit");
    addshortcut(VT_EXIT, key_esc);
    addshortcut(VT_EXIT, key_return);
    showbox(-1, -1);
}

// ---- Global Enchantments ----

constexpr int EXITID = 999, SPELLBASE = 1000, ORIGINBASE = 10000;

// A slot is listed when it holds an enchantment number, a spell is found for that number and its
// known field is at least 1. Passing this test also means that ench2spell gives a positive index
// when enchbuild looks up the name.
bool listedench(const enchrec &e) { return e.enchnr > 0 && ench2spell(e.enchnr) > 0 && e.known >= 1; }

// Lists the enchantments first and then fills up with empty rows. A click is told apart by its
// code: SPELLBASE plus the slot for an enchantment, ORIGINBASE plus the land for its origin, so
// slot 12 gives 1012 and land 45 gives 10045. The slot codes must stay below ORIGINBASE, which
// leaves room for 9000 slots.
void enchbuild(int nation)
{
    clearbox();
    boxtitle("%s", "Global Enchantments");
    setboxwidth(520);
    boxcontrol(8);
    setnewlinemode(0);
    boxtext(0, "%s", "Enchantment");
    boxtab(330);
    boxtext(0, "%s", "Origin");
    setnewlinemode(1);
    boxline();
    int row = 0;
    for (int i = 0; i <= highestench && i < MAXENCH; i++) {
        const enchrec &e = ench[i];
        if (!listedench(e)) continue;
        // The bar style follows the count of rows shown and not the slot number, so skipped slots
        // do not disturb the alternation: row 0 takes style 1, row 1 style 2.
        boxheadbar(row % 2 ? 2 : 1, 520);
        row++;
        setnewlinemode(0);
        const int caster = e.castnation;
        // The range test keeps a castnation outside the nation table from reaching nationtitle;
        // such an entry also gets no flag.
        const char *by = caster >= 0 && caster < MAXNATIONS ? nationtitle(caster, 1, 0) : "";
        if (caster >= 0 && caster < MAXNATIONS) {
            boxnationflag(SPELLBASE + i, caster);
            boxtooltip("This enchantment is controlled by %s", by);
        }
        boxtextcut(SPELLBASE + i, 300, "%s", spell[ench2spell(e.enchnr)].name);
        boxtooltip("This enchantment is controlled by %s", by);
        if (debuglevel < 3) {
            boxtab(330);
            const int origin = e.target;
            // A target outside the land table is shown as dashes under code 0, so a click on it
            // cannot come back as a province.
            if (origin < 0 || origin >= MAXLAND) {
                boxtext(0, "%s", "---");
                boxtooltip("%s", "This global enchantment has no origin and cannot be dispelled by conquereing a "
                                 "specific province.");
            } else {
                boxtextcut(ORIGINBASE + origin, 180, "%s", landname(origin, nation, 1));
                boxtooltip("%s", "This global enchantment originates from this province. If the origin province is "
                                 "conquered the enchantment will be dispelled.");
            }
        }
        setnewlinemode(1);
    }
    // The row count carries on from the listed entries: with 3 listed and 5 slots, two empty rows
    // follow, and with 5 or more listed there are none.
    for (; row < gameinfo.globslots; row++) {
        boxheadbar(row % 2 ? 2 : 1, 520);
        boxtext(0, "%s", "---");
        boxtooltip("%s", "This slot does not contain any global enchantment yet.");
    }
    boxvspace(4);
    boxcontrol(9);
    boxtext(EXITID, "%s", "Exit");
    addshortcut(EXITID, key_esc);
    addshortcut(EXITID, key_f1 + 5);
    addshortcut(EXITID, key_return);
    showbox(-1, -1);
}

}  // namespace

// Gathers the figures that templebox shows. The withering attribute zeroes temples, disciple,
// prophet and home and lowers the god's share, but leaves converted, strength, units and thrones
// as they are. A disciple nation counts a disciple where others count a god, and has no home
// share.
templefigs templefigures(int nation)
{
    fatalif(nation < 0 || nation >= MAXNATIONS, "vt: bad p");
    templefigs f{};
    // The walk starts at 1, and a province counts as converted only when fd is above 0 there for
    // this nation.
    for (int l = 1; l <= highestland && l < MAXLAND; l++)
        if (fd(nation, l) > 0) f.converted++;
    f.strength = getdomspread(nation);
    const bool dying = nationdefattr(nation, nk_dyingdom) > 0;
    const bool disciple = isdisciple(nation);
    const kingdomrec &k = kingdom[nation];
    if (!dying) f.temples = countnationtemples(nation);
    // The god gives 3 chances, or 1 with the withering attribute, and only while onmap accepts its
    // unit; a god that is dead or off the map gives none.
    if (disciple) {
        if (!dying) f.disciple = 1;
    } else if (onmap(comunitof(k.god))) {
        f.god = dying ? 1 : 3;
    }
    if (!dying && onmap(comunitof(k.prophet))) f.prophet = 1;
    // The capital's number is checked before land[] is read. The chance is lost as soon as the
    // fort there belongs to another nation.
    if (!dying && !disciple && k.capital > 0 && k.capital < MAXLAND && land[k.capital].fortowner == nation) f.home = 1;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (unit[u].owner == nation && onmap(u)) f.units += static_cast<int>(unitattr(u, ukey::spreaddom, 1));
    f.thrones = nationdefattrsum(nation, nk_domsite, 1, 0);
    return f;
}

// The figures are gathered anew on each pass, so the box is up to date after the bless box closes.
// Codes other than Exit and the bless line simply show the box again.
void vt(int nation)
{
    fatalif(nation < 0 || nation >= MAXNATIONS, "vt: bad p");
    for (;;) {
        templebox(nation, templefigures(nation));
        const int r = modechange(1, 0);
        clearbox();
        if (r == VT_EXIT) return;
        if (r == VT_BLESS) blessinfobox(nation, 5);
    }
}

// Returns 0 for Exit or the land number of a clicked origin. A clicked enchantment opens its spell
// card, after which the list is built again.
int viewench(int nation)
{
    fatalif(nation < 0 || nation >= MAXNATIONS, "viewench: bad player");
    for (;;) {
        enchbuild(nation);
        const int r = modechange(1, 0);
        clearbox();
        if (r == EXITID) return 0;
        if (r >= ORIGINBASE && r < ORIGINBASE + MAXLAND) return r - ORIGINBASE;
        // Codes of either sign name a slot: 1012 and -1012 both give slot 12. The result is -1 for
        // codes outside the two ranges, and the loop then shows the list again.
        const int slot = r >= SPELLBASE && r < SPELLBASE + MAXENCH     ? r - SPELLBASE
                         : r <= -SPELLBASE && r > -SPELLBASE - MAXENCH ? -r - SPELLBASE
                                                                       : -1;
        if (slot >= 0) spellcard_all(ench2spell(ench[slot].enchnr));
    }
}
