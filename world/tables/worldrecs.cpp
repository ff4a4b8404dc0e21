/*
 * Defines the storage for the shared world records; what has no initialiser here starts as zero.
 */
#include "world/tables/worldrecs.h"

std::array<enchrec, MAXENCH> ench;
int highestench = -1;

std::array<mercrec, MAXMERC> merc;
uint8_t merctaken[MERCTEMPLATES];

// Zero is not the free mark, which is -1, so until the slots are filled it is highestdelayed at -1
// that shows none in use.
int32_t delayevt[MAXDELAYED];
int32_t delayval[MAXDELAYED];
int16_t delaylnr[MAXDELAYED];
int16_t delayturn[MAXDELAYED];
int highestdelayed = -1;

int32_t fkr[MAXFKR][3];
int highfarkillrit = -1;

gameinforec gameinfo;
int turn = -1;

uint8_t warmatrix[MAXNATIONS][MAXNATIONS];
uint8_t lastdiplo[MAXNATIONS][MAXNATIONS];
uint8_t negdiplo[MAXNATIONS][MAXNATIONS];

int8_t itemsinplay[MAXITEMS];
int16_t heroesseen[MAXHEROES];
int highesthero = -1;
int32_t hoflist[HOFLEN];
char passwd[MAXNATIONS][PASSWDLEN];
uint64_t passwdkey[4];

int32_t scoretab[SCORELEN];
uint8_t worldtab1[26000];
uint8_t worldtab2[4000];
uint8_t worldtab3[4000];

int lastmonster = -1;
int monsprmax = 0;
int itemsprmax = 0;
