// The common preparation every start runs before the first screen.
#pragma once

// Makes the temporary folder afresh (the old one and its files go), makes
// the save folder, resets the world and runs the start check of the data.
void general_init();
