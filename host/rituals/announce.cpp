// Announcements of global enchantments: the telling texts by enchantment
// number, filled with the casting god's names and pronouns.
#include "host/rituals/announce.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "runtime/exit.h"
#include "world/messages/msgstore.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/nations/nationteams.h"
#include "magic/rituals/ritrules.h"
#include "world/units/pronoun.h"
#include "world/units/unit.h"

namespace {

// Each row holds an enchantment number, the announcement and the warning. A warning begins with
// two line breaks because fill puts nothing between the texts it appends. Number 56 has no
// warning, so its readers outside the team get the announcement alone. The array takes its size
// from its rows, so a new row needs no count changed.
constexpr std::array gemtexts = {
    gemtext{14,
            "There is no fury like that of a divinity scorned. {god}, {title} has decided to punish those that "
            "reject {his} promises by calling down lightning from the sky. {His} fury, while most manifest inside "
            "{his} dominion, strikes mercilessly in all four corners of the world, thus {god} of {nation} has "
            "claimed rulership of all the lands.",
            "\n\nThis insult is unacceptable, the lightning of {god} strikes with impunity at your faithful mocking "
            "your stewardship of their destiny. Quell the fury of {god} before your flock lose faith in your power "
            "and divine right."},
    gemtext{15,
            "{god}, {title} has opened {his} eyes upon the world. Nothing that stirs within {his} dominion escapes "
            "{his} gaze, and {his} servants from {nation} are told of every army that marches there.",
            "\n\nOur armies are watched wherever the faith of {god} is strong. Blind the watcher before every plan "
            "we make is laid bare."},
    gemtext{16,
            "{god}, {title} has torn open the skies. Storms now rage over every land and sea, and the winds obey "
            "the priests of {nation} alone.",
            "\n\nNo archer can aim and no ship sails safely while the storm of {god} rages. Calm the skies before "
            "the storm becomes the weapon of {nation}."},
    gemtext{17,
            "A pillar of fire rises from the lands of {nation}. {god}, {title} feeds the flames, and from them {he} "
            "draws power for {his} mages.",
            "\n\nThe pyre of {god} grows brighter with every month. Put out the flames before {nation} drowns the "
            "world in the magic they bring."},
    gemtext{20,
            "{god}, {title} has woken the old forges beneath the mountains. The smiths of {nation} now make "
            "wonders that no other hands can match.",
            "\n\nEvery blade and every talisman forged in {nation} is now stronger than ours. Silence the forges of "
            "{god} while the gap can still be closed."},
    gemtext{24,
            "The forests have heard the call of {god}, {title}. Trees walk, the undergrowth closes behind "
            "strangers, and the woods of the world turn to the faith of {nation}.",
            "\n\nOur forests are no longer ours. The trees of {god} march against our borders; end the enchantment "
            "before every wood becomes an army."},
    gemtext{27,
            "{god}, {title} has blessed the soil of {his} dominion. Fields yield twice over and the people of "
            "{nation} grow fat and many.",
            "\n\nThe riches of {nation} swell while our fields stay as they were. Break the blessing of {god} "
            "before {his} treasury outgrows ours."},
    gemtext{29,
            "{god}, {title} has committed the act of ultimate evil against the world of the living by putting the "
            "Burden of Time upon the world. As long as this enchantment is active every living being will grow old "
            "and die in a few years time.",
            "\n\nThis spell must be dispelled at once or you can only hope to become God of a world devoid of "
            "living beings."},
    gemtext{30,
            "{god}, {title} has granted health to all who follow {him}. Wounds close, sickness leaves and the "
            "faithful of {nation} age more slowly than any other people.",
            "\n\nThe soldiers of {nation} shake off wounds that would cripple ours. The gift of {god} must be taken "
            "from {his} people."},
    gemtext{33,
            "A grey misery spreads from the lands of {nation}. {god}, {title} has let the world wither so that "
            "{his} mages may feed on its decline.",
            "\n\nOur harvests fail and our people sicken while {god} grows in power. End the misery before nothing "
            "is left to harvest."},
    gemtext{35,
            "{god}, {title} has filled the markets of {his} dominion with coin. Trade flows towards {nation} from "
            "every corner of the world.",
            "\n\nOur merchants carry their gold to {nation}. Break the spell of {god} before our treasury is empty."},
    gemtext{41,
            "A second sun rises over the world at the bidding of {god}, {title}. Its fire burns away the shadows "
            "and all who see it know the glory of {nation}.",
            "\n\nThe second sun of {god} scorches our lands and awes our soldiers. It must be put out before our "
            "people kneel before its maker."},
    gemtext{42,
            "The skies over the dominion of {god}, {title} have turned red. Devils whisper to every soldier within "
            "it, promising power to those who turn on their masters.",
            "\n\nOur own troops are turning on their commanders wherever {god} rules the hearts of men. Silence "
            "the devils before no commander is safe among his soldiers."},
    gemtext{43,
            "{god}, {title} has raised the drowned from the depths. A fleet of ghost ships under an undying admiral "
            "now sails for {nation}, and no coast is safe from its plunder.",
            "\n\nThe ghost fleet of {god} raids our coasts and carries our wealth to {nation}. Sink the armada or "
            "end the enchantment before every harbour burns."},
    gemtext{44,
            "{god}, {title} has called the eternal winter. Snow covers the world and the beasts of the cold hunt "
            "at the bidding of {nation}.",
            "\n\nOur lands freeze and wolves and giants raid our provinces. Break the winter of {god} before our "
            "people starve in the cold."},
    gemtext{46,
            "An ancient oak has taken root in the lands of {nation}. {god}, {title} tends it, and from its boughs "
            "{his} mages draw the power of growing things.",
            "\n\nThe oak of {god} grows mightier every month. Burn it before its roots reach our lands."},
    gemtext{47,
            "The seas churn around a great whirlpool raised by {god}, {title}. From its depths the mages of "
            "{nation} draw the power of the waters.",
            "\n\nThe maelstrom of {god} feeds the mages of {nation}. Still the waters before their power outgrows "
            "ours."},
    gemtext{48,
            "{god}, {title} has opened a well of deep power in the lands of {nation}. The mages who drink from it "
            "return stronger.",
            "\n\nThe well of {god} gives {nation} power we cannot match. Seal it while we still can."},
    gemtext{49,
            "{god}, {title} has thrown open the gate of the winds. Hurricanes now sweep the world at the bidding of "
            "{nation}.",
            "\n\nStorms born from the gate of {god} tear through our provinces. Close the gate before nothing is "
            "left standing."},
    gemtext{51,
            "The faithful of {god}, {title} have been granted guardians. Wherever {nation} rules, the land itself "
            "rises to defend it.",
            "\n\nThe provinces of {nation} now defend themselves with strength no garrison could give. End the "
            "enchantment of {god} before our armies break on them."},
    gemtext{53,
            "Mirages dance over the lands of {nation}. {god}, {title} has cloaked {his} realm in illusions; "
            "phantom armies guard every border and the people rejoice.",
            "\n\nOur scouts no longer know what is real in the lands of {nation}. Dispel the mirages of {god} "
            "before we march against shadows."},
    gemtext{54,
            "{god}, {title} has gathered the magic of the world into {his} own hands. Wherever {his} dominion "
            "reaches, the flow of power bends towards {nation}.",
            "\n\nThe magic of our lands drains away towards {nation}. Break the focus of {god} before our mages "
            "are left powerless."},
    gemtext{55,
            "{god}, {title} has cursed every battlefield within {his} dominion. The fallen do not rest there, they "
            "rise again to serve {nation}.",
            "\n\nEvery soldier we lose in the dominion of {god} rises against us. The curse must be lifted."},
    gemtext{56,
            "Darkness falls over the world. {god}, {title} has swallowed the light of the sun and the stars, and "
            "the creatures of the dark now walk freely beneath the black sky.",
            nullptr},
    gemtext{57,
            "{god}, {title} has torn the fabric of the astral world. Horrors now find their way through the rifts "
            "in ever greater numbers, and only the servants of {nation} seem unafraid.",
            "\n\nThe horrors that {god} has let loose hunt our mages. Mend the astral world before every caster "
            "we have is devoured."},
    gemtext{75,
            "{god} the lord of {nation} has blown in the horn of the hunt. The Wild Hunt once more, as it once "
            "did, roams the glades and forests. The Hunter has heeded the call of the {title} and haunts the "
            "forests of the world in search for the servants of his master's enemies. The priests of other "
            "pretenders huddle in fear and their subjects, noting they cannot protect them, whisper heretical lies "
            "amongst themselves.",
            "\n\nYou must silence the horn of the hunt, and mount the Hunters head above your {rthrone}, how else "
            "can you show that the right to true divinity is yours and yours alone. You must not let this omen of "
            "the upstart of {nation} remain."},
    gemtext{80,
            "{god}, {title} has woken the Kindly Ones. Three avengers now walk the world, hunting the killers, the "
            "blood mages and the enemies of {nation}.",
            "\n\nThe avengers of {god} will come for our commanders. Slay all three before they find us."},
    gemtext{101,
            "{god}, {title} has stolen the sun. The world lies in a grey twilight, and {he} alone holds the light "
            "that was taken from it.",
            "\n\nOur fields wither and our people despair under the stolen sun. Take the light back from {god} "
            "before the world forgets it."},
    gemtext{107,
            "{god}, {title} has bound the faith of {his} allies to {his} own. Temples of {nation} and its friends "
            "burn brighter, and their dominion spreads faster.",
            "\n\nThe faith of {god} spreads through our lands on the strength of {his} allies. Break the bond "
            "before our own priests are preaching {his} name."},
};

// The words one message puts in place of the placeholders. It holds bare pointers and copies
// nothing, so the buffers behind them must outlive every fill call that uses it.
struct godwords {
    // throne belongs to the caster and rthrone to the reader, so rthrone differs from one
    // recipient to the next.
    const char *god, *title, *nation, *throne, *rthrone;
    // The god's unit number, from which the pron_ functions choose the pronouns.
    int unr;
};

// The first of the god's epithets, or a plain title without one.
void firsttitle(int nation, char *out, size_t cap)
{
    const char *t = dominion[nation].titles;
    size_t n = 0;
    // Stops at a comma followed by a space, so "Lord of Ash, Keeper of Keys" gives "Lord of Ash",
    // while a comma inside a word is kept. The last test leaves room for the terminator: with a
    // buffer of 100, at most 99 characters are copied.
    while (t[n] && !(t[n] == ',' && t[n + 1] == ' ') && n + 1 < cap) {
        out[n] = t[n];
        n++;
    }
    out[n] = 0;
    // Reached when the list is empty or begins with the separator, so {title} is not replaced by
    // nothing.
    if (n == 0) std::snprintf(out, cap, "%s", "the Pretender God");
}

// Appends text to what out already holds, putting words in place of the placeholders: with god
// "Orm" and nation "Vale", "{god} of {nation}" becomes "Orm of Vale". cap is the size of the whole
// buffer, not of the room left, and out must already be a terminated string.
void fill(char *out, size_t cap, const char *text, const godwords &w)
{
    // Starting at the present end is what lets the heading, announcement and warning follow each
    // other in one message.
    size_t o = std::strlen(out);
    // One place is kept for the terminator, so a text that does not fit is cut short. With cap 10
    // and 9 characters already there, nothing is copied.
    for (const char *p = text; *p && o + 1 < cap; p++) {
        // Stays null for an ordinary character and for a brace that opens no known key; both are
        // then copied as they stand.
        const char *word = nullptr;
        if (*p == '{') {
            const char *end = std::strchr(p, '}');
            if (end) {
                // The key is the part between the braces: in "{his}" the closing brace is 4 places
                // after p, which gives a length of 3.
                const std::string_view key(p + 1, static_cast<size_t>(end - p - 1));
                // The comparison is exact and minds capitals, so {He} and {he} are separate keys.
                // A new placeholder needs its own branch here, and perhaps a new field in
                // godwords.
                if (key == "god") word = w.god;
                else if (key == "title") word = w.title;
                else if (key == "nation") word = w.nation;
                else if (key == "throne") word = w.throne;
                else if (key == "rthrone") word = w.rthrone;
                else if (key == "he") word = pron_he(w.unr);
                else if (key == "his") word = pron_his(w.unr);
                else if (key == "him") word = pron_him(w.unr);
                else if (key == "himself") word = pron_himself(w.unr);
                else if (key == "He") word = pron_He(w.unr);
                else if (key == "His") word = pron_His(w.unr);
                // Moves to the closing brace, which the loop's own step then passes. For an
                // unknown key p stays on the opening brace, so the whole placeholder appears in
                // the message as written.
                if (word) p = end;
            }
        }
        if (!word) {
            out[o++] = *p;
            continue;
        }
        // The inserted word is not searched for placeholders, so a brace in a god's name stays a
        // plain character. The room is tested for each character, so a long name may be cut too.
        for (const char *q = word; *q && o + 1 < cap; q++) out[o++] = *q;
    }
    out[o] = 0;
}

}  // namespace

// Looks through the rows from the top, so their order does not matter, but of two rows with the
// same number only the first would be found. The pointer leads into the constant table: it stays
// valid for the whole run and must not be freed.
const gemtext *gemtextof(int enchnr)
{
    for (const gemtext &g : gemtexts)
        if (g.enchnr == enchnr) return &g;
    // Not an error: GEM answers it with a general sentence.
    return nullptr;
}

// Builds the message in up to three parts, each appended after the last: a heading chosen by team,
// the announcement, and the warning for readers outside the team. The words are gathered once and
// serve both fill calls.
int GEM(int m, int recipient, int caster, int enchnr)
{
    // Must come before the next line, which uses caster as an index.
    fatalif(caster < 0 || caster >= MAXNATIONS, "GEM: bad ep");
    const int god = kingdom[caster].god;
    // The god's name and unit number are read further down, so the nation needs a god who is a
    // commander with a unit.
    fatalif(god < 0 || god >= MAXCOMS || com[god].unr < 0, "GEM: bad godunr");
    // An unusable message is passed over quietly, unlike a bad caster. The caster is checked
    // first, so a bad one stops the program whatever m is.
    if (m < 0 || m >= MAXMSG || msg[m].msgtype == MSGFREE) return 0;
    // The one answer decides the heading, whether a warning follows, and the value returned.
    const int team = sameteam(recipient, caster);
    char title[100];
    firsttitle(caster, title, sizeof title);
    // A local copy that lasts through both fill calls; a name longer than 99 characters is cut.
    char nation[100];
    std::snprintf(nation, sizeof nation, "%s", nationname(caster, 0));
    // Filled by position, so the order must follow the fields of godwords. All of them are strings
    // but the last, and two swapped ones would compile and only show in the text.
    const godwords w{com[god].name, title, nation, thronename(caster), thronename(recipient), com[god].unr};
    char *out = msg[m].text;
    const size_t cap = MSGTEXTLEN;
    // Text already in the message is kept, and the heading goes after it.
    const size_t n = std::strlen(out);
    if (team)
        std::snprintf(out + n, cap - n, "A global enchantment for %s.\n\n", w.god);
    else
        std::snprintf(out + n, cap - n, "A dire portent.\n\n");
    const gemtext *g = gemtextof(enchnr);
    // A number without a row, such as 58, gives every reader this one sentence after the heading,
    // and nobody a warning.
    if (!g) {
        // Measured again because the heading has moved the end of the text; the old n would
        // overwrite it.
        const size_t k = std::strlen(out);
        std::snprintf(out + k, cap - k, "%s has cast a global enchantment.", nationtitle(caster, 1, 0));
        return team;
    }
    fill(out, cap, g->announce, w);
    // When only the warning is missing, team is 0 here, so a reader outside the team still gets
    // the answer 0.
    if (team || !g->warning) return team;
    fill(out, cap, g->warning, w);
    return 0;
}
