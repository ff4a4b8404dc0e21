// Item conversion: the layout hands each placed item with a fresh gui area
// here; the area takes the item's values and the rules of its type (rows of
// text, fitted sprites, sliders, input focus, bars, layout callbacks,
// clips), then areas that lie wholly off the screen are dropped.
#pragma once

// What the layout knows of the box while it converts one item.
struct layoutctx {
    float left;        // the box's left edge
    float cw;          // the current content width
    float startw;      // the content width the layout started with, whole
    float bottom;      // the visible band's bottom
    float vish;        // and its height
    int align;         // 8 left, 9 centred, 49 right
    float pen;         // x of the pen, -1 at the start of a line
    float fade;        // 0.5 with the fade effects, else 0
};

// Fills area a from item i (placed at the area's x, y and w already).
void convertitem(int i, int a, layoutctx &c);
// Drops the newest area when it is a tab or lies wholly off the screen.
void dropoffscreenarea();
