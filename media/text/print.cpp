#include "media/text/print.h"

// Home of the text layer.
void InitPrint() {}
