// The recording mode: screens run without a window. The frame loop takes
// its input from a script instead of the event pump and, in place of
// drawing, writes each frame as text: the gui areas in slot order with the
// values their type uses, the shortcut table, the popup chosen, the focused
// field and the id the gui step returned. The virtual screen is fixed (800
// x 600 unless asked otherwise), time runs on the test clock, texts are
// measured by the fixed metric and textures are made without GL (sizes as
// loaded, no GL object). A test runs a screen against a script and
// compares the record with a golden text.
//
// The script: one line per frame, words separated by blanks; an empty line
// (or "-") is a frame without input, a line starting with "#" is no frame.
//   move X Y      the mouse to (X, Y) in virtual units, y up
//   moveby DX DY  the mouse by (DX, DY) virtual units from where it is
//   click X Y     move there and press the left button for this frame
//   rclick X Y    the same with the right button
//   press B       buttons B (1 left, 2 right, 4 middle) pressed this frame
//   hold B        buttons B held down from this frame on; release lets go
//   release
//   key K         key code K (a number or a name: esc, return, tab, ...)
//   down K        key K held down from this frame on (ctrl, shift, alt,
//                 altgr, ...)
//   up K          key K let go after this frame's step
//   type TEXT     the letters of TEXT (to the end of the line) as typed
//   wheel N       N wheel notches (positive up)
//   clickon TEXT  move to the middle of the first item with an id whose
//                 text begins with TEXT (to the end of the line) and press
//                 the left button; nothing when the frame shows none
//   clickid I     move to the middle of the first area with the code I and
//                 press the left button; nothing when the frame shows none
//   rclickid I    the same with the right button
//   await TEXT    no frame of its own: the script holds (frames without
//                 input) until a frame shows an item whose text begins
//                 with TEXT, and the next line acts on that frame; after
//                 30000 frames the script ends; a held frame of the
//                 recording mode waits a millisecond for other threads
//   shot PATH     the frame drawn next goes to the PNG file PATH (the
//                 whole program's scripted input; nothing is drawn when
//                 recording)
// A frame that asks for input after the script's last line ends the
// recorded screen.
//
// The record, per frame:
//   frame N tick T mouse X Y buttons B
//   guiarea S <Text |Scaled Text |Sprite |TypeN >xX yY wW hH[ text'...']
//       | id I type T rgba R G B A flags F <the values the type uses>[ tip'...']
//   (the boxes and items of the box toolkit)
//   shortcut S key K id I          for every bound slot
//   popup I '...'                  the help text chosen, when one is
//   focus S cursor C               the focused field, when one is
//   hover S id I
//   result I                       what the gui step answered
// and at the end "screen returned" or "script ended". Texts are quoted with
// line breaks as \n and quotes and backslashes escaped.
#pragma once

#include <string>

// 1 while a screen runs under the recording mode.
extern int recordmode;

// Starts the recording mode with the script and a virtual screen of w x h.
// 0 with a message in *err (when not null) for a script it cannot read.
int startrecording(const char *script, int w, int h, std::string *err);
void stoprecording();
// The record written so far.
const std::string &recordtext();

// Runs screen under the recording mode against the script until the script
// is used up or the screen returns: the record. A script that cannot be
// read gives "script: <message>\n".
std::string recordscreen(void (*screen)(), const char *script, int w = 800, int h = 600);

// What the frame loop calls in recording mode: the next frame's input in
// place of the event pump (past the script's end the screen is ended), and
// the frame's record in place of drawing.
void recordinput();
void recordframe(int id);

// One gui area as the record shows it, without a line end.
std::string recordarealine(int slot);
// The same line appended to out.
void recordarealineto(std::string &out, int slot);
// The boxes and their items of the frame, written after the areas; a home
// the box toolkit fills.
void recordboxes(std::string &out);
// The line of the box item in slot (empty outside the item table), and the
// same line appended to out.
std::string recorditemline(int slot);
void recorditemlineto(std::string &out, int slot);
// 1 (the default): an item's or area's line is written once and kept (an
// item's by its slot and by what it is made from, an area's by what it is
// made from) and written again from there while it stays as it was; 0:
// every line is made anew each frame (the plain road, which the kept lines
// must match byte for byte).
extern int recordlinememo;
// Forgets every kept line.
void forgetrecordlines();
// A text on one line of the record, in quotes, its line breaks, quotes and
// backslashes escaped.
std::string recordquoted(const char *s);
// An input field's text as the record keeps it: quoted, and a masked field's
// (style 2) as one '*' a character, as the screen shows it, so a password
// typed into it never reaches the record.
std::string recordfieldvalue(const char *s, float style);

// The whole program under a script (a test setting): each frame's input is
// the next line of the script, read after the window's own events. 1 while
// scriptinputon, 0 with a message in *err for a script it cannot read.
extern int scriptinputon;
int startscriptinput(const char *script, std::string *err);
void stopscriptinput();
// The next frame's input: 1, or 0 when the script is used up.
int scriptinput();
// Reads the setting VRN6_INPUTSCRIPT=path (the script as a file); a file
// that cannot be read or parsed ends the program with a message. Called
// once at start.
void scriptinputfromenv();
