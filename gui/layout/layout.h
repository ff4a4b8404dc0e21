// The box layout: a shown box's items become gui areas. showbox opens a
// record on the box stack and lays the box out; while a screen waits, every
// frame drops all areas and lays every shown box out again from its items,
// so areas are remade each frame in the same order while the items, the box
// records, the scroll state and the input focus persist. Main thread only.
#pragma once

// Starts a new box: the items, gui areas, help texts, shortcuts, the box
// stack and the box settings all start again.
void clearbox();
// The same, keeping the dragged knob, the scroll area, the maximum height,
// the focused field and its cursor and the modal id.
void clearboxlight();
// Lays out box n (0 .. 4) again, or (n -1) opens a new box of the items
// added since the last one, at the position asked for.
void guicallback(int box, float x, float y);
// Drops the gui areas and lays every shown box out again (each frame of a
// wait); nothing while no box is shown.
void relayoutboxes();
// 1 when (x, y) lies over box 0 (with its margin).
int overbox(float x, float y);
// Keeps the mouse position for boxes placed at the mouse.
void grabmousepos();
// Height of everything added so far.
float contentheight();
// Puts the box settings back without touching items or areas.
void resetboxstate();
