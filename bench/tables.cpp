// The benchmarks run with the program's memory set-up: huge pages for the
// tables, asked before anything touches them.
#include "runtime/platform.h"

namespace {

__attribute__((constructor(101))) void earlytables()
{
    hugetables();
}

}  // namespace
