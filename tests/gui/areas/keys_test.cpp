// Keys through the gui step's keyboard handling: a focused field edits its
// text, shortcuts fire, the page and arrow keys scroll the box.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gui/areas/areas.h"
#include "gui/areas/keys.h"
#include "gui/boxes/boxstyle.h"
#include "gui/input/events.h"

namespace {

// The areas store only pointers to this data, so it has to outlive them; as a fixture member it
// lasts for the whole test.
struct fieldfix {
    char text[64];
    int scroll = 500;
};

// Areas, shortcuts, focus and held keys are global state, so the fixture clears them on both sides
// of a test and nothing leaks in or out.
struct Keys : testing::Test {
    fieldfix f;
    void SetUp() override
    {
        clearbox();
        clearkeystate();
    }
    void TearDown() override
    {
        clearbox();
        clearkeystate();
    }
    // A field of `size` bytes holding text, focused with the cursor at `cursor`.
    int field(const char *text, int cursor, int size, int type = area_input, float enterid = 0)
    {
        // The first slot taken after clearbox is 0, which is why the Tab test can expect inputarea
        // to be 0.
        const int a = NGA();
        guiareas[a].type = static_cast<int16_t>(type);
        guiareas[a].ptr = f.text;
        // The size counts the terminating zero: a field of size 8 holding "abcdefg" refuses
        // another letter.
        guiareas[a].hi = size;
        // An Enter id of 0 means the field has none, and Enter then falls through to the bindings.
        guiareas[a].param1 = enterid;
        // Nothing limits this copy to `size`; the text and its terminator must fit the 64 bytes of
        // f.text.
        std::strcpy(f.text, text);
        inputarea = a;
        inputcursor = cursor;
        return a;
    }
    // Makes a knob over f.scroll with the range 0 to 1000 and names it as the box's scroll area,
    // so the scroll keys have a value to move. It has to follow clearbox, which empties the slots.
    void scrollbox()
    {
        const int k = NGA();
        guiareas[k].type = area_knob;
        guiareas[k].ptr = &f.scroll;
        guiareas[k].lo = 0;
        guiareas[k].hi = 1000;
        scrollarea = k;
    }
};

// One key press with the state before it and the state expected after it. A null text means that
// no field exists, and a wantid of 0 means that nothing fired.
struct row {
    const char *what;
    const char *text;
    int cursor, size;
    std::vector<int> mods;  // keys held
    int key;
    int type;      // field type
    float enterid; // the field's Enter id
    bool bind;     // shortcuts bound: Return 40, Backspace 41, Ctrl+s 42, Escape 43, keypad Enter 271 via Return
    bool scroll;   // the box scrolls (position 500 of 0..1000)
    const char *wanttext;
    int wantcursor, wantid, wantscroll;
};

TEST_F(Keys, AFocusedFieldAndTheShortcutsAsOneTable)
{
    const int L = key_lctrl, A = key_lalt, R = key_ralt;
    // Cursors count bytes, not letters: "a\xC3\xA9" ends at 3, and Left goes to 1. The two Enter
    // keys rank differently: Return prefers its binding (40) to the Enter id (9), while keypad
    // Enter takes the Enter id first and uses Return's binding only without one. Right Alt held
    // along with Ctrl makes '@' text instead of a shortcut. Backspace reaches its binding only
    // because the field is empty.
    const row rows[] = {
        {"typing a letter", "ab", 1, 16, {}, 'x', area_input, 0, false, false, "axb", 2, 0, 500},
        {"\xC3\xA9 with two bytes of room refused", "abcdefghijklm", 13, 16, {}, 362, area_input, 0, false, false,
         "abcdefghijklm", 13, 0, 500},
        {"\xC3\xA9 with three bytes of room", "abcdefghijkl", 12, 16, {}, 362, area_input, 0, false, false,
         "abcdefghijkl\xC3\xA9", 14, 0, 500},
        {"Backspace after \xC3\xA9 takes both bytes", "a\xC3\xA9", 3, 16, {}, key_backspace, area_input, 0, false,
         false, "a", 1, 0, 500},
        {"Left over \xC3\xA9 moves two", "a\xC3\xA9", 3, 16, {}, key_left, area_input, 0, false, false, "a\xC3\xA9", 1,
         0, 500},
        {"Right over \xC3\xA9 moves two", "a\xC3\xA9", 1, 16, {}, key_right, area_input, 0, false, false, "a\xC3\xA9",
         3, 0, 500},
        {"Alt+Backspace takes the blanks and the word", "one two  ", 9, 16, {A}, key_backspace, area_input, 0, false,
         false, "one ", 4, 0, 500},
        {"Alt+Backspace at the start", "one", 0, 16, {A}, key_backspace, area_input, 0, false, false, "one", 0, 0, 500},
        {"Ctrl+Left stops at the blank", "one two", 7, 16, {L, key_left}, key_left, area_input, 0, false, false,
         "one two", 3, 0, 500},
        {"Return fires its binding over the Enter id", "ab", 2, 16, {}, key_return, area_input, 9, true, false, "ab",
         2, 40, 500},
        {"keypad Enter takes the Enter id", "ab", 2, 16, {}, key_kpenter, area_input, 9, true, false, "ab", 2, 9, 500},
        {"keypad Enter without one fires the 271 binding", "ab", 2, 16, {}, key_kpenter, area_input, 0, true, false,
         "ab", 2, 40, 500},
        {"Return without a binding takes the Enter id", "ab", 2, 16, {}, key_return, area_input, 9, false, false, "ab",
         2, 9, 500},
        {"Return in a multi-line field breaks the line", "ab", 1, 16, {}, key_return, area_multiline, 0, false, false,
         "a\nb", 2, 0, 500},
        {"Ctrl+S fires its binding", "ab", 2, 16, {L}, 's', area_input, 0, true, false, "ab", 2, 42, 500},
        {"AltGr+2 types", "ab", 2, 16, {L, R}, '@', area_input, 0, true, false, "ab@", 3, 0, 500},
        {"Backspace in an empty field fires its binding", "", 0, 16, {}, key_backspace, area_input, 0, true, false, "",
         0, 41, 500},
        {"Delete in an empty field without one", "", 0, 16, {}, key_delete, area_input, 0, false, false, "", 0, 0,
         500},
        {"Home moves the cursor and scrolls", "abc", 2, 16, {}, key_home, area_input, 0, false, true, "abc", 0, 0, 0},
        {"Escape never reaches the field", "abc", 3, 16, {}, key_esc, area_input, 0, true, false, "abc", 3, 43, 500},
        {"F5 types nothing", "abc", 3, 16, {}, key_f1 + 4, area_input, 0, false, false, "abc", 3, 0, 500},
        {"keypad digits type digits", "", 0, 16, {}, key_kp0 + 7, area_input, 0, false, false, "7", 1, 0, 500},
        {"a full field", "abcdefg", 7, 8, {}, 'x', area_input, 0, false, false, "abcdefg", 7, 0, 500},
        {"Page Down scrolls without a field", nullptr, 0, 16, {}, key_pagedown, 0, 0, false, true, nullptr, 0, 0, 900},
        {"Up scrolls by the text size", nullptr, 0, 16, {}, key_up, 0, 0, false, true, nullptr, 0, 0, 485},
        {"End scrolls to the bottom", nullptr, 0, 16, {}, key_end, 0, 0, false, true, nullptr, 0, 0, 1000},
    };
    // The Up row depends on this size: one step takes 500 to 500 - 15 = 485.
    setbasetextsize(15);
    for (const row &r : rows) {
        // Without a fresh box the bindings of an earlier row would still answer, and "Return
        // without a binding" would give 40 instead of 9.
        clearbox();
        clearkeystate();
        f.scroll = 500;
        // Modifiers are read from the key state and not passed to guikey, so they are set here,
        // after clearkeystate has wiped the last row's.
        for (int k : r.mods) input.keystate[k] = 1;
        if (r.text) field(r.text, r.cursor, r.size, r.type, r.enterid);
        if (r.bind) {
            addshortcut(40, key_return);
            addshortcut(41, key_backspace);
            // This binding needs Ctrl, unlike the plain ones around it: the row that fires 42
            // holds the left Ctrl key.
            addshortcut2(42, 's');
            addshortcut(43, key_esc);
        }
        if (r.scroll) scrollbox();
        int id = 0;
        const int fired = guikey(r.key, &id);
        // The id counts only when guikey reports that something fired; otherwise 0 is compared,
        // which is what rows without a shortcut expect.
        EXPECT_EQ(fired ? id : 0, r.wantid) << r.what;
        if (r.text) {
            EXPECT_STREQ(f.text, r.wanttext) << r.what;
            EXPECT_EQ(inputcursor, r.wantcursor) << r.what;
        }
        // Checked for rows without a scroll area too, where the value must still be 500.
        EXPECT_EQ(f.scroll, r.wantscroll) << r.what;
    }
}

TEST_F(Keys, TabMovesTheFocusToTheNextFieldAndEmptiesIt)
{
    // The cursor stands at the end, so a wrongly emptied field would show in the text check below.
    field("one", 3, 16);
    int id = 0;
    guikey(key_tab, &id);
    EXPECT_EQ(inputarea, 0) << "a single field keeps the focus";
    EXPECT_STREQ(f.text, "one");
    char other[16] = "two";
    // This slot gets no field type, so Tab has to pass over it: the focus goes from slot 0 to slot
    // 2.
    NGA();  // a label between
    const int b = NGA();
    // Built by hand because field() would overwrite the first field's text and take the focus
    // itself.
    guiareas[b].type = area_input;
    guiareas[b].ptr = other;
    guiareas[b].hi = 16;
    guikey(key_tab, &id);
    EXPECT_EQ(inputarea, b);
    EXPECT_STREQ(other, "");
    EXPECT_EQ(inputcursor, 0);
    // No field follows b, so the search starts again from the lowest slot.
    guikey(key_tab, &id);
    EXPECT_EQ(inputarea, 0) << "round to the first";
}

TEST_F(Keys, ShortcutsByModifierWithoutAField)
{
    // The capital stands for Shift: with Ctrl held, 'A' needs Shift as well and 'a' is the binding
    // without it. guikey gets a lower-case 'a' in both cases.
    addshortcut2(11, 'A');
    addshortcut2(12, 'a');
    addaltshortcut(13, 'a');
    addshortcut(14, 'a');
    struct mrow { std::vector<int> mods; int want; };
    // Left and right modifiers count alike, and Shift alone still reaches the plain binding 14.
    for (const mrow &m : {mrow{{key_lctrl, key_lshift}, 11}, mrow{{key_rctrl}, 12}, mrow{{key_ralt}, 13},
                          mrow{{}, 14}, mrow{{key_lshift}, 14}}) {
        clearkeystate();
        for (int k : m.mods) input.keystate[k] = 1;
        int id = 0;
        EXPECT_EQ(guikey('a', &id), 1);
        EXPECT_EQ(id, m.want);
    }
    int id = 0;
    clearkeystate();
    // A key without a binding, and with no field to type into, reports 0.
    EXPECT_EQ(guikey('z', &id), 0);
}

TEST_F(Keys, AccentedLettersAndCharacterStarts)
{
    char out[9];
    // The result tells whether the key was translated into an accented letter; when it was not, as
    // for 'q', the key itself is still written as a string.
    EXPECT_EQ(accentkey(350, out), 1);
    EXPECT_STREQ(out, "\xC3\xA5");
    EXPECT_EQ(accentkey(365, out), 1);
    EXPECT_STREQ(out, "\xC3\x88");
    EXPECT_EQ(accentkey('q', out), 0);
    EXPECT_STREQ(out, "q");
    // A character starts at a lead byte such as C3. A continuation byte such as A9 does not start
    // one, and neither does an empty or null text.
    EXPECT_EQ(isutf8start("\xC3\xA9"), 1);
    EXPECT_EQ(isutf8start("\xA9"), 0);
    EXPECT_EQ(isutf8start(""), 0);
    EXPECT_EQ(isutf8start(nullptr), 0);
}

}  // namespace
