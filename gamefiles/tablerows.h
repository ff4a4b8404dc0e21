// Single rows of the compiled-in data tables in the game files' binary
// conventions, and small helpers of the file layer.
#pragma once

#include <cstdint>
#include <cstdio>

void put_spellrow(int row, FILE *f);
void get_spellrow(int row, FILE *f);
void put_itemrow(int row, FILE *f);
void get_itemrow(int row, FILE *f);
void put_armorrow(int row, FILE *f);
void get_armorrow(int row, FILE *f);
void put_weaponrow(int row, FILE *f);
void get_weaponrow(int row, FILE *f);
void put_monrow(int row, FILE *f);
void get_monrow(int row, FILE *f);

// Copies a 16-bit matrix into a target of another shape; cells outside the
// source get the filler.
void copymatrix16(const int16_t *src, int srows, int scols, int16_t *dst,
                  int drows, int dcols, int16_t filler);
// 1 when the unit's hit points are above 0.
int unitalive(int unr);
// The turn-file visibility test of a unit under a second name.
int unitorlinkintrn(int nation, int unr);
// Drops one record of eleven 32-bit values of an obsolete block.
void skip11(FILE *f);
// Drops a highest index H and H + 1 such records.
void skip11list(FILE *f);
