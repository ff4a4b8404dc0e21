// The GL state every drawing starts from, and the sprite drawing's copy of
// the virtual screen.
#pragma once

// Lights, fog off, colour material, blending, depth test and the clear
// colour; light 0 stands above the world.
void initglstate();
// Re-applies light 0's position under the current model view.
void glstatelight();

// The virtual screen that sprite rectangles are given in.
extern int sprvirtw, sprvirth;
void setspritevirtual(int w, int h);
