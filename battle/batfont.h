// The battle view's font file.
#pragma once

extern char batfontpath[2500];

// Sets the battle font to "guifont.ttf" in the data folder. Called once at
// start-up, after the folders are known.
void setbatfontpath();
