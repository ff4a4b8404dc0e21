// The control, sprite and image builders as one table of calls and the
// items they make; the choice bars in the shipped theme and in a theme
// folder without its own choice-bar frames.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "gui/boxes/guitex.h"
#include "gui/controls/controls.h"
#include "gui/controls/sprites.h"
#include "media/gl/glseam.h"
#include "media/image/imgfile.h"
#include "media/sprite/sprstore.h"
#include "runtime/platform.h"
#include "tests/gui/box/boxfixture.h"
#include "tests/runtime/scratchdir.h"

namespace {

// Compared for exact equality, which works because rows copy this very constant; it must not be a
// value that a builder can produce.
constexpr float SKIP = -12345;  // a field the row does not look at

// A sprite of the shipped sprite files, as the screens use them.
constexpr int SPRFILE = 27, SPRNR = 5;

// Some tests load another theme, which changes the global theme number, folder and fonts. The
// fixture keeps all three and puts them back, so the order of the tests does not matter.
struct Controls : BoxTest {
    // Read when the fixture is constructed, which is before SetUp and anew for each test.
    int theme = guitheme;
    char folder[GUINAMELEN] = "";
    char fonts[3][GUINAMELEN] = {};
    void SetUp() override
    {
        BoxTest::SetUp();
        mystrcpy(folder, guifolder, sizeof folder);
        std::memcpy(fonts, guifont, sizeof fonts);
        initsprites(VRN_BUILD_DATA);
        // Set before any picture is loaded, so the image tests run without a window.
        gl = &glnone;
        FlushGUI();
        // A text colour unlike the item default (white), so that a row
        // shows which of the two an item took.
        setboxtextcolor(0.2f, 0.4f, 0.6f, 0.8f);
    }
    void TearDown() override
    {
        FlushGUI();
        // A theme folder names the fonts too: a test's folder is gone
        // once it ends.
        mystrcpy(guifolder, folder, sizeof guifolder);
        std::memcpy(guifont, fonts, sizeof fonts);
        guitheme = theme;
        BoxTest::TearDown();
    }
    // The items of the box of a choice bar's labels: the text items.
    static std::vector<int> labels()
    {
        // The result holds slots, not items, in the order they were made, which for a choice bar
        // is from left to right. A label's tab is then the slot before it.
        std::vector<int> v;
        for (int i = 0; i <= itemhigh; i++)
            if (boxitems[i].type == item_text) v.push_back(i);
        return v;
    }
    static int count(int type)
    {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (int i = 0; i <= itemhigh; i++) n += boxitems[i].type == type;
        return n;
    }
};

// Items keep pointers to these two, so they have static storage and outlast each box. The field is
// larger than the longest capacity used below, 200.
int flag = 0;
char field[300];

TEST_F(Controls, TogglesNumberItemsAndInputFields)
{
    // Expected widths are built from the measured label, so they follow the text metric.
    const float L4 = plainwidth(15, "Name");  // a label of four letters
    // The builders run while the array is being filled, from top to bottom and into one box. All
    // items therefore exist before the first check, and each row keeps the slot it was answered.
    struct Row {
        const char *what;
        int slot;
        // The id as stored, not as passed: a toggle turns 0 into -4 and -3 into -2, and the number
        // items without an id get -1.
        int type, id;
        float w;
        // For a toggle with id 0 the coloured builder starts from white, so channels at -1 read 1.
        // With id 5 it starts from the box colour, and with -3 it halves the box alpha, 0.8 to
        // 0.4.
        float rgba[4];
        // For number items param2 is a quotient: 50 over 10 is 5, and with maximum 0 the divisor
        // becomes 1, giving 50. For input fields param2 and param4 hold the label mode: a column
        // of 75 gives 75 and 1, -1 gives the label's own width and 0, and -2 gives -2 and 2.
        float param1, param2, param4;
    } rows[] = {
        // Toggles: id 0 flips by itself (-4), -3 is shown disabled.
        {"toggle id 0", boxtoggle(0, &flag, "Name"), item_toggle, -4, L4 + 20, {0.2f, 0.4f, 0.6f, 0.8f},
         SKIP, SKIP, SKIP},
        {"toggle id -3", boxtoggle(-3, &flag, "Name"), item_toggle, -2, L4 + 20, {0.2f, 0.4f, 0.6f, 0.4f},
         SKIP, SKIP, SKIP},
        {"toggle id 7", boxtoggle(7, &flag, "%s", "Name"), item_toggle, 7, L4 + 20, {0.2f, 0.4f, 0.6f, 0.8f},
         SKIP, SKIP, SKIP},
        {"coloured toggle id 0, no colour", boxtogglecol(0, &flag, -1, -1, -1, -1, "Name"), item_toggle, -4, L4 + 20,
         {1, 1, 1, 1}, SKIP, SKIP, SKIP},
        {"coloured toggle id 0, red and alpha", boxtogglecol(0, &flag, 0.5f, -1, -1, 0.25f, "Name"), item_toggle, -4,
         L4 + 20, {0.5f, 1, 1, 0.25f}, SKIP, SKIP, SKIP},
        {"coloured toggle id -3", boxtogglecol(-3, &flag, -1, -1, -1, -1, "Name"), item_toggle, -2, L4 + 20,
         {0.2f, 0.4f, 0.6f, 0.4f}, SKIP, SKIP, SKIP},
        {"coloured toggle id 5, blue", boxtogglecol(5, &flag, -1, -1, 0, -1, "Name"), item_toggle, 5, L4 + 20,
         {0.2f, 0.4f, 0, 0.8f}, SKIP, SKIP, SKIP},
        // Number items: the display maximum over the maximum, at least 1.
        {"number item, maximum 0", boxnumitem(0, 120, 0, 0, 1, &flag, 1, 0, 0, 1, 2, 50), item_intnum, -1, 120,
         {1, 0, 0, 1}, SKIP, 50, SKIP},
        {"number item, maximum 10", boxnumitem(9, 120, 0, 10, 1, &flag, 1, 0, 0, 1, 2, 50), item_intnum, 9, 120,
         {1, 0, 0, 1}, SKIP, 5, SKIP},
        {"number item 2, maximum 0", boxnumitem2(80, 0, 0, 1, &flag, 0, 1, 0, 1, 0), item_intnum, -1, 80,
         {0, 1, 0, 1}, SKIP, 0, SKIP},
        {"number item 2, maximum 20", boxnumitem2(80, 0, 20, 1, &flag, 0, 1, 0, 1, 0), item_intnum, -1, 80,
         {0, 1, 0, 1}, SKIP, 1, SKIP},
        // Input fields: at most 80 letters wide, never wider than the
        // virtual width - 100 (800 here); label modes -1, -2 and a column.
        {"input 200 long", boxinput(field, 200, 3, 75, "Name"), item_input, -2, 700, {0.2f, 0.4f, 0.6f, 0.8f}, 3,
         75, 1},
        {"input 80 long", boxinput(field, 80, 3, 75, "Name"), item_input, -2, 700, {0.2f, 0.4f, 0.6f, 0.8f}, 3, 75,
         1},
        {"input 20 long", boxinput(field, 20, 0, 100, "Name"), item_input, -2, 20 * 15 * 0.6f + L4 + 20,
         {0.2f, 0.4f, 0.6f, 0.8f}, 0, 100, 1},
        {"input, label at its width", boxinput(field, 20, 0, -1, "Name"), item_input, -2, 20 * 15 * 0.6f + L4 + 20,
         {0.2f, 0.4f, 0.6f, 0.8f}, 0, L4, 0},
        {"masked input", boxinput(field, 20, 0, -2, "Name"), item_input, -2, 20 * 15 * 0.6f + L4 + 20,
         {0.2f, 0.4f, 0.6f, 0.8f}, 0, -2, 2},
        {"input, maximum length 0", boxinput(field, 0, 0, 75, "Name"), item_input, -2, L4 + 20,
         {0.2f, 0.4f, 0.6f, 0.8f}, 0, 75, 1},
    };
    // The input widths are letters * 15 * 0.6 + label + 20. Twenty letters give 180 + 20 + 20 =
    // 220. For 200 letters the count is cut to 80, which makes 760, and that is cut again to 700.
    for (const Row &r : rows) {
        // A failed builder answers -1, so the row stops here before that is used as an index.
        ASSERT_GE(r.slot, 0) << r.what;
        const boxitem &b = boxitems[r.slot];
        EXPECT_EQ(b.type, r.type) << r.what;
        EXPECT_EQ(b.id, r.id) << r.what;
        EXPECT_FLOAT_EQ(b.h, 15) << r.what;
        EXPECT_FLOAT_EQ(b.w, r.w) << r.what;
        for (int c = 0; c < 4; c++) EXPECT_FLOAT_EQ(b.rgba[c], r.rgba[c]) << r.what << " colour " << c;
        // The expected value is tested, not the item's, so a row decides by itself which fields
        // matter.
        if (r.param1 != SKIP) {
            EXPECT_FLOAT_EQ(b.param1, r.param1) << r.what;
        }
        if (r.param2 != SKIP) {
            EXPECT_FLOAT_EQ(b.param2, r.param2) << r.what;
        }
        if (r.param4 != SKIP) {
            EXPECT_FLOAT_EQ(b.param4, r.param4) << r.what;
        }
        // The item points at the caller's variable itself and not at a copy, so the variable must
        // live as long as the box.
        if (r.type == item_toggle || r.type == item_intnum) {
            EXPECT_EQ(b.ptr, &flag) << r.what;
        }
        if (r.type == item_input) {
            EXPECT_EQ(b.ptr, field) << r.what;
        }
    }
    // The width is limited to 80 letters but the capacity is not. These last checks find their
    // rows by position, so a row added higher up would shift 0, 7, 11 and 16.
    EXPECT_EQ(boxitems[rows[11].slot].hi, 200) << "the field keeps its whole capacity";
    EXPECT_EQ(boxitems[rows[16].slot].hi, 0);
    EXPECT_EQ(itemtext(rows[0].slot), "Name");
    EXPECT_EQ(boxitems[rows[7].slot].tip, -1);
    EXPECT_EQ(boxitems[rows[7].slot].nr, 2) << "the style";
}

TEST_F(Controls, AnInputFieldOf200IsAsWideAsOneOf80OnAWideScreen)
{
    // On the default screen both fields end at 700 and the limit of 80 letters cannot be told from
    // the screen limit. At 2000 the screen allows 1900, so the 760 comes from the letters alone.
    virtw = 2000;
    const float L = plainwidth(15, "Name");
    const int a = boxinput(field, 200, 0, 75, "Name");
    const int b = boxinput(field, 80, 0, 75, "Name");
    const int c = boxinput(field, 79, 0, 75, "Name");
    EXPECT_FLOAT_EQ(boxitems[a].w, 80 * 15 * 0.6f + L + 20);
    EXPECT_FLOAT_EQ(boxitems[b].w, boxitems[a].w);
    // One letter fewer is 9 units narrower, which shows that the limit starts at 80 and not below.
    EXPECT_LT(boxitems[c].w, boxitems[b].w);
}

TEST_F(Controls, LabelsLongerThanTheirBuffersAreCut)
{
    // Longer than any of the label buffers, so that each builder has to cut it.
    const std::string longlabel(3000, 'x');
    const int t = boxtoggle(1, &flag, "%s", longlabel.c_str());
    const int i = boxinput(field, 10, 0, 75, "%s", longlabel.c_str());
    const int o = boxcheck(2, 0, "%s", longlabel.c_str());
    EXPECT_EQ(itemtext(t).size(), 999u);
    EXPECT_EQ(itemtext(i).size(), 999u);
    // The option keeps one character fewer than the toggle and the input field.
    EXPECT_EQ(itemtext(o).size(), 998u);
}

TEST_F(Controls, TintedSpritesAndTheirVariants)
{
    // The sprite is fetched first because the expected width divides its width by its height.
    fetchspr(SPRFILE, SPRNR, 4);
    const float aspectw = float(spritewidth(SPRFILE, SPRNR)) / float(spriteheight(SPRFILE, SPRNR)) * 15;
    // A tint turns variant 4 into 14 and leaves other variants alone; boxspritesizecol keeps 4
    // even so. A green of 1 becomes 0.99 when another channel is below 1: (1, 1, 0.5) gives 0.99,
    // while plain white and a green of 0.5 stay as they are.
    struct Row {
        const char *what;
        int slot;
        int type, variant;
        // Sprites drawn by their aspect take that width, times the scale if there is one. The
        // sized ones count as 15 in the line, and their drawn size is held in param1.
        float w, rgba[4];
    } rows[] = {
        {"plain sprite keeps variant 4", boxsprite(1, SPRFILE, SPRNR, 4), item_sprite, 4, aspectw, {1, 1, 1, 1}},
        {"white tint keeps green 1", boxspritecol(1, SPRFILE, SPRNR, 4, 1, 1, 1, 1), item_sprite, 14, aspectw,
         {1, 1, 1, 1}},
        {"green 1 beside blue 0.5 is 0.99", boxspritecol(1, SPRFILE, SPRNR, 4, 1, 1, 0.5f, 1), item_sprite, 14,
         aspectw, {1, 0.99f, 0.5f, 1}},
        {"green 0.5 stays", boxspritecol(1, SPRFILE, SPRNR, 4, 0, 0.5f, 0, 1), item_sprite, 14, aspectw,
         {0, 0.5f, 0, 1}},
        {"another variant is kept", boxspritecol(1, SPRFILE, SPRNR, 2, 0, 1, 0, 1), item_sprite, 2, aspectw,
         {0, 0.99f, 0, 1}},
        {"sized tint keeps variant 4", boxspritesizecol(1, SPRFILE, SPRNR, 4, 40, 1, 1, 0.5f, 1), item_spritesize, 4,
         15, {1, 0.99f, 0.5f, 1}},
        {"fixed 40 tinted draws 14", boxsprite40col(1, SPRFILE, SPRNR, 4, 1, 1, 0.5f, 1), item_spritesize, 14, 15,
         {1, 0.99f, 0.5f, 1}},
        {"scaled sprite draws 14 in white", boxspritescaled(1, SPRFILE, SPRNR, 4, 2), item_spritescaled, 14,
         aspectw * 2, {1, 1, 1, 1}},
        {"centred tinted", boxspritecentcol(1, SPRFILE, SPRNR, 4, 50, 0, 0.5f, 0, 1), item_spritesizecent, 14, 15,
         {0, 0.5f, 0, 1}},
    };
    for (const Row &r : rows) {
        ASSERT_GE(r.slot, 0) << r.what;
        const boxitem &b = boxitems[r.slot];
        EXPECT_EQ(b.type, r.type) << r.what;
        EXPECT_EQ(b.variant, r.variant) << r.what;
        EXPECT_FLOAT_EQ(b.w, r.w) << r.what;
        EXPECT_FLOAT_EQ(b.h, 15) << r.what;
        EXPECT_EQ(b.file, SPRFILE) << r.what;
        EXPECT_EQ(b.nr, SPRNR) << r.what;
        for (int c = 0; c < 4; c++) EXPECT_FLOAT_EQ(b.rgba[c], r.rgba[c]) << r.what << " colour " << c;
    }
    // Rows are picked by position here: 5 is the sized tint and 7 the scaled sprite.
    EXPECT_FLOAT_EQ(boxitems[rows[5].slot].param1, 40) << "the size";
    EXPECT_FLOAT_EQ(boxitems[rows[7].slot].param1, 2) << "the scale";
}

TEST_F(Controls, ImagesByNameSquareOrSizedByThePicture)
{
    scratchdir d;
    // Eight by four pixels of four bytes each. The picture is twice as wide as high, so a width
    // taken from its aspect differs from a square.
    std::vector<uint8_t> px(8 * 4 * 4, 200);
    const std::string wide = d / "wide.tga";
    savetga32(px.data(), 8, 4, wide.c_str(), 0);
    // The width is 15 times the scale, so 2 gives 30 and 0 gives 0. The special value -2 gives a
    // square of 15, and -1 gives 15 * 8 / 4 = 30, which needs the picture to be loaded.
    struct Row {
        const char *what;
        int slot;
        int type;
        float w;
    } rows[] = {
        {"scale 2: a named image", boximage(3, 2, 0, "%s", wide.c_str()), item_namedimage, 30},
        {"scale 0", boximage(3, 0, 0, "%s", wide.c_str()), item_namedimage, 0},
        {"scale -2: square", boximage(3, -2, 0, "%s", wide.c_str()), item_namedsquare, 15},
        {"scale -1: loaded, by its aspect", boximage(3, -1, 0, "%s", wide.c_str()), item_image, 30},
    };
    for (const Row &r : rows) {
        ASSERT_GE(r.slot, 0) << r.what;
        const boxitem &b = boxitems[r.slot];
        EXPECT_EQ(b.type, r.type) << r.what;
        EXPECT_EQ(b.id, 3) << r.what;
        EXPECT_FLOAT_EQ(b.h, 15) << r.what;
        EXPECT_FLOAT_EQ(b.w, r.w) << r.what;
        EXPECT_FLOAT_EQ(b.rgba[3], 1) << r.what;
    }
    EXPECT_EQ(itemtext(rows[2].slot), wide) << "named images keep the name";
    EXPECT_EQ(boxitems[rows[2].slot].variant, 4);
    // A named image stores just its name, so a box can be built before the picture is there.
    EXPECT_EQ(boxitems[rows[2].slot].img, 0) << "not loaded before it is drawn";
    // The texture table is searched by the full path that was given to the builder.
    const int e = findtex(wide.c_str());
    ASSERT_GE(e, 0) << "scale -1 loaded the picture";
    EXPECT_EQ(boxitems[rows[3].slot].img, int(guitex[e].tex));

    const int before = itemhigh;
    // Scale -1 needs the picture's size, so a file that cannot be read is refused at once.
    EXPECT_EQ(boximage(3, -1, 0, "%s", (d / "missing.tga").c_str()), -1);
    EXPECT_EQ(itemhigh, before) << "no item for a picture that cannot be had";
    // The answer is -1 although an item is made, so it cannot be used as a slot; the item is
    // reached through itemhigh.
    EXPECT_EQ(boximagecol(3, 2, 1, 0, 0, 1, "%s", wide.c_str()), -1);
    EXPECT_EQ(itemhigh, before + 1) << "the coloured image is made all the same";
    EXPECT_EQ(boxitems[itemhigh].variant, 14);
    EXPECT_FLOAT_EQ(boxitems[itemhigh].rgba[1], 0);
}

// A line holding one image: a tab at x and the image at the size factor,
// then a tab of height 0 that ends the line, and the text size back.
TEST_F(Controls, ImageLinesAreAsHighAsTheImage)
{
    scratchdir d;
    std::vector<uint8_t> px(4 * 4 * 4, 90);
    const std::string pic = d / "crest.tga";
    savetga32(px.data(), 4, 4, pic.c_str(), 0);
    struct Row {
        const char *what;
        // What the builder answered: the slot of the image, not that of the tab closing the line.
        int answer;
        // Worked out from itemhigh after the call, so it names the image when three items were
        // added.
        int made;  // the image item (the newest but one), or -1
        int items;
    } rows[] = {
        // The answer is read before the item count (braced lists run in order).
        {"texture line", boximagetexline(6, 40, 2, 3, 77, 1, 1, 1, 0.5f), itemhigh - 1, 3},
        {"texture line, size factor 0", boximagetexline(6, 40, 2, 0, 77, 1, 1, 1, 1), -1, 0},
        {"texture line, alpha 0", boximagetexline(6, 40, 2, 3, 77, 1, 1, 1, 0), -1, 0},
        {"named line", boximageline(7, 40, 2, 3, 0, "%s", pic.c_str()), itemhigh - 1, 3},
        {"named line, size factor -1", boximageline(7, 40, 2, -1, 0, "%s", pic.c_str()), -1, 0},
    };
    // The first slot of the next accepted line. A refused line adds nothing and leaves it where it
    // is.
    int at = 0;
    for (const Row &r : rows) {
        EXPECT_EQ(r.answer, r.made) << r.what;
        // Nothing was built for a refused row, so there are no items to look at.
        if (r.made < 0) continue;
        EXPECT_EQ(boxitems[at].type, item_tab) << r.what;
        EXPECT_FLOAT_EQ(boxitems[at].w, 40) << r.what;
        // 15 * 3 = 45. The tab takes the line's height too, as the text size is raised before it
        // is made.
        EXPECT_FLOAT_EQ(boxitems[at].h, 45) << r.what << ": at three times the base size";
        EXPECT_FLOAT_EQ(boxitems[r.made].h, 45) << r.what;
        // The height of 45 times the scale of 2.
        EXPECT_FLOAT_EQ(boxitems[r.made].w, 90) << r.what;
        EXPECT_EQ(boxitems[r.made + 1].type, item_tab) << r.what;
        // A height of 0 lets this tab end the line without making it higher.
        EXPECT_FLOAT_EQ(boxitems[r.made + 1].h, 0) << r.what;
        EXPECT_EQ(boxitems[r.made + 1].nl, 1) << r.what << ": the line ends with the image";
        at += r.items;
    }
    EXPECT_EQ(itemhigh, at - 1) << "the refused lines added nothing";
    // Slots 0 to 2 are the texture line and 3 to 5 the named line, with the image in the middle of
    // each.
    EXPECT_EQ(boxitems[1].type, item_image);
    EXPECT_EQ(boxitems[1].img, 77);
    EXPECT_FLOAT_EQ(boxitems[1].rgba[3], 0.5f);
    EXPECT_EQ(boxitems[4].type, item_namedimage);
    EXPECT_EQ(itemtext(4), pic);
    EXPECT_FLOAT_EQ(boxtextsize(), 15) << "the text size restored";
}

TEST(ControlsDeath, ANamedImageLineAtAHundredTimesTheTextSizeEndsTheProgram)
{
    // There is no fixture here, so the metric and the base size are set by hand; the last line
    // puts the metric back for the tests that follow.
    settextmetric(textmetric::fixed);
    setbasetextsize(15);
    clearbox();
    // A hundred times the base size of 15.
    settextsize(1500);
    // The call runs in a child process, so its exit does not end the tests and its items do not
    // reach this box.
    EXPECT_EXIT(boximageline(7, 0, 1, 1, 0, "%s", "crest.tga"), testing::ExitedWithCode(1), "SBS: bad size");
    // The texture line's clamp keeps it alive, at 25 times the base size.
    EXPECT_EQ(boximagetexline(6, 0, 1, 1, 77, 1, 1, 1, 1), 1);
    // The clamped size, 25 * 15, is what stays in force afterwards instead of the 1500 set above.
    EXPECT_FLOAT_EQ(boxtextsize(), 375);
    clearbox();
    settextmetric(textmetric::fonts);
}

TEST_F(Controls, SpriteAreasOffTheScreenAreNotMade)
{
    // x and y are the centre, but the edge test allows the whole size of 10 and not half of it. At
    // x = -10 the area spans -15 to -5 and is still made, and at 809 it spans 804 to 814. At 810
    // and at -20 it is refused.
    struct Row {
        const char *what;
        float x, y;
        bool made;
    } rows[] = {
        {"centred on the corner", 0, 0, true},
        {"wholly left", -20, 0, false},
        {"touching the left edge", -10, 0, true},
        {"wholly below", 0, -20, false},
        {"at the right edge", 810, 300, false},
        {"just inside the right edge", 809, 300, true},
        {"at the top", 400, 600, false},
    };
    for (const Row &r : rows) {
        const int before = areahigh;
        const int a = spriteareasize(4, SPRFILE, SPRNR, 4, r.x, r.y, 10, 10);
        EXPECT_EQ(a >= 0, r.made) << r.what;
        if (!r.made) {
            // A refused area must not use up a slot.
            EXPECT_EQ(areahigh, before) << r.what;
            continue;
        }
        ASSERT_GE(a, 0);
        const guiarea &g = guiareas[a];
        // Half the size is taken off the centre to get the corner that is stored.
        EXPECT_FLOAT_EQ(g.x, r.x - 5) << r.what;
        EXPECT_FLOAT_EQ(g.y, r.y - 5) << r.what;
        EXPECT_FLOAT_EQ(g.w, 10) << r.what;
        EXPECT_FLOAT_EQ(g.h, 10) << r.what;
        EXPECT_EQ(g.type, area_sprite) << r.what;
        EXPECT_EQ(g.id, 4) << r.what;
        EXPECT_EQ(g.file, SPRFILE) << r.what;
        EXPECT_EQ(g.nr, SPRNR) << r.what;
    }
}

// The shipped theme has its own choice-bar frames: labels in the sub-box's
// text colour at alpha 0.9, the selected one black on the tab image.
TEST_F(Controls, ChoiceBarsInTheShippedTheme)
{
    InitGUI(VRN_BUILD_DATA);
    // The colours expected below belong to this theme, so the test stops if another one was
    // loaded.
    ASSERT_EQ(guitheme, 1);
    setboxtextcolor(0.2f, 0.4f, 0.6f, 0.8f);
    // Different from the box colour in each channel, so a label shows which of the two it took.
    setsubtextcolor2(0.3f, 0.5f, 0.7f, 0.6f);
    // A selection of -1 draws no tab. In the last row 5 is one past the labels 0 to 4: no label
    // turns black, yet the tab image is still made, at 5 * 60 = 300, the right end of the bar.
    struct Row {
        const char *what;
        int n, selected;
        const char *image;  // the tab image's name, null none
    } rows[] = {
        {"two, none selected", 2, -1, nullptr},
        {"three, the second", 3, 1, "guiborder9.tga"},
        {"two, the first", 2, 0, "guiborder9.tga"},
        {"five, past the count", 5, 5, "guiborder9.tga"},
    };
    for (const Row &r : rows) {
        clearbox();
        const char *l[] = {"North", "East", "South", "West", "Deep"};
        // Each count has its own builder, and all of them answer the slot of the last label.
        const int last = r.n == 2   ? boxchoice2(20, 300, r.selected, l[0], l[1])
                         : r.n == 3 ? boxchoice3(20, 300, r.selected, l[0], l[1], l[2])
                                    : boxchoice5(20, 300, r.selected, l[0], l[1], l[2], l[3], l[4]);
        const std::vector<int> t = labels();
        // The loop below indexes the labels up to the count, so a wrong number of them has to stop
        // the test.
        ASSERT_EQ(int(t.size()), r.n) << r.what;
        EXPECT_EQ(last, t.back()) << r.what;
        // With three choices over 300 a segment is 100 wide. A label 20 wide in the second one
        // starts at 100 + (100 - 20) / 2 = 140, which is the position of the tab before it.
        const float seg = 300.0f / float(r.n);
        for (int i = 0; i < r.n; i++) {
            const boxitem &b = boxitems[t[size_t(i)]];
            // The choices answer with consecutive ids from the one passed in.
            EXPECT_EQ(b.id, 20 + i) << r.what;
            EXPECT_EQ(itemtext(t[size_t(i)]), l[i]) << r.what;
            const bool black = i == r.selected;
            EXPECT_FLOAT_EQ(b.rgba[0], black ? 0 : 0.3f) << r.what << " label " << i;
            EXPECT_FLOAT_EQ(b.rgba[2], black ? 0 : 0.7f) << r.what << " label " << i;
            // The alpha is 0.9 for the selected label and the others alike, and not the 0.6 of the
            // sub-box's text colour.
            EXPECT_FLOAT_EQ(b.rgba[3], 0.9f) << r.what << " label " << i;
            // Each label centred in its segment.
            EXPECT_FLOAT_EQ(boxitems[t[size_t(i)] - 1].w, float(i) * seg + (seg - plainwidth(15, l[i])) / 2)
                << r.what;
        }
        EXPECT_EQ(count(item_namedimage), r.image ? 1 : 0) << r.what;
        for (int i = 0; i <= itemhigh; i++) {
            if (boxitems[i].type != item_namedimage) continue;
            // The image is named by its full path: the theme folder, a slash and the file.
            EXPECT_EQ(itemtext(i), std::string(VRN_BUILD_DATA) + "/" + r.image) << r.what;
            EXPECT_FLOAT_EQ(boxitems[i].w, seg) << r.what;
            // The tab before the image puts it at the start of the selected segment, so the second
            // of three begins at 100.
            EXPECT_FLOAT_EQ(boxitems[i - 1].w, float(r.selected) * seg) << r.what << ": the tab under the segment";
        }
        EXPECT_EQ(count(item_subbox), 1) << r.what << ": the bar is a sub-box";
        // The labels change the box colour while they are being made; text added after the bar
        // must not inherit it.
        EXPECT_FLOAT_EQ(boxstyle.text[0], 0.2f) << "the colour restored";
        EXPECT_FLOAT_EQ(boxstyle.text[3], 0.8f);
    }
}

// A theme folder without "guiborder9.tga": every label black at alpha 0.9,
// and a bar of two lies on the theme's "guiborder4b.tga".
TEST_F(Controls, ChoiceBarsInAThemeWithoutItsOwnFrames)
{
    // The folder is empty. No picture has to exist in it, because the bar just records the image's
    // name.
    scratchdir d;
    InitGUI(d.path.c_str());
    // An empty folder gives theme 0, which selects the other look of the bar.
    ASSERT_EQ(guitheme, 0);
    setboxtextcolor(0.2f, 0.4f, 0.6f, 0.8f);
    // Set although no label should take it: if one did, it would show 0.3 instead of black.
    setsubtextcolor2(0.3f, 0.5f, 0.7f, 0.6f);
    // The frame depends on the count: two choices use "guiborder4b.tga", four use
    // "guiborder4.tga", and no selection means no image.
    struct Row {
        const char *what;
        int n, selected;
        std::string image;
    } rows[] = {
        {"two, none selected", 2, -1, ""},
        {"two, the second", 2, 1, d / "guiborder4b.tga"},
        {"four, the third", 4, 2, d / "guiborder4.tga"},
    };
    for (const Row &r : rows) {
        clearbox();
        const int last = r.n == 2 ? boxchoice2(40, 200, r.selected, "Yes", "No")
                                  : boxchoice4(40, 200, r.selected, "Spring", "Summer", "Autumn", "Winter");
        const std::vector<int> t = labels();
        ASSERT_EQ(int(t.size()), r.n) << r.what;
        EXPECT_EQ(last, t.back());
        for (int i : t) {
            // The selected label looks like the rest here, so the image alone marks the choice.
            const float black[4] = {0, 0, 0, 0.9f};
            for (int c = 0; c < 4; c++) EXPECT_FLOAT_EQ(boxitems[i].rgba[c], black[c]) << r.what << " colour " << c;
        }
        EXPECT_EQ(count(item_namedimage), r.image.empty() ? 0 : 1) << r.what;
        for (int i = 0; i <= itemhigh; i++)
            if (boxitems[i].type == item_namedimage) {
                EXPECT_EQ(itemtext(i), r.image) << r.what;
            }
        // The box colour has to come back in this theme as well, where each label was black.
        EXPECT_FLOAT_EQ(boxstyle.text[0], 0.2f) << "the colour restored";
        EXPECT_FLOAT_EQ(boxstyle.text[3], 0.8f);
    }
}

}  // namespace
