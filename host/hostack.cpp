#include "host/hostack.h"

#include "runtime/exit.h"

int hosting = 0;

// Writing the acknowledgement files comes with the host step.
void hostack(int) {}

namespace {

// A host step that ends in a fatal error tells whoever waits on it.
void failedhost()
{
    if (hosting) hostack(2);
}

[[maybe_unused]] const bool torndown = (setteardown(teardown::hostack, failedhost), true);

}  // namespace
