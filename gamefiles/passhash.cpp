#include "gamefiles/passhash.h"

int hashpassword(const char *, char *out) { out[0] = 0; return 0; }
int checkpassword(const char *, const char *) { return 0; }
int ispasswordhash(const char *) { return 0; }
