// The map pickers of the Game Settings screen: the sortable list of the
// installed maps and the two layout pickers of a random map.
#pragma once

// "Choose Map": the installed maps sorted by name or by their land or sea
// provinces. 1 when a map was picked: the outputs (MAPTEXTLEN bytes each)
// hold its file, picture and folder, and the map's players pass has run;
// 0 cancelled. A right click on a map shows its information box.
int choosemap(char *mapfile, char *picture, char *folder);

// The map's information box: its title, its picture and its description,
// with "Ok" (1) and, for a map of the local map folder, "Delete map", which
// removes its map file and picture after a question (0). withcancel adds
// "Cancel" (0). Wipes the world's provinces to draw the picture: only before
// a game exists.
int mapinfo(int withcancel, const char *file, const char *picture);

// A layout's button: its picture "stem%d.tga" in the program's data folder
// (maplayout, cavelayout) width units wide at the opacity given, or its
// name cut to that width when the picture is not there. The item's index.
int layoutbutton(int id, const char *stem, int index, float width, float alpha, const char *name);

// A map's picture (folder/picture) made the world's first plane's picture
// for a preview, unless it is that already: wipes the world's provinces
// like the information box. False when it cannot be read (an empty or
// unplain picture name is never read).
bool loadmappreview(const char *folder, const char *picture, int wrap);
// The loaded preview drawn into a box item width units wide, as high as
// the picture's aspect makes it; -1 when no picture is loaded.
int mappreviewitem(float width);

// "Random Map Layout": the main world's layout 0..7, -1 cancelled.
int choosemaplayout();
// "Random Cave Layout": the underground plane's layout 0..5, -1 cancelled.
int choosecavelayout();

// The order in which "Choose Map" lists maps 0..count-1 by the sort key
// (1 by title, 2 by land provinces, 3 by sea provinces, the most first;
// negated: the other way round). Equal maps keep their list order.
void sortmaplist(int *order, int count, int key);

// "Map Settings": the map size of a random map (5..8) with its layouts,
// water, rivers and wraparound, or a loaded map (1, the outputs hold it as
// "Choose Map" gave it). "Ok" writes the random map's options; 0 cancelled,
// the options left as they were.
int mapsettingsscreen(char *mapfile, char *picture, char *folder);
