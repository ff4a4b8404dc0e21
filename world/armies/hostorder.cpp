/*
 * Turns a commander's order into the words shown for it. hostordername looks up a plain name in a
 * fixed table, while hostorderformat starts from that name and refines it with the facts handed
 * in, such as spell, target, item or months left. Game tables are not consulted, so the caller
 * must fill hostorderfacts first. The names returned are constant strings that must not be freed,
 * and only the formatted text goes to the caller's buffer.
 */
#include "world/armies/hostorder.h"

#include <cstdio>
#include <iterator>

#include "runtime/exit.h"

namespace {

// hasargs is 1 for exactly those orders that have a case of their own in hostorderformat, so a new
// order with arguments needs both. The text does not identify an order: ho_preach and ho_preach2
// read the same.
struct ordertext {
    int order;
    const char *text;
    int hasargs;  // the full text needs the commander or his arguments
};

// Every order the game knows, in code order; the plain form of an order
// with arguments is what a list without a commander shows.
constexpr ordertext ordertexts[] = {
    {ho_defend, "Defend", 1},
    {ho_move, "Move", 0},
    {ho_hide, "Hide", 1},
    {ho_patrol, "Patrol", 0},
    {ho_research, "Research", 0},
    {ho_empower, "Empowerment", 0},
    {ho_preach, "Preach", 0},
    {ho_search, "Search", 0},
    {ho_bloodhunt, "Blood hunt", 0},
    {ho_ritual, "Cast", 1},
    {ho_prophet, "Prophet", 0},
    {ho_forge, "Forge", 1},
    {ho_recruit, "Recruit", 0},
    {ho_callgod, "Call God", 1},
    {ho_dispel, "Dispelling", 0},
    {ho_heal, "Heal", 0},
    {ho_summonallies, "Summon Allies", 0},
    {ho_buildlab, "Build lab", 0},
    {ho_buildtemple, "Build temple", 0},
    {ho_buildfort, "Build fort", 1},
    {ho_reanimgravelings, "Reanimate Gravelings", 0},
    {ho_reanimhollowmen, "Reanimate Hollowmen", 0},
    {ho_reanimbarrowguards, "Reanimate Barrow Guards", 0},
    {ho_reanimboneriders, "Reanimate Bone Riders", 0},
    {ho_reanimmourners, "Reanimate Mourners", 0},
    {ho_reanimduskdrakes, "Reanimate Dusk Drakes", 0},
    {ho_reanimate, "Reanimate", 0},
    {ho_reanimbonecarts, "Reanimate Bone Carts", 0},
    {ho_callmistwardens, "Call Mist Wardens", 0},
    {ho_pillage, "Pillage", 0},
    {ho_stormcastle, "Storm Castle", 0},
    {ho_breaksiege, "Break Siege", 0},
    {ho_sacrifice, "Sacrifice", 0},
    {ho_uprising, "Instill Uprising", 0},
    {ho_preach2, "Preach", 0},
    {ho_demolishfort, "Demolish Fort", 0},
    {ho_demolishlab, "Demolish Lab", 0},
    {ho_movepatrol, "Move Patrol", 0},
    {ho_attack, "Attack", 0},
    {ho_assassinate, "Assassinate", 0},
    {ho_deathmatch, "Death Match", 0},
    {ho_entersite, "Enter Site", 0},
    {ho_slaves, "Capture Slaves", 1},
    {ho_callspirits, "Call Spirits", 0},
    {ho_calldimlings, "Call Dimlings", 0},
    {ho_callwraithlights, "Call Wraithlights", 0},
    {ho_callgloomhounds, "Call Gloom Hounds", 0},
    {ho_corrupt, "Corrupt", 0},
    {ho_monthlyritual, "Cast (monthly)", 1},
    {ho_lure, "Lure", 0},
    {ho_cultrite, "Ulqatharr", 1},
    {ho_deathrite, "Attend funeral", 1},
    {ho_demolishtemple, "Demolish Temple", 0},
    {ho_raid, "Raid", 0},
    {ho_relinquish, "Relinquish", 0},
    {ho_infiltrate, "Infiltrate", 0},
    {ho_sneakattack, "Sneak and attack", 0},
    {ho_claimthrone, "Claim throne", 0},
    {ho_pearls, "Cultivate pearls", 1},
    {ho_monthlyforge, "Forge (monthly)", 1},
    {ho_seduce, "Seduce", 0},
    {ho_wait, "Wait", 0},
    {ho_hidewait, "Hide and Wait", 0},
    {ho_callpalewatchers, "Call Pale Watchers", 0},
    {ho_trainmonster, "Train Monster", 0},
    {ho_unify, "Unify", 0},
    {ho_carcasses, "Carcass collection", 1},
    {ho_makeplague, "Make Plague", 0},
    {ho_entergateway, "Enter Gateway", 0},
    {ho_remount, "Reacquire mount", 0},
    {ho_autosearch, "Auto Search", 0},
    {ho_evinvestigate, "Investigate (event)", 0},
    {ho_evcontinue, "Continue (event)", 0},
    {ho_evaccept, "Accept (event)", 0},
    {ho_evdecline, "Decline (event)", 0},
    {ho_evwithdraw, "Withdraw (event)", 0},
    {ho_evattack, "Attack (event)", 0},
    {ho_evdiplomacy, "Diplomacy (event)", 0},
    {ho_evsubterfuge, "Subterfuge (event)", 0},
    {ho_evmagic, "Magic (event)", 0},
};

constexpr const char *unknownorder = "Unknown order";

// The first match wins, and null means an unknown code, which each caller turns into its own
// default.
const ordertext *findorder(int order)
{
    for (const ordertext &o : ordertexts)
        if (o.order == order) return &o;
    return nullptr;
}

// The steps of the cult rite, by the order's first argument.
constexpr const char *cultrites[] = {
    "Heretic preachings",
    "The stars are right",
    "Hear the void",
    "Hear the deep chorus",
    "Read the drowned sigils",
    "That is not a star",
    "The sleeper turns",
    "See the signs in the sky",
};

// The steps of the death cult, arguments 9 to 16.
constexpr int firstdeathrite = 9;
constexpr const char *deathrites[] = {
    "Build mausoleum",
    "Call the dead",
    "All will be ashes",
    "Whisper to the dead",
    "Mutter",
    "Festival for the dead",
    "Open tomb",
    "All will end",
};

int untargetedritual(int fx)
{
    for (int n : untargetedritualfx)
        if (n == fx) return 1;
    return 0;
}

// Passing a null pointer for %s is undefined, so a missing name becomes an empty string.
const char *orempty(const char *s)
{
    return s ? s : "";
}

// "Cast %s at %s" names the target only for a real province and for spells
// that act on one.
void ritualtext(const hostorderfacts &f, const char *monthly, char *buf, int size)
{
    // arg[0] is the spell and arg[2] the target. monthly is empty or " (monthly)" and ends both
    // forms, as in "Cast X at Y (monthly)". A target outside 1..1989, or a spell effect listed in
    // untargetedritualfx, leaves the place out.
    bugcheck(f.arg[0] < 1 || f.arg[0] > 7999, "hot: bad spell");
    int target = f.arg[2];
    if (target >= 1 && target <= 1989 && !untargetedritual(f.spellfx))
        std::snprintf(buf, size, "Cast %s at %s%s", orempty(f.spell), orempty(f.target), monthly);
    else
        std::snprintf(buf, size, "Cast %s%s", orempty(f.spell), monthly);
}

}  // namespace

const char *hostordername(int order)
{
    const ordertext *o = findorder(order);
    return o ? o->text : unknownorder;
}

// An unknown order has no arguments, so its plain name is all there is to show.
int hostorderhasargs(int order)
{
    const ordertext *o = findorder(order);
    return o ? o->hasargs : 0;
}

const char *cultritename(int arg)
{
    // Arguments 0 to 7 name a step; any other gives the same general name that the order table
    // holds.
    if (arg < 0 || arg >= static_cast<int>(std::size(cultrites))) return "Ulqatharr";
    return cultrites[arg];
}

const char *deathritename(int arg)
{
    // Argument 9 becomes index 0 and 16 becomes 7. Arguments 8 and 17 give -1 and 8, and both fall
    // back to the general name.
    int i = arg - firstdeathrite;
    if (i < 0 || i >= static_cast<int>(std::size(deathrites))) return "Attend funeral";
    return deathrites[i];
}

// A case either picks another text and breaks to the common line at the end, or writes the buffer
// itself and returns. A case that wrote the buffer and then broke out would have its work
// overwritten by the plain text.
void hostorderformat(const hostorderfacts &f, char *buf, int size)
{
    // Without room for even the closing zero nothing is written. Otherwise the buffer is a valid
    // empty string from the start, and snprintf cuts longer texts to size - 1 characters.
    if (!buf || size < 1) return;
    buf[0] = 0;
    const char *text = hostordername(f.order);
    switch (f.order) {
    case ho_defend:
        if (f.siege) text = "Siege";
        break;
    case ho_hide:
        // Hiding with a destination other than the present province is a sneaking move: at
        // province 12, arg[0] = 15 reads "Sneak", while 12 or 0 stays "Hide".
        if (f.arg[0] >= 1 && f.arg[0] != f.lnr) text = "Sneak";
        break;
    case ho_ritual:
        ritualtext(f, "", buf, size);
        return;
    case ho_monthlyritual:
        ritualtext(f, " (monthly)", buf, size);
        return;
    case ho_forge:
        std::snprintf(buf, size, "Forge %s", orempty(f.item));
        return;
    case ho_monthlyforge:
        std::snprintf(buf, size, "Forge %s (monthly)", orempty(f.item));
        return;
    case ho_callgod:
        if (f.disciple) text = "Call Disciple";
        break;
    case ho_buildfort:
        // With fortbad set, neither the fort's name nor the months are read.
        if (f.fortbad)
            text = "Build fort ???";
        else {
            std::snprintf(buf, size, "Build %s, %d months remaining", orempty(f.fort), f.fortmonths);
            return;
        }
        break;
    case ho_slaves:
        if (f.heathens) text = "Mobilize Heathens";
        break;
    case ho_cultrite:
        // The leader's own text goes before the name of the step; a null or empty one falls back
        // to cultritename.
        text = f.riteleader && f.riteleader[0] ? f.riteleader : cultritename(f.arg[0]);
        break;
    case ho_deathrite:
        text = deathritename(f.arg[0]);
        break;
    case ho_pearls:
        std::snprintf(buf, size, "Cultivate pearls (%d)", f.arg[0]);
        return;
    case ho_carcasses:
        std::snprintf(buf, size, "Carcass collection (%d)", f.arg[0]);
        return;
    // Orders without a case keep their table name, and codes missing from the table keep "Unknown
    // order".
    default:
        break;
    }
    // The text goes through %s and is not used as the format, since riteleader comes from outside
    // and may hold a percent sign.
    std::snprintf(buf, size, "%s", text);
}
