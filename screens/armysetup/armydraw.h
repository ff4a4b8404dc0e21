// The small drawings of an army's battle set-up: a squad's token, a squad's
// units in a row with its morale, a commander's order line, the picture of
// where an army deploys, the magic path marks of a commander and the marks
// of a unit's afflictions. Each adds gui areas in the rectangle given (x, y
// the lower left corner, y up); they run while a box is laid out.
#pragma once

// The card of one squad: "%d units", its battle order, its monster type
// three times. State 1 highlights it, 2 lays a light veil over it; the
// pictures answer the code.
void drawsquadtoken(int squad, float x, float y, float w, float h, int state, int code);
// Drawing callback of a squad's line on the Army Setup screen, value
// commander * 16 + slot: the squad's units as pictures in a row (each
// answering 200000000 + unit, dimmed while another squad's units are
// picked), then its morale
// label answering 70000000 + squad key. A commander part past the table
// ends the program ("drawsquadcb: bad cnr").
void drawsquadcb(float x, float y, float w, float h, int value);
// One commander's order line: each script entry a text answering
// 90000000 + commander * 10 + entry, then his order (or "<set battle
// orders>") and the conservative gems mark, answering 700000 + commander.
void drawcomorders(int cnr, float x, float y, float w, float h);
// The little field of an army's deployment: the nation's commanders on
// the screen's province or heading to its destination, their squads as
// rectangles by formation and size; the highlighted commander or squad
// outlined in white, guide lines with grid. A code above 0 makes the whole
// picture one click area.
void drawplacement(int code, float x, float y, float w, float h, int lnr, int dest, int nation, int hcom, int hsquad,
                   int grid);
// The Army Setup screen's army with one squad (value: the squad key) or
// one commander (value: the commander) highlighted.
void drawsquadplacementcb(float x, float y, float w, float h, int value);
void drawcomplacementcb(float x, float y, float w, float h, int value);
// The commander's level in each magic path as that many path marks in a
// row of marks size high, from (x, y): the width used.
float drawpathicons(int cnr, float x, float y, float size);
// While Tab is held: the unit's afflictions, damaged shield and armour,
// curse and scar souls as small marks from (x, y) rightwards, the
// afflictions' names as their help text. The width used.
float drawunitmarks(int unr, float x, float y, float size);
// 1 when the rectangle lies wholly outside the clip of the box being laid
// out: a long list draws only the rows scrolled into sight.
int outsideclip(float y, float h);
// Picture size of a unit in a row of base size (the monster's drawing
// size applied).
float unitpicsize(int unr, float base);
