// Putting a unit and its mount group into a province.
#pragma once

// Puts a unit and its mount group into a province.
void setulnr(int unr, int lnr);
