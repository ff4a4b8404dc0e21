#include "gamefiles/tablerows.h"

void put_spellrow(int, FILE *) {}
void get_spellrow(int, FILE *) {}
void put_itemrow(int, FILE *) {}
void get_itemrow(int, FILE *) {}
void put_armorrow(int, FILE *) {}
void get_armorrow(int, FILE *) {}
void put_weaponrow(int, FILE *) {}
void get_weaponrow(int, FILE *) {}
void put_monrow(int, FILE *) {}
void get_monrow(int, FILE *) {}
void copymatrix16(const int16_t *, int, int, int16_t *, int, int, int16_t) {}
int unitalive(int) { return 0; }
int unitorlinkintrn(int, int) { return 0; }
void skip11(FILE *) {}
void skip11list(FILE *) {}
