// The gui step and the drawing of the screen's gui areas, as the frame loop
// calls them. The step finds the area under the mouse, chooses the help
// text, animates the areas, hands the keys to the keyboard handling and
// handles presses, drags and the wheel. The drawing is gui/draw/'s.
#pragma once

// One step of the GUI over the frame's input: the id chosen (above 0 a left
// click, negated for a right click), 0 when nothing was chosen. seconds is
// the frame time, (mx, my) the mouse in virtual units (y up), wheel the
// running wheel counter, buttons 1 left, 2 right, 4 middle.
int gui(float seconds, float mx, float my, int wheel, int buttons, int rightclicks);
// The area under (x, y), -1 none: mode 0 any, 1 no inert areas, 2 neither
// inert nor tooltip-only ones. Smaller areas and nearer centres win; among
// close scores the later slot (drawn on top).
int hitarea(float x, float y, int mode);
