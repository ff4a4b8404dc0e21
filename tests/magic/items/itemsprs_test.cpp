// Item sprite labels: values of the form label * 1000 + offset become
// sprite numbers of the item sprite file.
#include <gtest/gtest.h>

#include "world/tables/item.h"
#include "magic/itemsprs.h"
#include "runtime/exit.h"

namespace {

// Runs applyitemlabels on five fixture items, with the table's end at row 6, and checks the sprite
// numbers it writes back in place or the exit it takes on one too large.
class ItemSprites : public testing::Test {
protected:
    void SetUp() override
    {
        nocrashbox = 1;
        resetitems();
        for (int i = 1; i <= 5; i++) {
            clearitem(i);
            setitemname(i, "Fixture item");
        }
        setitemend(6);
    }
    void TearDown() override { resetitems(); }
};

TEST_F(ItemSprites, LabelsBecomeSpriteNumbers)
{
    const int labels[] = {0, 120, 300};
    // 2005 is label 2 with offset 5, and labels[2] is 300, giving 305. 7010 asks for label 7 of a
    // three-entry list, so only its offset 10 remains.
    struct row {
        const char *why;
        int before, after;
    } rows[] = {
        {"a plain sprite number", 999, 999},
        {"label 0 is sprite 0", 17, 17},
        {"label 1", 1003, 123},
        {"label 2 plus 5", 2005, 305},
        {"a label the file lacks", 7010, 10},
    };
    int i = 1;
    for (const row &r : rows) item[i++].spr = int16_t(r.before);
    applyitemlabels(labels, 3);
    i = 1;
    for (const row &r : rows) EXPECT_EQ(item[i++].spr, r.after) << r.why;
}

TEST_F(ItemSprites, NumberPastTheSpriteSpaceStops)
{
    const int labels[] = {0, 24000};
    // Label 1 plus offset 600 gives 24000 + 600 = 24600, which ends the program instead of being
    // stored.
    item[2].spr = 1600;
    EXPECT_EXIT(applyitemlabels(labels, 2), testing::ExitedWithCode(1),
                "bad sprnbr, item Fixture item \\(2\\) 24600,1,600");
}

}  // namespace
