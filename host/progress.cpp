// Home of least behaviour until the host step's window caption lands: the
// caption goes to the log only.
#include "host/progress.h"

#include "runtime/log.h"

void showprogress(const char *caption) { dbg3("progress: %s\n", caption); }
