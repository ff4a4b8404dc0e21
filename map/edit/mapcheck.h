// The map editor's door: a map is opened for editing only when its files
// follow the map-folder rules ({local maps}/{name}/{name}.map beside a
// picture of the same name, no blanks, province markers on the picture),
// and a folder is offered to the workshop only when it holds what an item
// needs. The checks read files; the boxes that tell the player are the
// screen's.
#pragma once

constexpr int EDITMAPNAMELEN = 501;
// The map being edited: the chosen file's name without extension; Save
// writes under it. Empty when no map is open.
extern char editmapname[EDITMAPNAMELEN];

// Results of loadeditmap besides a positive one.
constexpr int EM_NAMES = -2;     // map file and picture named differently
constexpr int EM_FOLDER = -3;    // not inside a folder of its own name
constexpr int EM_NOTITLE = -4;   // the terrain pass found no title
constexpr int EM_NATIONS = -6;   // the nations pass found no title
constexpr int EM_NOMARKS = -7;   // no white marker on the picture

// 1 when the file name holds a blank or a "~".
int badmapfilename(const char *file);
// 2 or 3 when the file is the map of that plane alone, else 0.
int singleplanefile(const char *file);

// Loads the chosen map file (a full path) into the world for editing: the
// picture, its markers, terrain, borders and nations, then the further
// planes and every plane's areas. Answers a positive number when the map
// may be edited, else one of the EM_ codes or MAPREFUSED (the reason in
// maperror). Leaves the world as far as it got.
int loadeditmap(const char *path);
// The player's text for a result that is not positive; expected is the
// folder the map should lie in.
void editmapmessage(int result, char *out, int size);

// The folder of a map chosen for publishing: its entries besides
// vrn6ws_pfid. -1 when it cannot be listed.
int countpublishfiles(const char *folder);
// Why the folder cannot be published ("Bad folder name. ...", "banner.png
// missing", "vrn6ws.txt missing", "Wrong number of files ..."); 1 when it
// can (out empty), 0 with the refusal in out.
int publishfolderok(const char *folder, char *out, int size);
// The item's description: province counts, wraparound and the map's own
// description.
void publishdescription(int p, char *out, int size);
