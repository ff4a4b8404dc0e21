// The encounter-map editor of the battle view: its keys and clicks, its
// window, loading and saving maps and choosing the ground tile or terrain
// monster to lay.
#pragma once

// Acts on an edit-mode id with the cursor's ground point (wx, wz) and its
// square (cx, cy, -1 off the field); 1 when it was one.
int editaction(int id, float wx, float wz, int cx, int cy);
// The left button in edit mode: lays the chosen tile or places the chosen
// terrain monster.
void editclick(float wx, float wz, int cx, int cy);
// The editor's window, shown until "Ok".
void editmenu();
// Chooses a map in the data folder and lays it over an emptied field.
void editload();
// Chooses a name and writes the field's map there.
void editsave();
// The file name a typed map name becomes: trailing blanks trimmed, ".zemp"
// added when missing; 0 (and out empty) for a name that is empty or would
// leave the data folder ('/', '\', "..").
int editmapname(const char *typed, char *out, int size);
// Saves the field's map under the typed name in the folder; 1 written, 0
// refused or failed (the player is told in a message box, the field stays).
int editsaveas(const char *folder, const char *typed);
// Loads the map file over an emptied field; 0 (told in a message box) when
// the file is not a readable map.
int editloadfile(const char *path);
// A list of the monster types with a picture (and, with attr 1 or more,
// that attribute above 0): the chosen type, -1 for "Cancel".
int terrmonchooser(const char *title, int attr);
// The list of ground tiles: the chosen kind, -1 for "Cancel".
int pickterrkind();
