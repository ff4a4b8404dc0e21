// What the map editor does to provinces and planes, without a screen: the
// terrain switches and the mask kept consistent, the kinds of a border, the
// start teams, provinces inserted into and removed from the picture with
// every link renumbered, neighbours copied from the plane above, the
// counts of the map statistics, the automatic zoom and the files of an
// added plane.
#pragma once

#include <cstdint>

// Switches terrain bit of the province's mask by the editor's rules
// (sea off clears deep sea, deep sea on sets sea, small and large exclude
// each other, and so throne / no throne and warmer / colder), then makes the
// mask consistent. Answers the new state of the bit.
int edittoggle(int lnr, int bit);
// A sea province has no fresh water, swamp, waste or farm; a land province
// no deep sea.
void maskconsistent(int lnr);
// The nine known-site bits.
constexpr uint64_t KNOWNSITEMASK = 0x6fe000;

// The border kinds a Shift-click goes through, and the next of a flag word
// (only flags 1, 2, 4, 16 and 32 change).
constexpr int BORDERCYCLE[] = {0, 36, 33, 2, 18, 4};
int nextborderkind(int flags);
// Moves the link between a and b to its next kind on both sides; the new
// flag word, -1 when they are not linked.
int cycleborder(int a, int b);
// The colour a link's line is drawn in.
void borderkindcolour(int flags, float rgb[3]);

// Start team from a Ctrl+digit: digit 0 removes it, 1..8 give teams 0..7;
// nothing outside 1..highest land.
void setstartteam(int lnr, int digit);

// Province inserted at a: lands a..H-1 move up one slot (links, flags,
// terrain, name and area) and every link to a or above points one higher.
// Province removed at a: its area is cleared, lands a+1..H move down one and
// every link to a or above points one lower. Nothing outside 1..H.
void provinserted(int a);
void provremoved(int a);

// Empties the neighbour lists of the plane's provinces and links each as
// the province of the previous plane nearest its marker is linked. Nothing
// on plane 0.
void replicatenbors(int p);

// The map statistics, over provinces 1..highest land.
struct mapstatsrec {
    int land = 0, sea = 0;
    int plains = 0, swamps = 0, wastes = 0, caves = 0, farms = 0, forests = 0, highlands = 0, mountains = 0;
    int team[7] = {};
    int starts = 0, large = 0, small = 0;
};
mapstatsrec countmapstats();

// The plane's automatic zoom from the spacing of its markers, stored as the
// plane's and the map view's; getautozoom computes it once.
float CalcAutozoom(int p);
float getautozoom(int p);

// The map's dominion colour (red, green, blue, alpha) that the map file
// carries.
uint8_t *mapdomcol();

// Adding a picture as a new plane: the file the picture is copied to beside
// the first plane's picture ("{first}_plane{N}.{ext}"). 1 with the path,
// 0 with the refusal's text in out ("Too many planes", "bad filename
// (_plane)", "bad filetype").
int addedplanefile(const char *chosen, char *out, int size);
// Copies the chosen picture to the path addedplanefile gave and adds the
// plane: markers, guessed areas, neighbours and zoom; it becomes the viewed
// plane. The plane's number, or -1 with the refusal in out ("Failed to
// create '...'").
int addeditorplane(const char *chosen, char *out, int size);
// Drops the last plane (its provinces stay as they are); the viewed plane
// follows. 0 when there is only one.
int removelastplane();
