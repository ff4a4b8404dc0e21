#include "world/units/unit.h"

#include <cstddef>
#include <type_traits>

#include "world/tables/guards.h"
#include "world/units/sidegen.h"

// Zero-initialised statics: the pages stay untouched until a game uses them.
// A guard word follows each table: a write past its end changes it.
#if defined(__GNUC__) && defined(__ELF__) && defined(__x86_64__)
// The unit table starts 8 bytes past a cache line, so that each record's
// bytes 120..183 (type, hit points, province, owner, battle state, both
// waits, morale, fatigue) share one line: the battle tick's countdown reads
// the hit points and the waits of every unit on the field each pass, and
// much of the battle reads the hit points with the owner or the waits. The
// record's first 248 bytes still lie on four lines. The rows are trivial
// records, zeroed as any static, so the table is the bytes of the space.
static_assert(std::is_trivially_default_constructible_v<unitrec> && std::is_trivially_destructible_v<unitrec>);
struct alignas(64) unitspace {
    char lead[8];
    std::array<unitrec, MAXUNITS> rows;
    int32_t guard;  // the table's guard word, right after its last row
};
extern "C" {
unitspace unitspacerows;
}
static_assert(offsetof(unitspace, rows) == 8);
static_assert(sizeof(unitspace::rows) == 153600000);
static_assert(offsetof(unitspace, guard) == 8 + 153600000);
asm(".globl unit\n\t.type unit, @object\n\t.size unit, 153600000\n\t.set unit, unitspacerows + 8");
asm(".globl guardword1\n\t.type guardword1, @object\n\t.size guardword1, 4\n\t.set guardword1, unitspacerows + 153600008");
#else
std::array<unitrec, MAXUNITS> unit;
int32_t guardword1;
#endif
std::array<comrec, MAXCOMS> com;
int32_t guardword2;
int highestunit = -1;
int highestcom = -1;
uint32_t unitsidegen = 0;
