#include "gamefiles/fileheader.h"

int fileversion = FILEVERSION;
int filegamenumber = 0;
char lastheaderstr2[HDRSTRLEN];
int rfhresult = 0;
char lastcreatedfile[2600];
int newlordslot = 0;
char masterhash[HDRSTRLEN];

void setmasterpassword(const char *) {}
FILE *createfileheader(const char *, int, int, int, int, const char *, int, int) { return nullptr; }
FILE *rfh(const char *, int, int, int, int, int *, char *, int, int *, int *) { return nullptr; }
int gamefilepath(char *, int, const char *, int, int, int) { return 0; }
void pcs(const char *, FILE *) {}
void getlcstring(char *buf, FILE *, int cap) { if (cap > 0) buf[0] = 0; }
int trygetlcstring(char *buf, FILE *, int cap) { if (cap > 0) buf[0] = 0; return 0; }
void setfileversion(int v) { fileversion = v; }
