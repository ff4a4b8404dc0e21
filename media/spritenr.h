// Sprite numbers of the images in the game's sprite files.
#pragma once

// The sprite number of image n of sprite file file: the first sprite of
// the file's label n (its group of pictures), loading the file. Before the
// sprite files are set up, and for a label the file lacks, 0.
int spritenr(int file, int n);
