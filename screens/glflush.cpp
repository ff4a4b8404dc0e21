#include "screens/glflush.h"

#include "runtime/exit.h"

// Nothing is held on the GPU until the graphics layers exist.
void flushopengl() {}

namespace {
[[maybe_unused]] const bool torndown = (setteardown(teardown::glflush, flushopengl), true);
}
