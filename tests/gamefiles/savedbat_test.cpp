// The nation's saved battle orders travel in its record: a slot set by
// name comes back from the file by name, and the record's bytes are those
// of its raw fields.
#include <cstring>

#include <gtest/gtest.h>

#include "gamefiles/nationio.h"
#include "recfix.h"
#include "world/nations/kingdom.h"
#include "world/nations/savedbat.h"

namespace {

constexpr int SAVER = 9;

TEST(SavedBattleOrders, ASlotComesBackFromTheFile)
{
    freshrecords();
    scratchstream plain;
    put_kingdom(SAVER, plain.f);
    int16_t *v = savedbatslot(SAVER, 7);
    v[sbf_kind] = sbk_commander;
    v[sbf_order] = 13;
    v[sbf_target] = 0;
    const int16_t script[] = {-3, 412, -5, -1, -1};
    for (int i = 0; i < 5; i++) v[sbf_script + i] = script[i];
    savedbatflag(SAVER, 7) = SAVEDBAT_CONSERVATIVE;
    scratchstream s;
    put_kingdom(SAVER, s.f);
    const std::string bytes = s.bytes();
    EXPECT_EQ(bytes.size(), plain.bytes().size()) << "the layout stays";
    EXPECT_NE(bytes, plain.bytes());
    std::memset(kingdom[SAVER].kval5, 0, sizeof kingdom[SAVER].kval5);
    kingdom[SAVER].pathbyte2[7] = 0;
    s.rewind();
    get_kingdom(SAVER, s.f);
    v = savedbatslot(SAVER, 7);
    EXPECT_EQ(v[sbf_kind], sbk_commander);
    EXPECT_EQ(v[sbf_order], 13);
    for (int i = 0; i < 5; i++) EXPECT_EQ(v[sbf_script + i], script[i]) << i;
    EXPECT_EQ(savedbatflag(SAVER, 7), SAVEDBAT_CONSERVATIVE);
    EXPECT_EQ(kingdom[SAVER].kval5[56], sbk_commander) << "slot 7 starts at value 56";
    freshrecords();
}

}  // namespace
