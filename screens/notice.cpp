#include "screens/notice.h"

// Home of the information screens' notices: none is ever set yet.
void fadingnotice() {}
