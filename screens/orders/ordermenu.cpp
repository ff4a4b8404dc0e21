// The order menu: one entry per order the commander may take now, each
// with its help text and, where the order is impossible for a reason the
// player should know, shown dimmed with the reason.
#include "screens/orders/ordermenu.h"

#include <algorithm>
#include <cstdio>

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "host/autosearch.h"
#include "magic/items/itemspells.h"
#include "orders/orderok.h"
#include "orders/orderquery.h"
#include "orders/ordertexts.h"
#include "orders/rho.h"
#include "runtime/boxmsg.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "screens/orders/orderparts.h"
#include "screens/tokens/selection.h"
#include "world/armies/armyval.h"
#include "world/armies/commagic.h"
#include "world/armies/hostorder.h"
#include "world/armies/moveflags.h"
#include "world/magic/enchquery.h"
#include "world/nations/disciple.h"
#include "world/nations/bless.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/nations/nation.h"
#include "world/nations/nationcount.h"
#include "world/nations/nationteams.h"
#include "world/orders/comsel.h"
#include "world/provinces/eventorders.h"
#include "world/provinces/fort.h"
#include "world/provinces/land.h"
#include "world/provinces/provquery.h"
#include "world/provinces/scales.h"
#include "world/provinces/sitelookup.h"
#include "world/provinces/sites.h"
#include "world/provinces/terrain.h"
#include "world/tables/spell.h"
#include "world/tables/spellnames.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"
#include "world/units/unitstrat.h"

namespace {

// Read through nationdefattr in sacredsection as the priest level a prophet needs; a value of 0 or
// less sets no requirement.
constexpr nkey nk_prophetlevel = static_cast<nkey>(371);
// The two sk_ keys are asked of a site through siteattr, and a value above 0 counts as having the
// trait.
constexpr nkey sk_throne = static_cast<nkey>(276);
constexpr nkey sk_gateway = static_cast<nkey>(651);
constexpr int ench_arena1 = 38, ench_arena2 = 39;
// Both bounds are inclusive in the loop that lists callable gods, which also stops at MAXNATIONS
// so the nation number stays within the tables.
constexpr int firstcallable = 5, lastnation = 499;

// One entry of the menu; a disabled one is shown dimmed with why.
void entry(int id, int key, const char *label, const char *tip, const char *why = nullptr)
{
    // A dimmed entry is drawn with -2 in place of its id, and the return comes before addshortcut,
    // so neither a click nor the key can give the order. The normal tip is dropped as well, so why
    // must carry all the text the player is to see.
    if (why) {
        boxtextaligned(-2, -1, -1, -1, 0.5f, "%s", label);
        boxtooltip("%s", why);
        return;
    }
    boxtext(id, "%s", label);
    // Callers pass an empty tip when the label says enough, and then no tooltip is attached.
    if (tip && tip[0]) boxtooltip("%s", tip);
    // Key 0 means the entry has no shortcut.
    if (key) addshortcut(id, key);
}

// Headings use id 0, which changeorder treats as nothing chosen.
void heading(const char *text) { boxtextfancy(0, "%s", text); }

// Tells whether a living commander of the nation in province lnr, other than except, has the given
// order. A negative order asks instead for any order from 100 to 108, the numbers left when
// changeorder takes 100 from the event entry ids 200 to 208.
bool anyonewithorder(int nation, int lnr, int order, int except)
{
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        if (c == except) continue;
        const int u = com[c].unr;
        // The range test on u must stay ahead of the unit lookups, since a commander slot may hold
        // no valid unit. Dead units do not count.
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].owner != nation || unit[u].lnr != lnr) continue;
        if (order >= 0 ? com[c].hostorder == order : com[c].hostorder >= 100 && com[c].hostorder <= 108) return true;
    }
    return false;
}

// The two helpers differ only in the last argument to getitemfx, 0 here and 1 in summing, so they
// are not interchangeable.
int largest(int cnr, int key) { return static_cast<int>(getitemfx(cnr, static_cast<ukey>(key), 0)); }
int summing(int cnr, int key) { return static_cast<int>(getitemfx(cnr, static_cast<ukey>(key), 1)); }

// Lists the move and stance orders. An id is the order number plus 100, which changeorder takes
// off again: 132 is passed on as 32. Defend, Defend Castle and Maintain Siege therefore all give
// order 0 under different labels.
void movesection(int cnr, const compos &w)
{
    const int u = com[cnr].unr, p = unit[u].lnr, n = unit[u].owner;
    const int order = com[cnr].hostorder, dest = com[cnr].orderarg[0];
    const bool immobile = isimmobile(u) != 0;
    heading("Move");
    if (w.home || w.friendly) entry(100, 'D', "Defend", "(D) Defend. This is the default order.");
    if (w.besieged) {
        entry(100, 0, "Defend Castle", "");
        if (!immobile) entry(132, 'E', "Break Siege", "(E) Attack the besieging armies.");
    }
    if (w.facingfort) {
        entry(100, 0, "Maintain Siege", "The more units besieging the faster the castle gates will be breached.");
        // Storming is offered only once the walls are down to 0 or less; until then the besieger
        // sees just Maintain Siege.
        if (land[p].walls <= 0 && !immobile)
            entry(131, 'T', "Storm Castle", "(T) Storm castle in an attempt to conquer it.");
    }
    if (orderok(cnr, ho_patrol))
        entry(103, 'X', "Patrol Province", "(X) Try to find hidden enemy troops and reduce unrest by killing brigands.");
    // This entry gives no order; changeorder answers it with instructions. It is left out for a
    // commander already on move and patrol or raid, who gets Normal Move further down instead.
    if (!immobile && !w.hostile && order != ho_movepatrol && order != ho_raid)
        entry(om_movehelp, 0, "Move", "Select a commander and click on the main map in order to move to another province.");
    // Guards every land[dest] lookup below, so it must come first in those conditions. A
    // destination of 0 counts as none.
    const bool destok = dest > 0 && dest < MAXLAND;
    if (order == ho_move && destok && land[dest].fortnr > 0 && land[dest].owner == n && land[dest].fortowner == n)
        entry(146, 0, "Move and Patrol",
              "Move to another province but do not enter any castle. The army will patrol the province it arrives in.");
    // A raid needs a destination without a fort or with a fort of the commander's own nation, plus
    // a pillage bonus above 0. A province whose fort another nation holds gets no Raid entry.
    if (order == ho_move && destok && (land[dest].fortnr == 0 || land[dest].fortowner == n) &&
        getpillagebonus(cnr) > 0)
        entry(165, 0, "Raid", "Move and then pillage. Only units with the pillager trait will contribute to the raid's pillage.");
    if (order == ho_hide && dest > 0 && w.hostile)
        entry(168, 0, "Sneak and Attack", "(ctrl + click on map) Sneak to another province and conquer it.");
    if (order == ho_movepatrol || order == ho_raid) entry(101, 0, "Normal Move", "(click on map) Move to another province.");
    if (orderok(cnr, ho_pillage))
        entry(130, 'L', "Pillage",
              "(L) Pillage the province in order to find food for the army and to find as much gold as possible.");
    const bool sneak = maysneak(cnr) > 0;
    // A hide order with a destination is a sneak to another province, without one it means staying
    // hidden here. Hide is left out only in the second case, so a sneaking commander can still be
    // told to stay.
    if (sneak && !(order == ho_hide && dest <= 0)) entry(102, 0, "Hide", "Hidden units will not attack the province.");
    if (w.hostile && !(landmap[p].terrain & tmask(tb_vast))) entry(147, 0, "Attack Current Province", "");
    const int a1 = com[cnr].orderarg[0];
    if (a1 >= 1 && a1 <= 1989 && a1 < MAXLAND && land[a1].fortowner == n && order != ho_wait)
        entry(173, 0, "Wait", "Wait will prevent the unit from being selected when pressing (n) next commander.");
    if (sneak && order != ho_hidewait)
        entry(174, 0, "Hide and Wait",
              "Hidden units will not attack the province. Wait will prevent the unit from being selected when "
              "pressing (n) next commander.");
}

void sacredsection(int cnr, const compos &w)
{
    const int u = com[cnr].unr, p = unit[u].lnr, n = unit[u].owner;
    char why[400], tip[500];
    heading("Sacred");
    if (orderok(cnr, ho_preach)) {
        const bool useless = uselessorder(cnr, ho_preach, why, sizeof why) != 0;
        // The text always fits: why holds at most 399 characters and the prefix adds 4, well
        // within the 500 of tip. It is used only when the order is useless, and then dims the
        // entry.
        std::snprintf(tip, sizeof tip, "(P) %s", why);
        entry(106, 'P', "Preach the Teachings of God",
              "(P) Preaching will increase the dominion strength of your god in the province.",
              useless ? tip : nullptr);
    }
    if (orderok(cnr, ho_preach2)) {
        // Unlike plain preaching, the result is not used: the entry stays selectable, and a text
        // in why merely replaces the standard tooltip.
        uselessorder(cnr, ho_preach2, why, sizeof why);
        std::snprintf(tip, sizeof tip, "(P) %s", why);
        entry(143, 'P', "Hide and Preach",
              why[0] ? tip
                     : "(P) A priest hiding in an enemy territory will preach to the people there, while staying "
                       "unseen by the enemy.");
    }
    if (orderok(cnr, ho_callgod)) {
        bool keyed = false;
        // One entry for each nation number that godavail reports above 0. The id is om_callgod
        // plus that number, so the choice itself carries which god to call. The value 2 is tested
        // before isdisciple and so wins over it.
        for (int g = firstcallable; g <= lastnation && g < MAXNATIONS; g++) {
            const int a = godavail(n, g);
            if (a <= 0) continue;
            char label[120];
            if (a == 2) std::snprintf(label, sizeof label, "Call Divine Steed");
            else if (isdisciple(g)) std::snprintf(label, sizeof label, "Call Disciple (%s)", nationname(g, 0));
            else std::snprintf(label, sizeof label, "Call God");
            entry(om_callgod + g, 0, label,
                  a == 2 ? "Call the divine steed that waits for a rider to bring it back into the world."
                         : "Call back the pretender who was banished from the world.");
            // G is bound once, to the plain id 114, however many gods are listed.
            if (!keyed) addshortcut(114, 'G'), keyed = true;
        }
    }
    if (orderok(cnr, ho_sacrifice))
        entry(133, 'K', "Perform Blood Sacrifice",
              "(K) Blood sacrifices will help spreading a God's dominion over the world. Only one blood sacrifice "
              "can be performed per temple every month.");
    const bool priest = compriestlevel(cnr) != 0;
    if (!w.hostile && !w.besieged && priest) {
        int cap = 0;
        // The chain offers at most one way of raising the dead, the first whose count reaches 1,
        // so the order of the tests decides for a priest who qualifies for several.
        if (reanimghost(cnr) >= 1) entry(154, 'A', "Call Spirits", "(A) Call on the spirits of the dead.");
        else if (reanimgreek(cnr) >= 1) {
            char label[120];
            std::snprintf(label, sizeof label, "Call %s", reanimkind(ho_callpalewatchers));
            entry(175, 'A', label, "(A) Summon spectral soldiers. This will only work inside a friendly dominion.");
        } else if (reanimstd(cnr) >= 1) entry(121, 'A', "Reanimate", "(A) Turn the dead into undead.");
        else if (reanimmanikin(cnr, &cap) >= 1) {
            char label[120];
            // Shows half of cap rounded up as the estimate: a cap of 7 gives 4, and so does 8.
            std::snprintf(label, sizeof label, "Reanimate %s (\u2248%d)", reanimkind(ho_reanimate), (cap + 1) / 2);
            entry(121, 'A', label, "(A) Create manikins from dead beasts and men.");
        }
    }
    // The nation must have no prophet by both the kingdom record and the count of prophets. Gods,
    // disciples and nations that have disciples never see the entry.
    if (!w.hostile && kingdom[n].prophet == -1 && countprophets(n) == 0 && !isgod(u) && !isdisciple(n) &&
        !hasdisciples(n)) {
        const int need = nationdefattr(n, nk_prophetlevel);
        entry(110, 0, "Become Prophet", "A prophet will spread dominion like his pretender god but at a slower rate.",
              need > 0 && gm(cnr, 9) < need ? "This commander is too low priest level to become a prophet for this nation."
                                            : nullptr);
    }
    // Finds the first throne among the sites this nation knows in the province. Hostility and rank
    // stand in the loop condition, so for a commander who fails either the loop ends before any
    // site is read.
    for (int k = 0; k < LANDSITES && !w.hostile && ishighpriest(cnr); k++) {
        const int s = land[p].sites[k];
        if (s <= 0 || s >= MAXSITES || siteattr(s, sk_throne) <= 0 || !land[p].siteknown[n][k]) continue;
        const int claimant = land[p].claimed;
        // The claim is offered when the present claimant is outside the team and the fort owner is
        // inside it.
        if (!sameteam(n, claimant) && sameteam(n, land[p].fortowner))
            entry(169, 0, "Claim Throne of Ascension",
                  "It is necessary to claim the thrones in order to get all the benefits from them.");
        // Stops at the first known throne even when it could not be claimed, so the menu holds at
        // most one claim entry.
        break;
    }
    if (!w.hostile && largest(cnr, 564) > 0 && land[p].temple > 0 && land[p].fortowner == n) {
        // A positive answer allows training, -3 means the temple is already taken up this turn,
        // and any other value of 0 or less is explained as wrong terrain.
        const int t = cantrainmonster(cnr, p);
        entry(176, 0, "Train Monster in Temple", "Trains some kind of unit that can be used in the army.",
              t == -3 ? "Only one monster can be trained at once in a single temple."
              : t <= 0 ? "A special kind of terrain is required."
                       : nullptr);
    }
}

void magicsection(int cnr, const compos &w)
{
    const int u = com[cnr].unr, p = unit[u].lnr, n = unit[u].owner;
    char why[400], tip[500], label[200];
    heading("Magic");
    if (orderok(cnr, ho_research)) entry(104, 'R', "Research", "(R) Research new spells.");
    if (orderok(cnr, ho_ritual) && land[p].fortowner == n && land[p].lab > 0)
        entry(109, 'C', "Cast Ritual Spell",
              "(C) Ritual spells are powerful spells that require a full month to complete and often a huge amount "
              "of magic gems is required as well.");
    if (orderok(cnr, ho_forge)) {
        entry(111, 'F', "Forge Magic Item",
              "(F) Forge a magic item. Research in the school of construction in order to gain more powerful magic "
              "items to forge.");
        // O has no entry of its own in the list; the key alone sends id 171, which changeorder
        // handles like a clicked order.
        addshortcut(171, 'O');
        entry(om_alchemy, 0, "Alchemy",
              "Alchemy can be used to turn magic gems into astral pearls, gold, or gems of other paths.");
    }
    if (orderok(cnr, ho_empower))
        entry(105, 0, "Empowerment",
              "By using large quantities of magic gems a commander can learn a new magic path or become better in "
              "one he already knows.");
    // Lists up to seven spells granted by items. The first answer of 0 or less ends the list,
    // while a number beyond the spell table is only skipped. The id carries the position k and not
    // the spell, so whoever reads it must ask itemritual in the same order.
    for (int k = 0; k < 7 && !w.hostile; k++) {
        const int s = itemritual(cnr, k);
        if (s <= 0) break;
        if (s >= MAXSPELLS) continue;
        std::snprintf(label, sizeof label, "Cast Spell: %s", spellname(s));
        entry(om_itemritual + k, 0, label, "");
    }
    if (orderok(cnr, ho_search)) {
        const bool useless = uselessorder(cnr, ho_search, why, sizeof why) != 0;
        std::snprintf(tip, sizeof tip, "(S) %s", why);
        entry(107, 'S', "Search for Magic Sites", "(S) Search for magic sites in this province.", useless ? tip : nullptr);
    }
    if (orderok(cnr, ho_autosearch)) {
        // The look for a province to search draws from the game's generator:
        // a menu drawn many times over must not move the month's sequence.
        const gamerndstate keep = gamernd;
        const bool none = autosearchtarget(cnr, 1, 0) < 1;
        // The generator must be put back right after the search, before anything else can draw
        // from it.
        gamernd = keep;
        entry(185, 0, "Search Magic Sites (auto)",
              "(ctrl+shift+s) Move around in nearby friendly provinces and search for magic sites wherever it is "
              "meaningful.",
              none ? "(ctrl+shift+s) A spellcaster this good or better has already searched all nearby friendly "
                     "provinces."
                   : nullptr);
    }
    if (orderok(cnr, ho_bloodhunt))
        entry(108, 'B', "Blood Hunt",
              "(B) Capture young girls with the special blood needed for blood magic. The hunt will cause unrest "
              "in the province.");
    if (orderok(cnr, ho_pearls)) {
        std::snprintf(label, sizeof label, "Cultivate Pearls (%d)", summing(cnr, 430));
        entry(170, 0, label,
              "This order will convert water gems into an equal amount of astral pearls. A lab is necessary for "
              "this order and the gems are taken from there as well.");
    }
    if (orderok(cnr, ho_carcasses)) {
        std::snprintf(label, sizeof label, "Carcass collection (%d)", summing(cnr, 658));
        entry(180, 0, label,
              "This order will convert nature gems into an equal amount of death games. A lab is necessary for "
              "this order and the gems are taken from there as well.");
    }
    if (orderok(cnr, ho_unify))
        entry(177, 0, "Unify", "This order will call on the other parts of the trinity to make them appear here instead.");
}

void constructionsection(int cnr, const compos &w)
{
    const int u = com[cnr].unr, p = unit[u].lnr, n = unit[u].owner;
    heading("Construction");
    // A commander neither at home nor besieged sees the heading with nothing under it. One who is
    // besieged gets past this line but can only demolish the lab, because the other two entries
    // ask for w.home.
    if (!w.home && !w.besieged) return;
    if (w.home && canconstruct(n, p, cnr)) entry(om_construct, 0, "Construct Building", "");
    if (w.home && land[p].fortnr > 0)
        entry(144, 0, "Demolish Fort", "Destroy the fort completely. A fort can only be destroyed if it is not under siege.");
    if (land[p].lab > 0) entry(145, 0, "Demolish Lab", "Destroy the lab to prevent anyone from using it.");
}

void miscsection(int cnr, const compos &w)
{
    const int u = com[cnr].unr, p = unit[u].lnr, n = unit[u].owner;
    const bool immobile = isimmobile(u) != 0;
    char label[200];
    heading("Misc");
    // Orders against others in the province come in the first branch. Make Plague stands in both
    // branches, each time barred under siege, so it is offered at home as well but never listed
    // twice.
    if (w.reach) {
        if (summing(cnr, 213) >= 1 && !immobile && getstealth(u) > 0)
            entry(148, 'I', "Assassinate Enemy Commander",
                  "(I) Try to find and kill an enemy commander in the province.");
        // Both seductions share id 172 and the J key. The else keeps them exclusive, with key 210
        // taking precedence over 298.
        if (summing(cnr, 210) > 0)
            entry(172, 'J', "Seduce Enemy Commander",
                  "(J) Try to seduce a random enemy commander and fly away with the victim to a friendly province. "
                  "If the seduction was unsuccessful an assassination attempt will follow. Only commanders of the "
                  "opposite sex can be seduced.");
        else if (summing(cnr, 298) > 0)
            entry(172, 'J', "Seduce Enemy Commander",
                  "(J) Try to seduce an enemy commander and run away to a neighboring friendly province. If the "
                  "seduction was unsuccessful an assassination attempt will follow. Only commanders of the opposite "
                  "sex can be seduced.");
        const bool beckon = summing(cnr, 247) > 0, desert = summing(cnr, 679) > 0;
        if (beckon || desert) {
            // Either ability is enough on its own ground: beckon needs a coast, desert needs land
            // that is not waste. With both, a coastal wasteland still works through beckon, while
            // an inland wasteland is dimmed with the wasteland text.
            const bool ok = (beckon && iscoastal(p)) || (desert && !(landmap[p].terrain & tmask(tb_waste)));
            entry(161, 0, "Lure Enemy Commander", "Lure an enemy commander away from his army.",
                  ok ? nullptr
                  : desert ? "This order can not be performed in wastelands."
                           : "This order can only be performed in coastal regions.");
        }
        if (summing(cnr, 224) > 0) entry(158, 0, "Corrupt Enemy Commander", "Try to turn an enemy commander.");
        if (summing(cnr, 214) > 0) entry(134, 0, "Instill Uprising", "Stir the people of the province against its lord.");
        if (!w.besieged) {
            if (summing(cnr, 214) > 0 && provishome(p))
                entry(167, 0, "Infiltrate", "Slip into the home province of the enemy.");
            if (summing(cnr, 695) > 0) entry(181, 0, "Make Plague", "Spread a plague in the province.");
        }
    } else if (w.home && !w.besieged && summing(cnr, 695) > 0) {
        entry(181, 0, "Make Plague", "Spread a plague in the province.");
    }
    if (!w.hostile) {
        if (summing(cnr, 212) > 0) entry(116, 0, "Heal Troops", "Heal the afflictions of the troops in the province.");
        bool allies = false;
        // Any nonzero value among the five keys 164 to 168 yields the single Summon Allies entry.
        for (int k = 164; k <= 168; k++) allies = allies || largest(cnr, k) != 0;
        if (allies) entry(117, 'U', "Summon Allies", "(U) Summon allies to the commander's side.");
    }
    if (w.home) {
        if (summing(cnr, 642) > 0) entry(151, 'Q', "Capture Slaves", "(Q) Capture slaves from the population.");
        if (summing(cnr, 686) > 0)
            entry(151, 'Q', "Mobilize Heathens", "(Q) Mobilize the heathens of the province.",
                  issea(p) ? "Mobilize Heathens is not possible underwater." : nullptr);
    }
    if (w.home || w.besieged) {
        // Ids carry the site's slot k in this province and not its site number. One site can
        // produce both an Enter Site and an Enter Gateway entry.
        for (int k = 0; k < LANDSITES; k++) {
            const int s = land[p].sites[k];
            if (s <= 0 || s >= MAXSITES) continue;
            if (ces(cnr, k) > 0) {
                std::snprintf(label, sizeof label, "Enter Site: %s", site[s].name);
                entry(om_site + k, 0, label, "");
            }
            if (siteattr(s, sk_gateway) > 0) {
                std::snprintf(label, sizeof label, "Enter Gateway: %s", site[s].name);
                entry(om_gateway + k, 0, label, "");
            }
        }
    }
    if ((findench(ench_arena1, -2, -1) >= 0 || findench(ench_arena2, -2, -1) >= 0) && !immobile && !w.hostile)
        entry(149, 0, "Compete in Arena Death Match", "");
    if (w.home && teamsize(n) > 1) entry(166, 0, "Relinquish Province", "");
    if (largest(cnr, 193) > 0) entry(om_shape, 0, "Change Shape", "Changing shape is instantaneous.");
    if (orderok(cnr, ho_remount)) entry(184, 'H', "Reacquire Mount", "");
    // The position in this table is also the bit in eventorderflags and the offset from id 200, so
    // the names cannot be reordered alone.
    static constexpr const char *eventnames[9] = {
        "Investigate (event)", "Continue (event)", "Accept (event)", "Decline (event)", "Withdraw (event)",
        "Attack (event)", "Diplomacy (event)", "Subterfuge (event)", "Magic (event)"};
    // One commander per nation and province handles the event: if another already has an event
    // order, none of these entries appear. The commander shown is excepted, so he can still change
    // his own event order.
    if (!w.hostile && !anyonewithorder(n, p, -1, cnr)) {
        for (int k = 0; k < 9; k++) {
            // Flags of 5 have bits 0 and 2 set, which lists Investigate as id 200 and Accept as id
            // 202.
            if (!((eventorderflags(p) >> k) & 1)) continue;
            entry(200 + k, 0, eventnames[k],
                  k == 0   ? "This order is used to interact with in a random event."
                  : k == 2 ? "This order is used to accept something in a random event."
                  : k == 3 ? "This order is used to decline something in a random event."
                           : "This order is used to interact with a random event.");
        }
    }
}

}  // namespace

// Builds and shows the whole menu for one commander. It adds to the current box, so the caller
// clears the box first, as changeorder does on each pass.
void ordermenubox(int cnr)
{
    // These checks let the sections index com, unit and land without testing again. A bad number
    // draws nothing at all.
    if (cnr < 0 || cnr >= MAXCOMS || com[cnr].unr < 0 || com[cnr].unr >= MAXUNITS) return;
    const int p = unit[com[cnr].unr].lnr;
    if (p < 0 || p >= MAXLAND) return;
    // Worked out once and handed to every section, so all of them judge the commander's situation
    // alike.
    const compos w = comwhere(cnr);
    boxtitle("%s", com[cnr].name);
    movesection(cnr, w);
    sacredsection(cnr, w);
    magicsection(cnr, w);
    constructionsection(cnr, w);
    miscsection(cnr, w);
    boxline();
    boxtext(om_cancel, "Cancel");
    // Escape, return and space all cancel; return does not pick an entry.
    addshortcut(om_cancel, key_esc);
    addshortcut(om_cancel, key_return);
    addshortcut(om_cancel, ' ');
    showbox(-1, -1);
}

// Runs the menu until the player gives an order, cancels or asks for move help. A bad commander,
// unit or province ends in fatalif, since ordermenubox would return without a box and the loop
// would have nothing to choose from.
void changeorder(int cnr)
{
    fatalif(cnr < 0 || cnr > 49999 || cnr >= MAXCOMS, "changeorder: bad cnr");
    const int u = com[cnr].unr;
    fatalif(u < 0 || u >= MAXUNITS, "changeorder: bad unr");
    const int p = unit[u].lnr;
    fatalif(p < 0 || p >= MAXLAND, "changeorder: bad lnr");
    const int n = unit[u].owner;
    int id = 0;
    for (;;) {
        // Each pass rebuilds the menu from an empty box; otherwise entries and shortcuts of the
        // last pass would pile up.
        clearbox();
        ordermenubox(cnr);
        id = modechange(1, 0);
        // Move help closes the menu without giving an order, because the move itself is ordered by
        // clicking on the map.
        if (id == om_movehelp) {
            if (maysneak(cnr) > 0) boxmsg("Hold down ctrl when left clicking on a neighboring province to move instead of sneaking.");
            else
                boxmsg("Follow these steps in order to move your commander to another province: select the commander "
                       "by clicking on him, then click on the province you want him to go to.");
            break;
        }
        // Tested before the line below, so cancelling leaves the loop whatever value om_cancel
        // has.
        if (id == om_cancel) break;
        // An id of 0 or less, or 97, is no order, and the menu is drawn again.
        if (id <= 0 || id == 97) continue;
        // If the commander belongs to the current selection, the order goes to the whole
        // selection; otherwise to him alone.
        if (selindex(cnr) >= 0) {
            // A copy: a sub-screen may change the selection while orders are given.
            int sel[MAXCOMSEL];
            int count = 0;
            // The selection ends at the first negative entry or when full. The copy has the same
            // size, so it cannot overflow.
            for (int i = 0; i < MAXCOMSEL && comsel[i] >= 0; i++) sel[count++] = comsel[i];
            // Selected commanders of other nations are skipped. The menu was built for cnr alone,
            // and the others receive the same order number from it. Ids built on a base, such as
            // om_callgod plus a nation, pass through this subtraction too.
            for (int i = 0; i < count; i++)
                if (comnation(sel[i]) == n) changeoneorder(sel[i], id - 100);
        } else {
            changeoneorder(cnr, id - 100);
        }
        break;
    }
    clearbox();
}
