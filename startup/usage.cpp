// The usage text of --help and the version lines of --version.
//
// The lines are kept in the order they are printed, group by group, so they
// can be read against the option tables. A few lines show a live value: the
// capacity of the unit table, the range of playable nations, or the current
// value of a random-map or sound setting (so --help after --bridges 10 says
// "default 10").
#include "startup/cmdline.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "world/game/settings.h"
#include "startup/version.h"

namespace {

// Tells writeusage how to treat a line: as plain text, or as a printf format with one or two
// numbers to put in. A new kind that needs one number also needs a case in fillvalue, or its line
// prints 0; a kind that needs two numbers needs a case of its own in writeusage, as nations has.
enum class usagefill : unsigned char {
    none,
    // Printed just like none. The separate value only marks the lines that describe no option: the
    // usage line, the section titles and the example at the end.
    heading,
    maxunits,     // the unit table's capacity
    nations,      // first and last playable nation
    // This kind and those after it are read from settings at the moment of printing, while
    // maxunits and nations use constants of this file. The word default in their lines is
    // therefore true only as long as nothing has changed the setting.
    bridges,
    extraislands,
    seapart,
    cavepart,
    randpitch,
};

// One printed line. The two fields have to agree: with none or heading the text goes out as it
// stands, with nations it must hold exactly two %d, and with the other kinds exactly one.
struct usageline {
    // Points to a string literal, so there is nothing to free. It carries its own line end,
    // because neither fputs nor fprintf adds one.
    const char *text;
    // The compiler cannot compare this with the text, as the format reaches fprintf through a
    // variable. A line with more %d than its kind supplies would read an argument that was never
    // passed, which is undefined behaviour.
    usagefill fill;
};

// The short switch, if there is one, takes the first four columns and the long name follows.
// Descriptions start at column 21 in most groups and at column 22 in the victory and random map
// groups, with the colour options further right. Defaults written as digits, such as the 20 of
// --mountpart, are fixed text: changing the setting's start value elsewhere does not change them
// here. Only lines with %d follow the program.
constexpr usageline usagelines[] = {
    {"usage: vrn6 [option(s)] [gamename]\n", usagefill::heading},
    {"options:\n", usagefill::heading},
    {"-v  --version       Print version number and exit\n", usagefill::none},
    {"-d                  Increase debug level\n", usagefill::none},
    {"-g  --host          Generate new turn and exit\n", usagefill::none},
    {"    --verify        Verify all 2h-files and exit (creates .chk files)\n", usagefill::none},
    {"    --statfile      Create a player info file after each turn (stats.txt)\n", usagefill::none},
    {"    --scoredump     Create a score file after each turn (scores.html)\n", usagefill::none},
    {"    --finalhost     Generate new turn, send out final score msg and exit\n", usagefill::none},
    {"-c  --nocredits     Disables the end credits\n", usagefill::none},
    {"    --noedgescroll  Disables edge scrolling\n", usagefill::none},
    {"    --edgescroll    Enables edge scrolling in fullscreen mode\n", usagefill::none},
    {"    --winedgescroll Enables edge scrolling always\n", usagefill::none},
    {"    --askifplayed   Will ask if you want to redo turn if possible\n", usagefill::none},
    {"    --noshowscouts  Do not show allied scouts on map\n", usagefill::none},
    {"    --autoorder     Put new mages on research by default\n", usagefill::none},
    {"    --multimove     Enable multiple turn movement\n", usagefill::none},
    {"    --maxunits X    Sets max nbr of units in a game (default and max %d)\n", usagefill::maxunits},
    {"    --listnations   Prints a list of all nation numbers\n", usagefill::none},
    {"    --forcereqap X  Change req number of Ascension Points in ongoing game\n", usagefill::none},
    {"    --forcecattrn X Change start of cataclysm in ongoing game\n", usagefill::none},
    {"    --nothread      Don't use multithreading\n", usagefill::none},
    {"    --nomappopups   Don't show popups on the main map\n", usagefill::none},
    {"    --nosteam       Do not connect to steam (workshop will be unavailable)\n", usagefill::none},
    {"    --nocrashbox    Don't show a dialogue box with crash message on (Win only)\n", usagefill::none},
    {"    --useolddata    Try to preserve battle replays after upgrading\n", usagefill::none},
    {"    --gamepad       Enable gamepad/joystick inputs\n", usagefill::none},
    {"    --nogamepad     Disable gamepad/joystick inputs\n", usagefill::none},
    {"******* Network Options *******\n", usagefill::heading},
    {"    --lobby         Enter game lobby\n", usagefill::none},
    {"    --lgpasswd XXX  Password for lobby game\n", usagefill::none},
    {"-C  --tcpclient     Connect to a Varnholde multiplayer server\n", usagefill::none},
    {"-S  --tcpserver     Start a Varnholde multiplayer server\n", usagefill::none},
    {"    --tcpquery      Query Varnholde server about game status and exit\n", usagefill::none},
    {"    --ipadr XXX     Use this IP-adr when connecting to server\n", usagefill::none},
    {"    --port X        Use this port nbr\n", usagefill::none},
    {"    --preexec CMD   Execute this command before each new turn\n", usagefill::none},
    {"    --postexec CMD  Execute this command after each new turn\n", usagefill::none},
    {"-t  --hosttime X Y  Host on day X (0=sunday) hour Y (0-23)\n", usagefill::none},
    {"    --minutes X     Set host interval in minutes\n", usagefill::none},
    {"    --hours X       Set host interval in hours\n", usagefill::none},
    {"    --pauseday X    Stop timer on this day (0=sunday)\n", usagefill::none},
    {"    --timeleft X    Hours until first host (default = full host interval)\n", usagefill::none},
    {"    --noquickhost   Don't host just because all turns are done\n", usagefill::none},
    {"    --maxholdups X  Quickhost disregards players that have stalled last X turns\n", usagefill::none},
    {"-n  --nonationsel   No nation selection when resuming a network game\n", usagefill::none},
    {"-o  --onserver      I'm playing on the server, don't ask\n", usagefill::none},
    {"    --noclientstart Clients cannot start the game during Choose Participants\n", usagefill::none},
    {"    --uploadtime X  Game is created after this many minutes.\n", usagefill::none},
    {"    --uploadmaxp X  Game is created if this many players join.\n", usagefill::none},
    {"    --closed X      Nation closed X=nation number (%d-%d)\n", usagefill::nations},
    {"    --easyai X      Nation ai controlled X=nation number (%d-%d)\n", usagefill::nations},
    {"    --normai X      Nation ai controlled X=nation number (%d-%d)\n", usagefill::nations},
    {"    --diffai X      Nation ai controlled X=nation number (%d-%d)\n", usagefill::nations},
    {"    --mightyai X    Nation ai controlled X=nation number (%d-%d)\n", usagefill::nations},
    {"    --masterai X    Nation ai controlled X=nation number (%d-%d)\n", usagefill::nations},
    {"    --impai X       Nation ai controlled X=nation number (%d-%d)\n", usagefill::nations},
    {"    --team X Y Z    X=nation, Y=team, Z=type (type: 1=pretender, 2=disciple)\n", usagefill::none},
    {"    --statuspage XX Create html page called XX that shows who has played\n", usagefill::none},
    {"    --statusdump    Continuously create info on players in a parsable format\n", usagefill::none},
    {"    --nodownlmods   Don't download mods from game server automatically\n", usagefill::none},
    {"    --nomaster      Disallow download/upload turns using the master password\n", usagefill::none},
    {"    --timerwarn X   Warning sound when less than X seconds left (0=disable)\n", usagefill::none},
    {"******* New Game Options *******\n", usagefill::heading},
    {"    --mapfile XXX   Filename of map. E.g. eye.map\n", usagefill::none},
    {"    --randmap X     Make and use a random map with X prov per player (10,15,20)\n", usagefill::none},
    {"    --research X    Research difficulty 0 to 4 (default 2)\n", usagefill::none},
    {"    --norandres     No random start research\n", usagefill::none},
    {"    --hofsize X     Size of Hall of Fame 5-15 (default 10)\n", usagefill::none},
    {"    --mercsize X    Maximum number of Mercs 0-10 (default 5)\n", usagefill::none},
    {"    --globals X     Global Enchantment slots 3-9 (default 5)\n", usagefill::none},
    {"    --indepstr X    Strength of Independents 0-9 (default 5)\n", usagefill::none},
    {"    --magicsites X  Magic site frequency 0-75 (default 40)\n", usagefill::none},
    {"    --eventrarity X Random event rarity 1-2, 1=common 2=rare\n", usagefill::none},
    {"    --richness X    Money multiple 50-300 (default 100)\n", usagefill::none},
    {"    --resources X   Resource multiple 50-300 (default 100)\n", usagefill::none},
    {"    --recruitment X Unit recruitment point multiple 50-300 (default 100)\n", usagefill::none},
    {"    --supplies X    Supply multiple 50-300 (default 100)\n", usagefill::none},
    {"    --masterpass XX Master password. E.g. plumtreegrove\n", usagefill::none},
    {"    --startprov X   Number of starting provinces (1-9)\n", usagefill::none},
    {"    --renaming      Enable commander renaming\n", usagefill::none},
    {"    --scoregraphs   Enable score graphs during play\n", usagefill::none},
    {"    --nonationinfo  No info at all on other nations\n", usagefill::none},
    {"    --weakdiplo     Formal dimplomacy is non-binding\n", usagefill::none},
    {"    --nodiplo       No formal dimplomacy\n", usagefill::none},
    {"    --nocheatdet    Turns off cheat detection\n", usagefill::none},
    {"    --era X         New game created in this era (1-3)\n", usagefill::none},
    {"    --nomods        Disable all mods\n", usagefill::none},
    {"-M  --enablemod XXX Enable the mod with filename XXX\n", usagefill::none},
    {"    --noartrest     Players can create more than one artifact per turn\n", usagefill::none},
    {"    --nolvl9rest    Players research lvl 9 spells as fast as any other spells\n", usagefill::none},
    {"    --teamgame      Disciple game, multiple players on same team\n", usagefill::none},
    {"    --clustered     Clustered start positions for team game\n", usagefill::none},
    {"    --edgestart     Edge start positions for team game\n", usagefill::none},
    {"    --nostoryevents Disable all story events\n", usagefill::none},
    {"    --storyevents   Enable some story events\n", usagefill::none},
    {"    --allstoryevents Enable all story events\n", usagefill::none},
    {"    --newgame       Create a new game and exit (for scripted game creation)\n", usagefill::none},
    {"    --newailvl X    AI level for human players who quit (1-6, def 2)\n", usagefill::none},
    {"    --nonewai       Disable become AI controlled\n", usagefill::none},
    {"******* New Game Victory Condition *******\n", usagefill::heading},
    {"    --conqall        Win by eliminating all opponents only\n", usagefill::none},
    {"    --thrones X Y Z  Number of thrones of level 1, 2 and 3\n", usagefill::none},
    {"    --requiredap X   Ascension points required for victory (def total-1)\n", usagefill::none},
    {"    --cataclysm X    Cataclysm will occur on turn X (def off)\n", usagefill::none},
    {"******* Random Map Options *******\n", usagefill::heading},
    {"    --makemap XXX    Generate a random map with filename XXX and exit\n", usagefill::none},
    {"    --tgapreview     Also make a tga preview for the random map\n", usagefill::none},
    {"    --blueprint XXX  Use this TGA/PNG file as blueprint for random map\n", usagefill::none},
    {"    --blueacc X      0-9, the blueprint accuracy (default 2)\n", usagefill::none},
    {"    --noundercaves   Don't create a underworld plane with caves\n", usagefill::none},
    {"    --riverpart X    0-1000, 0=no rivers (default 100)\n", usagefill::none},
    {"    --bridges X      Bridge chance 0-100, 0=no bridges (default %d)\n", usagefill::bridges},
    {"    --extraislands X Chance of extra islands 0-100, (default %d)\n", usagefill::extraislands},
    {"    --seapart X      Percent of map that is below water level (default %d)\n", usagefill::seapart},
    {"    --cavepart X     Percent of under caves plane that is caves (default %d)\n", usagefill::cavepart},
    {"    --mountpart X    Percent of map that is mountains (default 20)\n", usagefill::none},
    {"    --forestpart X   Percent of lands that are forests (default 20)\n", usagefill::none},
    {"    --farmpart X     Percent of lands that are farm lands (default 15)\n", usagefill::none},
    {"    --wastepart X    Percent of lands that are wastes (default 10)\n", usagefill::none},
    {"    --swamppart X    Percent of lands that are swamps (default 10)\n", usagefill::none},
    {"    --kelppart X     Percent of seas that are kelp forests (default 25)\n", usagefill::none},
    {"    --gorgepart X    Percent of deeps seas that are gorges (default 25)\n", usagefill::none},
    {"    --mapsize W H    Set width and height of random map (default 3000 2000)\n", usagefill::none},
    {"    --mapprov X      Set number of provinces (default 150)\n", usagefill::none},
    {"    --mapscol R G B A   Sea color 0-255 (default 54 54 130 255)\n", usagefill::none},
    {"    --mapdscol R G B A  Deep Sea color 0-255 (default depending on mapscol)\n", usagefill::none},
    {"    --mapccol R G B A   Coast color 0-255 (default depending on mapscol)\n", usagefill::none},
    {"    --mapbcol R G B A   Ground border color 0-255\n", usagefill::none},
    {"    --mapsbcol R G B A  Sea border color 0-255\n", usagefill::none},
    {"    --mapbtopcol R G B A   Top border color 0-255\n", usagefill::none},
    {"    --mapnoise X     Ground color noise 0-255 (default 15)\n", usagefill::none},
    {"    --mapdirt X      Amount of dirt blobs (default 100)\n", usagefill::none},
    {"    --mapdirtcol X   Color variance of dirt blobs (default 5)\n", usagefill::none},
    {"    --mapdirtsize X  Size of dirt blobs (default 100)\n", usagefill::none},
    {"    --borderwidth X  Border width 0-500 (default 100)\n", usagefill::none},
    {"    --hills X        Number of Hills/Craters (default 150)\n", usagefill::none},
    {"    --rugedness X    Rugedness 0-100 (default 30)\n", usagefill::none},
    {"    --seasize X      Sea size, 100=normal land size (default 350)\n", usagefill::none},
    {"    --mapnospr       Don't draw any sprites on the map\n", usagefill::none},
    {"    --nowaterprov    Don't put any capitals in the water areas\n", usagefill::none},
    {"    --vwrap          Make map wrap north/south\n", usagefill::none},
    {"    --nohwrap        Make map not wrap east/west\n", usagefill::none},
    {"    --mapbunch X     When making a bunch, make this many maps (default 12)\n", usagefill::none},
    {"    --quiet          Don't print stuff\n", usagefill::none},
    {"******* Graphics Options *******\n", usagefill::heading},
    {"-w  --window        Run Varnholde 6 in a window\n", usagefill::none},
    {"-u  --fullscreen    Use the entire screen\n", usagefill::none},
    {"    --borderless    Use a borderless fullscreen window\n", usagefill::none},
    {"    --bitplanes X   Try to use a color depth of X bits per pixel\n", usagefill::none},
    {"    --zbuffer X     Try to use a depth buffer of X bits per pixel (default 24)\n", usagefill::none},
    {"-T  --textonly      Use this with --tcpserver to get graphicless server\n", usagefill::none},
    {"    --gamma X       Set gamma function (brightness) 0.1 - 5.0 (default 1.0)\n", usagefill::none},
    {"    --opacity X     Set gui opacity 0 - 100\n", usagefill::none},
    {"-r  --res X Y       Set screen resolution / window size\n", usagefill::none},
    {"    --animback      Use animated backgrounds\n", usagefill::none},
    {"-a  --noanimback    Don't use animated backgrounds\n", usagefill::none},
    {"    --fade          Use fade effects\n", usagefill::none},
    {"-f  --nofade        No fade effects\n", usagefill::none},
    {"    --nopopups      No helpful popups\n", usagefill::none},
    {"    --maxfps X      Maximum nbr of frames per second (default 60)\n", usagefill::none},
    {"    --filtering X   Quality of OpenGL filtering 0-3 (default 2)\n", usagefill::none},
    {"    --maxtexsize X  Max texture size in pixels 8-4096 (default unlimited)\n", usagefill::none},
    {"    --texqual X     Texture quality 1-5 (default 3)\n", usagefill::none},
    {"    --notracers     Visual aid, puts a particle trace after arrows\n", usagefill::none},
    {"    --nomapcolrit   Don't color map remote ritual dots per path\n", usagefill::none},
    {"    --nolightfx     No light effects in battles\n", usagefill::none},
    {"    --partamount X  Max nbr of particles 0-9 (0=none, 4=default, 9=max)\n", usagefill::none},
    {"    --noarcade      Don't draw floating damage numbers\n", usagefill::none},
    {"    --batflash      Flash units green/magenta when receiving buffs/debuffs\n", usagefill::none},
    {"    --nonetinfo     Don't draw timer and flags during network play\n", usagefill::none},
    {"    --glfinish      Flush the graphics pipeline each frame\n", usagefill::none},
    {"    --noglfinish    Don't flush the graphics pipeline each frame\n", usagefill::none},
    {"    --glfullclear   Clear all buffers (color/depth/stencil) every frame\n", usagefill::none},
    {"    --noglext       Don't use any OpenGL extensions\n", usagefill::none},
    {"-x  --fastgrx       Faster and simpler graphics\n", usagefill::none},
    {"    --simpgui       Use a simple GUI without any background textures\n", usagefill::none},
    {"    --gfxlevel X    Graphics level 1-20 (default 10, 14 = very high)\n", usagefill::none},
    {"    --multisample X Use multisampling, X=number of samples (0-16)\n", usagefill::none},
    {"    --renderpath X  Use a different rendering method 0-3 (default 2)\n", usagefill::none},
    {"    --benchmark     Run a graphics benchmark and exit\n", usagefill::none},
    {"    --softmouse     Draw a mouse cursor instead of using the standard OS one\n", usagefill::none},
    {"    --textsize X    Set size of text in percent (small 90, std 100, huge 120)\n", usagefill::none},
    {"    --battextsize X Set size of floating texts in battles (std 100)\n", usagefill::none},
    {"    --nowarnings    Disable warnings for bad graphics drivers\n", usagefill::none},
    {"******* Audio Options *******\n", usagefill::heading},
    {"-s  --nosound       No sound effects or music\n", usagefill::none},
    {"-m  --nomusic       No music\n", usagefill::none},
    {"    --musicvol X    Set music volume, 0-100 (default 100)\n", usagefill::none},
    {"    --fxvol X       Set sound effect volume, 0-100 (default 100)\n", usagefill::none},
    {"    --clickvol X    Set mouse click volume, 0-100 (default 25)\n", usagefill::none},
    {"    --randpitch X   Set max sound effect pitch randomness (default %d)\n", usagefill::randpitch},
    {"    --noturnsound   Don't play a sound when a new turn arrives (network only)\n", usagefill::none},
    {"    --defsound      Use default sound device\n", usagefill::none},
    {"    --directsound   Use direct sound\n", usagefill::none},
    {"    --waveout       Use waveout for sound\n", usagefill::none},
    {"    --sdlsound      Force usage of default sdl sound device\n", usagefill::none},
    {"Example: vrn6 -w    Run Varnholde 6 in a window\n", usagefill::heading},
};

// Each entry ends in its only line break, so the number of entries is the number of lines printed.
// Adding or dropping an option line stops the build until this number is changed too, which
// catches a line lost or doubled by accident while editing the long table.
static_assert(std::size(usagelines) == 198, "the usage text has 198 lines");

// Appears only in the --maxunits line, which ends in "(default and max 600000)". It is a number of
// its own and is not read from the unit table, so a change of that table's capacity has to be
// repeated here.
constexpr int unitcapacity = 600000;
// Together with lastplayable this fills seven lines, --closed and the six that hand a nation to
// the computer, each of which then shows "(5-499)". Both are plain numbers kept here, so a new
// nation range must be entered by hand.
constexpr int firstplayable = 5;
constexpr int lastplayable = 499;

// Gives the number for lines that hold a single %d. The settings are read on each call and nothing
// is kept, so the text shows whatever the settings file and the options parsed so far have left
// there. An option standing after --help comes too late to show, as printusage ends the program.
int fillvalue(usagefill f)
{
    switch (f) {
    // The fixed capacity and not the current setting, because the line states the upper limit. A
    // --maxunits given earlier on the command line leaves this number alone.
    case usagefill::maxunits: return unitcapacity;
    case usagefill::bridges: return settings.bridges;
    case usagefill::extraislands: return settings.extraislands;
    case usagefill::seapart: return settings.seapart;
    case usagefill::cavepart: return settings.cavepart;
    // The one sound setting among the live values; the four above it belong to the random map
    // options.
    case usagefill::randpitch: return settings.randpitch;
    // Covers none, heading and nations, which writeusage handles before it would call this, so the
    // 0 is not printed for them. Because of this default the compiler is unlikely to warn when a
    // new kind has no case here; the sign of that mistake is a 0 in the printed line.
    default: return 0;
    }
}

}  // namespace

// Writes to any open stream and leaves it open and unflushed, so the caller decides when the text
// really goes out and who closes the stream. It changes no settings and does not end the program,
// unlike printusage, which wraps it for the command line.
void writeusage(std::FILE *f)
{
    for (const usageline &l : usagelines) {
        switch (l.fill) {
        case usagefill::none:
        case usagefill::heading:
            // With fputs a percent sign in the text has no special meaning, so a plain line may
            // hold one without doubling it. Once a line is given another kind it becomes a format,
            // and a literal percent sign in it must then be written twice.
            std::fputs(l.text, f);
            break;
        case usagefill::nations:
            // Two numbers are needed here, which fillvalue cannot give, so this kind has its own
            // case. The order of the arguments is the order in the text: first playable, then
            // last. The --closed line comes out as "X=nation number (5-499)".
            std::fprintf(f, l.text, firstplayable, lastplayable);
            break;
        default:
            // Every kind not named above is taken to need one int, to match its %d. With
            // settings.seapart at 30, for example, the --seapart line ends in "(default 30)". The
            // format always comes from the constant table, never from something the user typed.
            std::fprintf(f, l.text, fillvalue(l.fill));
            break;
        }
    }
}

// Does not return, so the rest of the command line is not looked at. SDL_main parses the command
// line after loading the settings file and before it makes the temporary folder or opens a window,
// so the numbers can reflect stored settings and there is no window or sound to shut down.
void printusage()
{
    writeusage(stdout);
    // Exit would flush stdout as well, but only after the functions registered to run at exit.
    // Flushing here puts the text out before any of them has run.
    std::fflush(stdout);
    // Status 0 tells a calling script that asking for help is no error. Exit does not unwind the
    // stack, so destructors of local objects in the functions still running are skipped; static
    // objects are destroyed as usual.
    std::exit(0);
}

// Ends the program in the same way as printusage and with the same status. A script that reads the
// version can rely on two lines: the version with its build time, then the file format and the
// protocol.
void printversion()
{
    // The date and time are those at which this source file was compiled, not those of the whole
    // program. A build that compiles only other files again keeps the old stamp.
    std::printf("Varnholde 6, %s (%s %s)\n", versiontext, __DATE__, __TIME__);
    // The format number is part of the text, while the protocol number is versionnbr, the same
    // value logbanner writes to the log. Raising versionnbr therefore leaves the 620 as it is; a
    // new file format has to be entered here by hand.
    std::printf("Game files of format 620, network protocol %d\n", versionnbr);
    std::fflush(stdout);
    std::exit(0);
}
