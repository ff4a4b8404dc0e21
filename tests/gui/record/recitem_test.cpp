// A box item's line in the record: a slot written again after its item,
// its text, its help text or the variable it shows changed gives the line a
// slot never written before gives for the same item.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "gui/areas/areas.h"
#include "gui/box/items.h"
#include "gui/record/record.h"

namespace recitemtest {

constexpr int SLOT = 40000, TIP = 7;
int toggled = 0;

// The line without its leading "boxitem N ".
std::string body(int slot)
{
    const std::string s = recorditemline(slot);
    const size_t p = s.find(' ', std::strlen("boxitem "));
    return p == std::string::npos ? s : s.substr(p);
}

void baseitem(boxitem &b)
{
    b.type = item_toggle;
    b.id = 12, b.w = 80, b.h = 15, b.nl = 1;
    b.rgba[0] = b.rgba[1] = b.rgba[2] = 0, b.rgba[3] = 1;
    b.tip = TIP;
    b.ptr = &toggled;
}

class RecordedItemLine : public testing::Test {
protected:
    int fresh = SLOT + 1;
    void SetUp() override
    {
        toggled = 0;
        settooltiptext(TIP, "Keeps the banner raised");
        boxitems[SLOT] = boxitem{};
        baseitem(boxitems[SLOT]);
        setitemtext(SLOT, "Banner");
    }
    void TearDown() override
    {
        recordlinememo = 1;
        setitemtext(SLOT, "");
        settooltiptext(TIP, nullptr);
        for (int s = SLOT; s < fresh; s++) boxitems[s] = boxitem{};
    }
    // The same item in a slot the record has not seen.
    std::string anew()
    {
        const int s = fresh++;
        boxitems[s] = boxitems[SLOT];
        boxitems[s].text = nullptr;
        if (boxitems[SLOT].text) setitemtext(s, boxitems[SLOT].text);
        const std::string line = body(s);
        setitemtext(s, "");  // the slot's own copy of the text is given back
        return line;
    }
};

TEST_F(RecordedItemLine, EachChangeIsWrittenAsANewSlotWouldWriteIt)
{
    struct change {
        const char *what;
        std::function<void()> apply;
    };
    const change changes[] = {
        {"nothing", [] {}},
        {"the text in place", [] { std::strcpy(boxitems[SLOT].text, "Pennon"); }},
        {"red of minus zero", [] { boxitems[SLOT].rgba[0] = -0.0f; }},
        {"the help text", [] { settooltiptext(TIP, "Lowers it"); }},
        {"no help text", [] { settooltiptext(TIP, nullptr); }},
        {"the variable shown", [] { toggled = 1; }},
        {"the line end", [] { boxitems[SLOT].nl = 0; }},
        {"the width", [] { boxitems[SLOT].w = 81.5f; }},
        {"no text", [] { setitemtext(SLOT, ""); }},
        {"a number item", [] { boxitems[SLOT].type = item_intnum, boxitems[SLOT].hi = 9; }},
    };
    std::string before = body(SLOT);
    for (const change &c : changes) {
        c.apply();
        const std::string again = body(SLOT);
        EXPECT_EQ(again, anew()) << c.what;
        // The plain road, which keeps nothing, writes the same line.
        recordlinememo = 0;
        EXPECT_EQ(again, body(SLOT)) << c.what;
        recordlinememo = 1;
        if (std::strcmp(c.what, "nothing") != 0) EXPECT_NE(again, before) << c.what;
        before = again;
    }
}

}  // namespace recitemtest
