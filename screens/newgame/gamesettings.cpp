/*
 * Runs the settings box of a new game as a loop that clears and rebuilds the box for each code it
 * receives. choosegameinfoscreen owns the loop: it draws the tab named by s.tab, waits in
 * modechange, copies the throne sliders back into gameinfo and offers the code to gisetcmd before
 * handling the rest itself. The tab builders read the game's rules from gameinfo, while toggles,
 * map choice and layouts live in the gisetstate. A row reports a click by its code; toggles and
 * sliders also get the address of their value.
 */
#include <cstdio>
#include <cstring>

#include "gamefiles/fileheader.h"
#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/controls/controls.h"
#include "gui/dialogs/boxmsg.h"
#include "gui/dialogs/prompts.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "gui/layout/slots.h"
#include "map/list/maplist.h"
#include "map/reader/mapfile.h"
#include "newgame/create/gameinfo.h"
#include "newgame/create/gamesettings.h"
#include "newgame/create/gisetrules.h"
#include "newgame/create/partrules.h"
#include "runtime/arith.h"
#include "runtime/fileops.h"
#include "runtime/gamename.h"
#include "runtime/strutil.h"
#include "screens/dialogs/headings.h"
#include "screens/dialogs/textpages.h"
#include "screens/newgame/mapscreens.h"
#include "screens/newgame/newgame.h"
#include "world/game/settings.h"
#include "world/tables/worldrecs.h"

namespace {

constexpr int HELPPAGE = 17;
constexpr int MULT_EXIT = 1;
constexpr float LOADEDPICW = 300;  // the loaded map's picture under its option

// The text goes through "%s", so a percent sign in a help text is shown as it stands and not read
// as a format directive.
void tip(const char *text) { boxtooltip("%s", text); }

// Draws only: a click on a text row changes nothing here but comes back to choosegameinfoscreen as
// the row's code. Where a rule has several states, the rows follow gameinfo as it is at this
// drawing, so a change shows up when the box is rebuilt.
void worldtab(gisetstate &s)
{
    const gameinforec &g = gameinfo;
    guiheading("World Contents");
    boxtext(GS_STARTPROV, "Number of starting provinces %d", g.startprov);
    tip("The number of provinces that each player starts with.");
    boxtext(GS_INDEP, "Strength of independents %d", g.indepstr);
    tip("A higher value means that independent provinces will be better defended.");
    boxtext(GS_SITES, "Special site frequency %d", g.sitefreq);
    tip("Increase this value to get more magic sites in the world.");
    // One value off 100 is enough for "altered": 100, 100, 100 with resmult4 at 105 counts as
    // changed. The fourth multiplier is kept apart from the array, so it has to be tested by name.
    const bool plain = g.resmult[0] == 100 && g.resmult[1] == 100 && g.resmult[2] == 100 && g.resmult4 == 100;
    boxtext(GS_MULTIPLIERS, "%s", plain ? "Resource multipliers: default" : "Resource multipliers: altered");
    tip("Change the income/resource/recruitment/supply values for the entire world.");
    endsubbox();

    guiheading("The Divine Rules");
    if (g.eventfreq == 1) {
        boxtext(GS_EVENTSCOMMON, "Random events are common");
        tip("Use common events for slow games where you want much to happen every turn, e.g. PbEM.");
    } else {
        boxtext(GS_EVENTSRARE, "Random events are rare");
        tip("Use rare events for fast games where you don't want to get random events every turn.");
    }
    constexpr const char *STORYTIP = "Story events adds variety to the game by enabling event sequences that go on "
                                     "for a longer time. ";
    // The whole mask has to be set for "all". A plain non-zero test would also accept a value that
    // holds just some of the mask's bits, and the minor setting below might then never be reached.
    if ((g.gameflags & gf_storyall) == gf_storyall) {
        boxtext(GS_STORY, "All story events are enabled");
        boxtooltip("%sSome of these events are very powerful and might be too disruptive for multiplayer games.",
                   STORYTIP);
    } else if (g.gameflags & gf_storyminor) {
        boxtext(GS_STORY, "Minor story events are enabled");
        boxtooltip("%sThis setting disables the most powerful story events that might unsuitable for a "
                   "multiplayer game.",
                   STORYTIP);
    } else {
        boxtext(GS_STORY, "Story events are disabled");
        boxtooltip("%sSome of these events are very powerful and might be too disruptive for a multiplayer game.",
                   STORYTIP);
    }
    // The order of the tests decides when both flags are set: hidden nation info wins and the
    // score graphs are not mentioned. Each of the three states has its own code, so the click
    // itself tells which state was on show.
    if (g.gameflags & gf_nonationinfo) {
        boxtext(GS_NATINFOOFF, "Info on other nations is disabled");
        tip("You'll get no info on other players, not even which nations are in the game. Spells and spies that "
            "reveal the score graphs of other players will be useless.");
    } else if (g.gameflags & gf_scoregraphs) {
        boxtext(GS_GRAPHSON, "Score graphs are enabled");
        tip("You'll be able to see the score graphs of all nations.");
    } else {
        boxtext(GS_GRAPHSOFF, "Score graphs are disabled");
        tip("You'll only be able to see the score graphs of allied nations, unless your spies or spells gain "
            "knowledge of more than that.");
    }
    // Here the three states share one code, so whoever handles GS_DIPLOMACY must read the flags to
    // know the current state. Weak diplomacy wins should both flags be set.
    if (g.gameflags & gf_weakdiplo) {
        boxtext(GS_DIPLOMACY, "Diplomacy is weak");
        tip("Non-aggression pacts can be broken at will and without warning.");
    } else if (g.gameflags & gf_nodiplo) {
        boxtext(GS_DIPLOMACY, "Diplomacy is off");
        tip("All formal diplomacy is disabled. Normal messages can still be sent however.");
    } else {
        boxtext(GS_DIPLOMACY, "Diplomacy is binding");
        tip("Formal diplomacy is binding and non-aggression pacts cannot be broken without proper warning in "
            "advance.");
    }
    boxtext(GS_HOF, "Hall of Fame entries: %d", g.hofsize);
    tip("A commander entering the Hall of Fame will get a heroic ability that will grow progressively stronger "
        "as long as he remains in it.");
    boxtext(GS_MERCS, "Mercenary slots: %d", g.mercslots);
    tip("Indicates the maximum number of mercenary bands that can be active at any one time.");
    boxtext(GS_GLOBALS, "Global Enchantment slots: %d", g.globslots);
    tip("There can only be a limited amount of global enchantments in the world at once.");
    boxtext(GS_YEARNING, "Artifact yearning chance: %d", g.yearning);
    tip("The Artifact Yearning Chance indicates the chance each month for a new yearning artifact to appear. The "
        "yearning will not start until someone has researched construction level 9 or made something else that "
        "increases the yearning rate.");
    constexpr const char *ARTTIP = "With this limit enabled each player can only forge one unique artifact per "
                                   "month. This enables slower researchers to compete for some of the valuable "
                                   "artifacts as well.";
    // The two states carry different codes, which lets the handler know what the player saw
    // without reading the flag. The level 9 limit below works in the same way.
    if (g.gameflags & gf_artrest)
        boxtext(GS_ARTLIMIT, "Limited unique artifact forging rate");
    else
        boxtext(GS_ARTFREE, "No rate limit on artifact forging");
    tip(ARTTIP);
    constexpr const char *LVL9TIP = "With this limit enabled you will only research one level 9 spell each time. "
                                    "This makes it much more demanding to research all the level 9 spells.";
    if (g.gameflags & gf_lvl9rest)
        boxtext(GS_LVL9LIMIT, "Limited legendary spell research rate");
    else
        boxtext(GS_LVL9FREE, "No limit on legendary spell research");
    tip(LVL9TIP);
    // A level of zero or less stands for "disabled". The code is the same in both cases, so the
    // row opens the level prompt either way.
    if (humanailevel() > 0) {
        boxtext(GS_HUMANAI, "Human AI level: %s", ailevelname(humanailevel()));
        tip("Human players who chose to become AI controlled will get this level of AI.");
    } else {
        boxtext(GS_HUMANAI, "Human AI level: Disabled");
        tip("It is not possible for human players to become AI controlled.");
    }
    // The row appears only when the map brings start provinces of its own; without them there is
    // nothing to switch.
    if (mapstartprovinces()) {
        if (s.specstart)
            boxtext(GS_STARTON, "Special start locations are enabled");
        else
            boxtext(GS_STARTOFF, "Special start locations are disabled");
        tip("Keep this option enabled to honor the hand made start positions of the map file");
    }
    // The current research level is part of the code: level 2 gives GS_RESEARCH + 2. The clamp
    // keeps the code within five values, so a level of 7 gives GS_RESEARCH + 4 and cannot run into
    // the code of another row.
    boxtext(GS_RESEARCH + iclamp(g.research, 0, 4), "%s", researchname(g.research));
    boxtoggle(GS_RANDRES, &s.randres, "Random start research");
    tip("By default the magic scale gives an amount of preresearched magic in random school. Uncheck this option "
        "to spread out the research evenly among the magic schools instead.");
    endsubbox();

    guiheading("Advanced");
    // The mode decides which rows exist: the disciple toggle needs mode 3 or more, "startable by
    // anyone" needs exactly 4, and the cheat prevention row below is left out in mode 4.
    if (s.mode >= 3) {
        boxtoggle(GS_DISCIPLES, &s.disciples, "Disciple game");
        tip("With this option you can create teams with one pretender player and one or more disciple players per "
            "team. Games with disciples are only recommended for advanced players as some combinations will be "
            "very difficult to play.");
    }
    if (s.mode == 4) {
        boxtoggle(GS_ANYONE, &s.anyone, "Startable by anyone");
        tip("With this option set anyone can start the game. By default only the game's creator can start the "
            "game.");
    }
    boxtoggle(GS_RENAMING, &s.renaming, "Renaming allowed");
    tip("This option enables all players to rename their commanders. Gods, prophets and heroes cannot be renamed "
        "even if you choose to allow renaming. Rename by pressing 'r' when inspecting a commander.");
    // Only the presence of a hash is tested. The mask is a fixed text, so it tells nothing about
    // the password's length.
    boxtext(GS_MASTERPASS, "%s", masterhash[0] ? "Master Password: *****" : "Master Password is disabled");
    tip("A master password will enable the host to enter anyone's turns and change their moves or turn them into "
        "computer players");
    if (s.mode != 4) {
        boxtext(GS_CHEATS, "%s",
                g.gameflags & gf_nocheatdet ? "Cheat prevention is disabled" : "Cheat prevention is active");
        tip("When cheat prevention is active Varnholde will detect if someone is trying to cheat and prevent it as "
            "well as informing all players about the attempt. This option should usually be active.");
    }
    // Start positions matter only for teams, so the row follows the toggle above and comes or goes
    // at the next rebuild. Clustered is tested first and wins if both flags are set.
    if (s.disciples) {
        if (g.gameflags & gf_clustered) {
            boxtext(GS_STARTPOS, "Clustered start positions");
            tip("Clustered start positions means that players on the same team will get start positions close to "
                "each other.");
        } else if (g.gameflags & gf_edgestart) {
            boxtext(GS_STARTPOS, "Edge start positions");
            tip("Edge start positions means that players on the same team will start along the same map edge. This "
                "works best for 2 teams on a single wrap around direction or up to 4 teams if the map doesn't wrap "
                "at all. With edge start positions it will take a long time before you encounter any enemies.");
        } else {
            boxtext(GS_STARTPOS, "Free start positions");
            tip("Free start positions means that players can start anywhere on the map and team members will not "
                "necessarily start close to each other.");
        }
    }
    endsubbox();
}

// The array l holds the caller's working copy of the throne counts for levels 1 to 3. The sliders
// get the addresses of its elements, and choosegameinfoscreen stores the result after modechange,
// so l must stay alive until then.
void thronestab(gisetstate &s, int l[3])
{
    const gameinforec &g = gameinfo;
    guiheading("Type of Victory");
    boxcheck(GS_CONQUER, g.victory == vc_conquer, "Conquer all");
    tip("Win by eliminating all other pretender gods.");
    // These three kinds get a row only while they are already in force. Once the player picks
    // conquest or thrones, the row is gone at the next rebuild, so the box offers just those two
    // as new choices.
    if (g.victory == vc_dominion) boxcheck(GS_DOMINION, 1, "Victory by dominion");
    if (g.victory == vc_provinces) boxcheck(GS_PROVINCES, 1, "Victory by provinces");
    if (g.victory == vc_research) boxcheck(GS_RESEARCHWIN, 1, "Victory by research");
    boxcheck(GS_THRONES, g.victory == vc_thrones, "Victory by thrones of ascension");
    tip("Win by claiming enough Thrones of Ascension or by eliminating all other pretender gods.");
    endsubbox();
    // The cataclysm and the throne counts belong to the throne victory alone, so the tab ends here
    // for the other kinds.
    if (g.victory != vc_thrones) return;

    guiheading("Cataclysm");
    boxtoggle(GS_CATACLYSMON, &s.cataclysm, "Enable cataclysm");
    tip("After a certain number of turns a worldwide cataclysm event will occur that forces a pretender to ascend "
        "in a few months time. Enable this if you want to limit the maximum length of a game to a certain number "
        "of turns.");
    // With the cataclysm off the row has code 0 in place of GS_TURNLIMIT, so it cannot open the
    // turn limit prompt. The number in s.turnlimit is kept and shows again when the toggle is
    // turned back on.
    if (s.cataclysm)
        boxtext(GS_TURNLIMIT, "Cataclysm turn limit: %d", s.turnlimit);
    else
        boxtextdimif(0, "Cataclysm turn limit: --");
    endsubbox();

    guiheading("Throne Settings");
    // The top of the slider depends on the throne counts, which may have dropped since the last
    // showing. Clamping before the slider is built keeps its value inside the range 1 to apmax().
    s.ap = clampap(s.ap);
    boxtext(0, "Ascension Points Required");
    tip("The one Pretender God that controls this many ascension points wins the game");
    boxnumitem(GS_APSLIDER, 300, 1, apmax(), 1, &s.ap, 1, 1, 1, 1, 0, apmax());
    struct slider {
        const char *label;
        int max;
        const char *tip;
    };
    // The position in this table is the link to the data: entry i goes with l[i], with GS_L1SLIDER
    // + i and in the end with g.thrones[i]. The entries must therefore stay in the order of levels
    // 1, 2, 3.
    static constexpr slider SLIDERS[] = {
        {"Level 1 Thrones", GS_MAXL1,
         "A province with a level 1 throne is guarded by a slightly larger than usual independent force and will "
         "yield one ascension point and a minor bonus effect to the pretender who claims it. Claiming a throne "
         "requires a pretender, disciple or a level 3 priest."},
        {"Level 2 Thrones", GS_MAXL2,
         "A province with a level 2 throne is guarded by a large independent force and will yield two ascension "
         "points and a good bonus effect to the pretender who claims it. Claiming a throne requires a pretender, "
         "disciple or a level 3 priest."},
        {"Level 3 Thrones", GS_MAXL3,
         "A province with a level 3 throne is guarded by a huge independent force and will yield three ascension "
         "points and a powerful bonus effect to the pretender who claims it. Claiming a throne requires a "
         "pretender, disciple or a level 3 priest."},
    };
    for (int i = 0; i < 3; i++) {
        boxtext(0, "%s", SLIDERS[i].label);
        tip(SLIDERS[i].tip);
        boxnumitem(GS_L1SLIDER + i, 300, 0, SLIDERS[i].max, 1, &l[i], 1, 1, 1, 1, 0, SLIDERS[i].max);
    }
    // An equal total is enough to win: 5 points in the world against 5 required takes the plain
    // row, 4 against 5 takes the one with the warning.
    if (totalap() < s.ap) {
        boxtextaligned(0, 1, 0.2f, 0.2f, 1, "Total number of Ascension Points: %d", totalap());
        tip("Victory only possible by eliminating all other Pretenders");
    } else {
        boxtext(0, "Total number of Ascension Points: %d", totalap());
    }
    endsubbox();
}

// The loaded map's picture as the map list knows it: looked up again only
// when the map's name changes.
struct loadedpicture {
    // The map name that the other fields were looked up for. The arrays borrow the sizes of their
    // sources, so a copied name is not cut.
    char file[sizeof settings.mapfile] = "";
    bool found = false;
    char folder[sizeof maplist[0].folder] = "";
    char image[sizeof maplist[0].image] = "";
    int wrap = 0;
};
// Lives between redraws, as the box is rebuilt for each click and a search of the map list every
// time would be wasteful. choosegameinfoscreen resets it when it opens.
loadedpicture loadedpic;

// The loaded map's picture under its option, when its file is in the map's
// folder.
void loadedmappicture()
{
    loadedpicture &l = loadedpic;
    if (std::strcmp(l.file, settings.mapfile) != 0) {
        // The name is stored before the search, so a failed search is remembered too: found stays
        // false and the following redraws return early without reading the map list again.
        mystrcpy(l.file, settings.mapfile, sizeof l.file);
        l.found = false;
        findmaps("", 0, 0);
        // highestmapfile is the last index in use, not a count, hence the <=. The second test
        // keeps the index below MAXMAPFILES.
        for (int k = 0; k <= highestmapfile && k < MAXMAPFILES; k++) {
            const mapfilerec &m = maplist[k];
            // An entry without a picture is passed over even if its file name matches, so a later
            // entry of the same name can still supply one. The first match with a picture ends the
            // search.
            if (std::strcmp(m.file, settings.mapfile) != 0 || !m.image[0]) continue;
            mystrcpy(l.folder, m.folder, sizeof l.folder);
            mystrcpy(l.image, m.image, sizeof l.image);
            l.wrap = m.wrap;
            l.found = true;
            break;
        }
    }
    if (!l.found) return;
    char path[sizeof l.folder + sizeof l.image + 2];
    const int n = std::snprintf(path, sizeof path, "%s/%s", l.folder, l.image);
    // snprintf returns the length it wanted to write, so a result as large as the buffer means the
    // path was cut. A cut path might name another file and is not used.
    if (n < 0 || n >= static_cast<int>(sizeof path)) return;
    // The order matters: loadmappreview fills bigmap[0], and mappreviewitem takes the picture's
    // proportions from it. Doing this on every redraw is cheap, since loadmappreview returns at
    // once when the same picture is already loaded and not outdated.
    if (!fileexists(path) || !loadmappreview(l.folder, l.image, l.wrap)) return;
    mappreviewitem(LOADEDPICW);
}

// s.mapchoice is 1 to 4 for the random sizes and 9 for the loaded map. That value also decides
// whether the tweaks below are live.
void geographytab(gisetstate &s)
{
    guiheading("Map");
    boxcheck(GS_SMALLMAP, s.mapchoice == 1, "Small random map (10 provinces per player)");
    boxcheck(GS_SMALLMAP + 1, s.mapchoice == 2, "Medium random map (15 provinces per player)");
    boxcheck(GS_SMALLMAP + 2, s.mapchoice == 3, "Large random map (20 provinces per player)");
    boxcheck(GS_ENORMOUSMAP, s.mapchoice == 4, "Enormous random map (25 provinces per player)");
    boxcheck(GS_LOADEDMAP, s.mapchoice == 9, "Loaded map (%s)", settings.mapfile);
    // mapchoice can be 9 while the name is empty, because loadedmap clears the name before the
    // list opens. There is then nothing to look up.
    if (s.mapchoice == 9 && settings.mapfile[0]) loadedmappicture();
    endsubbox();
    guiheading("Random Map Tweaks");
    // The tweaks shape random maps only. For a loaded map the same rows are drawn without their
    // working codes, which keeps the box's form but gives the player nothing to change.
    if (s.mapchoice == 9) {
        boxtextdimif(0, "Layout: ---");
        boxcheck2(0, 0, 1, "Few water provinces");
        boxcheck2(0, 1, 1, "Normal amount of water");
        boxcheck2(0, 0, 1, "Many water provinces");
        boxtoggle(-3, &s.rivers, "Enable Rivers");
        boxtoggle(-3, &s.wrapew, "East/West Wraparound");
        boxtoggle(-3, &s.wrapns, "North/South Wraparound");
    } else {
        boxtext(GS_LAYOUT, "Layout: %s", layoutname(s.layout));
        // The chosen sea part counts only with layout 0. With layout 3 and a stored sea part of
        // 55, sea becomes 45, so "Normal" is checked and all three rows are off; the stored 55 is
        // untouched and returns with layout 0.
        const int sea = s.layout == 0 ? settings.seapart : 45;
        const int off = s.layout != 0;
        boxcheck2(GS_FEWWATER, sea == 35, off, "Few water provinces");
        // Whatever is neither 35 nor 55 counts as normal, for instance 40, so exactly one of the
        // three rows is checked.
        boxcheck2(GS_NORMALWATER, sea != 35 && sea != 55, off, "Normal amount of water");
        boxcheck2(GS_MANYWATER, sea == 55, off, "Many water provinces");
        boxtoggle(0, &s.rivers, "Enable Rivers");
        boxtoggle(0, &s.wrapew, "East/West Wraparound");
        boxtoggle(0, &s.wrapns, "North/South Wraparound");
    }
    endsubbox();
    guiheading("Underground Plane");
    // Stands outside the test above: the cave layout can be chosen for a loaded map as well.
    boxtext(GS_CAVELAYOUT, "Layout: %s", cavelayoutname(s.cavelayout));
    endsubbox();
}

// "Loaded map": the map list's pick becomes the game's map when its file
// and picture names are plain; any other name is refused, as it would
// become a path on the players' and the server's disks.
void loadedmap(gisetstate &s)
{
    // The old name is dropped before the list opens, so a cancelled pick leaves mapfile empty and
    // does not bring the former map back.
    settings.mapfile[0] = 0;
    settings.randmap = 0;
    // choosemap takes no buffer sizes, so the caller must bring arrays large enough for the names
    // it writes.
    char file[MAPTEXTLEN], picture[MAPTEXTLEN], folder[MAPTEXTLEN];
    if (!choosemap(file, picture, folder)) return;
    // The longest name accepted is one character shorter than settings.mapfile, which leaves room
    // for the terminator. Without the length test the copy below could store a cut name that fits
    // no file.
    if (badgamename(file, 0, 1) || badgamename(picture, 0, 1) || std::strlen(file) >= sizeof settings.mapfile) {
        boxmsg("Error: Map filename mustn't contain spaces or other special characters");
        // A refused map falls back to the medium random map, so the choice does not point to a
        // loaded map that was never stored.
        s.mapchoice = 2;
        return;
    }
    mystrcpy(settings.mapfile, file, sizeof settings.mapfile);
    s.mapchoice = 9;
}

// Edits a copy and writes it back on leaving. There is no cancel: Escape and Return both give
// MULT_EXIT, so changes are kept either way.
void multipliers()
{
    gameinforec &g = gameinfo;
    // The box's order is not the storage order: recruitment is shown third but stored in resmult4,
    // and supply is shown fourth but stored in resmult[2]. The assignments after the loop must
    // mirror this line, or the two would change places.
    int v[4] = {g.resmult[0], g.resmult[1], g.resmult4, g.resmult[2]};
    constexpr const char *HEADS[] = {"Money Multiplier", "Resource Multiplier", "Recruitment Multiplier",
                                     "Supply Multiplier"};
    for (;;) {
        clearbox();
        boxtitle("Game Settings");
        for (int i = 0; i < 4; i++) {
            // Runs before each drawing, so a stored value outside the range is corrected as soon
            // as the box opens: 0 becomes 50 and 300 becomes 250.
            v[i] = iclamp(v[i], 50, 250);
            guiheading("%s", HEADS[i]);
            boxnumitem(0, 300, 50, 250, 5, &v[i], 1, 1, 1, 1, 0, 250);
            endsubbox();
        }
        boxtext(MULT_EXIT, "Exit");
        addshortcut(MULT_EXIT, key_esc);
        addshortcut(MULT_EXIT, key_return);
        showbox(-1, -1);
        if (modechange(1, 0) == MULT_EXIT) break;
    }
    g.resmult[0] = int16_t(v[0]);
    g.resmult[1] = int16_t(v[1]);
    g.resmult4 = int16_t(v[2]);
    g.resmult[2] = int16_t(v[3]);
}

void buildsettings(gisetstate &s, int l[3])
{
    clearbox();
    boxtitle("Game Settings");
    setboxwidth(520);
    // The selected tab is passed as a distance from GS_TABWORLD, so the tab codes must follow each
    // other in the order of the labels.
    if (s.mode >= 3)
        boxchoice3(GS_TABWORLD, 500, s.tab - GS_TABWORLD, "World", "Thrones", "Geography");
    else
        boxchoice2(GS_TABWORLD, 500, s.tab - GS_TABWORLD, "World", "Thrones");
    if (s.tab == GS_TABTHRONES)
        thronestab(s, l);
    else if (s.tab == GS_TABGEOGRAPHY && s.mode >= 3)
        geographytab(s);
    else
        worldtab(s);
    boxline();
    boxtext(GS_OK, "Ok");
    addshortcut(GS_OK, key_return);
    // Only modes 1 and 2 offer a way back. In the higher modes Escape has no entry here and Ok is
    // the way out.
    if (s.mode <= 2) {
        boxtext(GS_CANCEL, "Cancel");
        addshortcut(GS_CANCEL, key_esc);
    }
    // These three have no rows in the box and are reached by key alone.
    addshortcut(GS_SAVE, 's');
    addshortcut(GS_LOAD, 'l');
    addshortcut(GS_HELP, '?');
    showbox(-1, -1);
}

}  // namespace

// Returns 1 after Ok and 0 after Cancel. Rule changes go into gameinfo while the box is open, so a
// caller that gets 0 must not assume gameinfo is as it was before.
int choosegameinfoscreen(int mode)
{
    gisetstate s;
    gisetstart(s, mode);
    // The map list is read again for this showing's loaded map.
    loadedpic = loadedpicture{};
    gameinforec &g = gameinfo;
    for (;;) {
        // Taken afresh on each pass, so the sliders also follow a change made by a command or by
        // loaded settings. The counts are stored as bytes, but the sliders need int addresses.
        int l[3] = {g.thrones[0], g.thrones[1], g.thrones[2]};
        gisettoggles(s);
        buildsettings(s, l);
        const int id = modechange(1, 0);
        // The sliders' values count at once: the points' top follows them.
        for (int i = 0; i < 3; i++) g.thrones[i] = uint8_t(l[i]);
        // Run a second time because the player may have flipped a toggle during modechange;
        // gisetcmd should then meet a state that already takes it into account.
        gisettoggles(s);
        // A non-zero result means the code is dealt with and the box is rebuilt. What remains for
        // the switch are mostly the codes that open another box.
        if (gisetcmd(s, id)) continue;
        switch (id) {
        case GS_HUMANAI: sethumanailevel(chooseailevel()); break;
        case GS_MULTIPLIERS: multipliers(); break;
        case GS_MASTERPASS: {
            // Clearing first makes this row the way to remove a password too: a cancelled prompt
            // or an empty answer leaves the game without one.
            setmasterpassword("");
            char pass[33] = "";
            if (askstring2("Enter master password", pass, sizeof pass, 1) && pass[0]) setmasterpassword(pass);
            std::memset(pass, 0, sizeof pass);
            break;
        }
        case GS_LAYOUT: {
            const int k = choosemaplayout();
            // Layout 0 is a valid pick, so only a negative result, a cancelled box, keeps the old
            // layout. The cave layout follows the same rule.
            if (k >= 0) s.layout = k;
            break;
        }
        case GS_CAVELAYOUT: {
            const int k = choosecavelayout();
            if (k >= 0) s.cavelayout = k;
            break;
        }
        case GS_LOADEDMAP: loadedmap(s); break;
        case GS_TURNLIMIT: {
            const int t = asknumber("Turn Limit", "%s", "Turn Limit");
            // Answers below 1 leave the limit alone, others are forced into range: 3 becomes 5,
            // 2000 becomes 999.
            if (t >= 1) s.turnlimit = iclamp(t, 5, 999);
            break;
        }
        case GS_HELP: textpages(HELPPAGE); break;
        case GS_LOAD:
            if (loadgamesettings()) {
                setboxtimeout(10);
                boxmsg("Game settings loaded");
                // The load changes gameinfo, but these four toggles are drawn from s. Without
                // reading them back from the flags the box would go on showing the state from
                // before the load.
                s.disciples = (g.gameflags & gf_disciples) != 0;
                s.anyone = (g.gameflags & gf_anyonestarts) != 0;
                s.randres = (g.gameflags & gf_randres) != 0;
                s.renaming = (g.gameflags & gf_renaming) != 0;
            }
            break;
        case GS_SAVE:
            if (savegamesettings()) {
                setboxtimeout(10);
                boxmsg("Game settings saved");
            }
            break;
        case GS_CANCEL:
            // This break leaves only the switch, so in the higher modes the loop goes on and the
            // box is drawn again.
            if (mode > 2) break;
            clearbox();
            return 0;
        case GS_OK:
            gisetok(s);
            clearbox();
            return 1;
        default: break;
        }
    }
}
