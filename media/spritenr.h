// Sprite numbers of the images in the game's sprite files.
#pragma once

// The sprite number of image n of sprite file file. Until the sprite files
// are loaded every image answers 0.
int spritenr(int file, int n);
