#include "battle/setup/batstart.h"

squadsizerec squadsizes[SQUADSIZES];
int squadsizehi = -1;
int16_t overkill[500];

void tmpgems(int) {}
void loadbatmap(const char *, int, int) {}
const char *batmapname(int *planttrees, int *colorize)
{
    if (planttrees) *planttrees = 0;
    if (colorize) *colorize = 0;
    return "random";
}
void cetu(int, int) {}
void createfirewalls(int) {}
void setupbtl(int, int, int) {}
void setupsquadsatease(int, int, int, int) {}
void batstartsum(int) {}
void createsquadsizes() {}
int squadstartsize(int squad) { return squad == -1 ? 1 : 0; }
void clearsquadsizes() { squadsizehi = -1; }
void clearoverkill() {}
int calcoverkill(int) { return 0; }
void blessside(int, int) {}
int32_t unitchecksum() { return 0; }
