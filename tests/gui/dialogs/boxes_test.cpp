// The message box and the boxes that ask, under the recording mode: each
// screen calls its boxes in turn, the script answers them, and the record
// is compared with its golden text.
#include "tests/gui/dialogs/recfixture.h"

#include <cstring>
#include <string>
#include <vector>

#include "gui/dialogs/prompts.h"
#include "gui/window/glwindow.h"
#include "media/gl/glcaps.h"

namespace {

// The screen lambdas capture nothing, so their results go into this variable outside the tests. A
// test that uses it clears it first, or answers from an earlier test would be joined in.
std::vector<int> answers;
char field[300];

// Each number is followed by a space, the last one too, which is why the expected strings end in a
// blank.
std::string joined()
{
    std::string s;
    for (int a : answers) s += std::to_string(a) + " ";
    return s;
}

TEST_F(DialogRecord, BoxmsgClosesOnReturnEscapeAndAClickOutside)
{
    answers.clear();
    const std::string got = recordscreen(
        [] {
            answers.push_back(boxmsg("The %s is ready", "ritual"));
            answers.push_back(boxmsgc("Left-aligned\nsecond line"));
            answers.push_back(boxmsg("%s", "A click beside the box"));
        },
        "-\nkey return\n-\nkey esc\n-\nclick 5 5\n-\n");
    expectrecord("dialog_boxmsg.txt", got);
    // The way of closing does not show in the answer: Return, Escape and the click each give 1. A
    // box closed by its time-out gives 0.
    EXPECT_EQ(joined(), "1 1 1 ");
}

// A view change while the box is up (the window reloaded or resized under
// it) ends a run of frames without an answer: the box stays and waits for
// the player's key.
TEST_F(DialogRecord, BoxmsgWaitsForItsAnswerThroughAViewChange)
{
    struct viewchange {
        const char *what;
        void (*make)();
    };
    const viewchange cases[] = {
        {"the window reloaded", [] { winstate.changed = 1; }},
        {"the drawable resized", [] { scrw = 1024, scrh = 768; }},
    };
    // Static so that the lambda below can call it without a capture; an automatic variable would
    // have to be captured.
    static void (*make)() = nullptr;
    for (const viewchange &c : cases) {
        SCOPED_TRACE(c.what);
        make = c.make;
        answers.clear();
        const std::string got = recordscreen(
            [] {
                make();
                answers.push_back(boxmsg("The %s is ready", "ritual"));
            },
            "-\n-\nkey return\n");
        EXPECT_EQ(joined(), "1 ");
        // Return is the third line of the script, after two empty frames, so a box that gave up at
        // the view change would not reach frame 3 waiting. The blank after the number keeps "frame
        // 30" from matching.
        EXPECT_NE(got.find("frame 3 "), std::string::npos) << got;
        EXPECT_NE(got.find("screen returned"), std::string::npos);
        EXPECT_EQ(winstate.changed, 0);
    }
}

TEST_F(DialogRecord, ATimedBoxmsgClosesByItselfAndTheNextWaits)
{
    answers.clear();
    std::string script;
    for (int i = 0; i < 150; i++) script += "-\n";
    script += "-\n-\n-\nkey return\n";
    const std::string got = recordscreen(
        [] {
            // The time-out serves one box: the first boxmsg uses it up, so the second waits for a
            // key and boxtimeout reads 0 at the end.
            setboxtimeout(3);
            answers.push_back(boxmsg("Closes by itself"));
            answers.push_back(boxmsg("Waits for the player"));
        },
        script.c_str());
    EXPECT_EQ(joined(), "0 1 ");
    // 3 s at 50 frames a second on the test clock.
    // 3 s at 50 frames a second on the test clock: the first box's last
    // frame is the one that reaches the time-out; the second box waits
    // through three empty frames for the key.
    const size_t second = got.find("text'Waits for the player'");
    // Without the text, the backward search below would start from the end of the record and
    // report an unrelated frame.
    ASSERT_NE(second, std::string::npos);
    // Searching backwards gives the nearest frame header ahead of the second box's text. Frame 151
    // comes 150 frames of 20 ms after frame 1, which is 3000 ms, so tick 4000 means that frame 1
    // stood at 1000.
    const size_t lastframe = got.rfind("frame ", second);
    EXPECT_EQ(got.substr(lastframe, 24), "frame 151 tick 4000 mous");
    // The script has 150 + 3 + 1 = 154 lines, one frame each, and the Return in the last one ends
    // the screen, so there is no frame 155.
    EXPECT_NE(got.find("frame 154 "), std::string::npos);
    EXPECT_EQ(got.find("frame 155 "), std::string::npos);
    EXPECT_EQ(boxtimeout, 0);
}

TEST_F(DialogRecord, ConfirmByYNReturnAndEscape)
{
    answers.clear();
    const std::string got = recordscreen(
        [] {
            for (int i = 0; i < 4; i++) answers.push_back(confirm("Are you sure you want to delete '%s'", "a.map"));
        },
        "-\nkey y\n-\nkey n\n-\nkey return\n-\nkey esc\n");
    expectrecord("dialog_confirm.txt", got);
    EXPECT_EQ(joined(), "1 0 1 0 ");
}

TEST_F(DialogRecord, AsknumberEmptyCancelAndANumber)
{
    answers.clear();
    const std::string got = recordscreen(
        [] {
            // One call for each part of the script. Return on an empty field gives -2 and Escape
            // gives -1, so a caller can tell the two apart.
            for (int i = 0; i < 4; i++) answers.push_back(asknumber("Gold", "Amount %d", i));
        },
        "-\nkey return\n-\nkey esc\n-\ntype 42\nkey return\n-\ntype 123456789abc\nkey return\n");
    expectrecord("dialog_asknumber.txt", got);
    // Typing stops where the 8-character field is full.
    EXPECT_EQ(joined(), "-2 -1 42 123456 ");
}

TEST_F(DialogRecord, AskintOutsideTheRangeNoNumberAndCancel)
{
    answers.clear();
    const std::string got = recordscreen(
        [] {
            answers.push_back(askint(1, 10, "Goto province number"));
            answers.push_back(askint(1, 10, "Goto province number"));
            answers.push_back(askint(1, 10, "Goto province number"));
            // The cancel answer depends on the range. For 1 to 10 it is -2, but here -2 is a valid
            // number, so Escape gives -7, two below the minimum. A caller cannot test for one
            // fixed cancel value.
            answers.push_back(askint(-5, 5, "Offset"));
            answers.push_back(askint(1, 10, "Goto province number"));
            answers.push_back(askint(1, 10, "Goto province number"));
        },
        "-\ntype 12\nkey return\n-\ntype abc\nkey return\n-\nkey esc\n-\nkey esc\n-\ntype -0\nkey return\n"
        "-\ntype 7\nkey return\n");
    expectrecord("dialog_askint.txt", got);
    EXPECT_EQ(joined(), "-1 -1 -2 -7 -1 7 ");
}

TEST_F(DialogRecord, AskstringKeepsItsFieldTo64AndCancelEmptiesTheBuffer)
{
    answers.clear();
    const std::string got = recordscreen(
        [] {
            std::strcpy(field, "old");
            // The 200 is the size passed for the buffer, but the box's own field is shorter and
            // sets the limit. "old" and the forty x's make 43 characters, so 19 of the forty y's
            // still get in, for a length of 62.
            answers.push_back(askstring("Rename commander to", field, 200, 1));
            answers.push_back(int(std::strlen(field)));
            // This box opens with those 62 characters in the buffer. Escape empties it, so a
            // caller that wants the old text after a cancel must keep its own copy.
            answers.push_back(askstring("Rename commander to", field, 200, 1));
            answers.push_back(int(std::strlen(field)));
        },
        ("-\nkey end\ntype " + std::string(40, 'x') + "\ntype " + std::string(40, 'y') +
         "\nkey return\n-\ntype more\nkey esc\n")
            .c_str());
    expectrecord("dialog_askstring.txt", got);
    // Typing past the field of 64 stops where it is full.
    EXPECT_EQ(joined(), "1 62 0 0 ");
}

TEST_F(DialogRecord, Askstring2MasksItsFieldOf42)
{
    answers.clear();
    const std::string got = recordscreen(
        [] {
            field[0] = 0;
            answers.push_back(askstring2("Enter password for Ulvmark", field, 200, 0));
            answers.push_back(int(std::strlen(field)));
        },
        ("-\ntype " + std::string(45, 's') + "\nkey return\n").c_str());
    expectrecord("dialog_askstring2.txt", got);
    // Of the 45 characters typed 40 get in, though the buffer has room for them all. As with 62 in
    // the field of 64, the text ends two short of the field's size.
    EXPECT_EQ(joined(), "1 40 ");
}

TEST_F(DialogRecord, AsktextareaTakesLineBreaks)
{
    answers.clear();
    // Return adds a line break in this box and so cannot accept the text; the script finishes with
    // a click instead.
    const std::string got = recordscreen(
        [] {
            field[0] = 0;
            answers.push_back(asktextarea("Description", field, 200, 1));
        },
        "-\ntype First line\nkey return\ntype second\nclick 398 250\n-\n");
    expectrecord("dialog_asktextarea.txt", got);
    EXPECT_STREQ(field, "First line\nsecond");
}

}  // namespace

namespace {

TEST_F(DialogRecord, Askchoice2ByItsKeysAndCancel)
{
    answers.clear();
    const std::string got = recordscreen(
        [] {
            for (int i = 0; i < 3; i++)
                answers.push_back(askchoice2("Hire", "Hire the band for 40 gold?", "Hire", "Wait", 1, 'h', 'w'));
        },
        "-\nkey h\n-\nkey w\n-\nkey esc\n");
    expectrecord("dialog_askchoice2.txt", got);
    EXPECT_EQ(joined(), "1 2 0 ");
}

TEST_F(DialogRecord, AskspritestringOkAndCancel)
{
    answers.clear();
    const std::string got = recordscreen(
        [] {
            field[0] = 0;
            // This call leaves "Arvid" in the buffer, so the length 0 read after the second call
            // shows that cancel emptied it.
            answers.push_back(askspritestring(0, 1, field, 100, 1, "Name", "Name of %s", "the new lord"));
            answers.push_back(askspritestring(0, 1, field, 100, 1, "Name", "Name of %s", "the new lord"));
            answers.push_back(int(std::strlen(field)));
        },
        "-\ntype Arvid\nkey return\n-\nclick 395 315\n-\n");
    expectrecord("dialog_askspritestring.txt", got);
    EXPECT_EQ(joined(), "1 0 0 ");
}

TEST_F(DialogRecord, ViewimageboxShowsThePictureUntilEscape)
{
    const std::string got = recordscreen(
        [] {
            static unsigned char px[4 * 8 * 2];
            std::memset(px, 200, sizeof px);
            viewimagebox(px, 8, 2);
            // A null picture and one of zero width must return at once: the script holds a single
            // Escape, which the first call uses up, so a box opened here would be left waiting.
            viewimagebox(nullptr, 8, 2);
            viewimagebox(px, 0, 2);
            dialogresult = 1;
        },
        "-\nkey esc\n");
    expectrecord("dialog_viewimagebox.txt", got);
    EXPECT_EQ(dialogresult, 1);
}

TEST_F(DialogRecord, MsgboxfWaitsForAClickAfterAHeldButtonIsLetGo)
{
    // The answer is the number of the mouse button, so it also tells which of the two presses
    // closed the box.
    const std::string got = recordscreen(
        [] { dialogresult = msgboxf(1, "The battle is %s", "over"); },
        "hold 1\n-\nrelease\n-\nhold 2\n-\nrelease\n-\n");
    expectrecord("dialog_msgboxf.txt", got);
    // The button held when the box showed did not close it; the right
    // button pressed after the release did.
    EXPECT_EQ(dialogresult, 2);
}

TEST_F(DialogRecord, BoxmsgtitleAndTimedmsg)
{
    answers.clear();
    const std::string got = recordscreen(
        [] {
            answers.push_back(boxmsgtitle("Province", "The %s of %s", "mines", "Ulvmark"));
            // Six empty lines follow the key, one more than this box needs, and no input reaches
            // it; it closes by itself with 0.
            answers.push_back(timedmsg(100, "Saving", "Saving the game"));
        },
        "-\nkey f3\n-\n-\n-\n-\n-\n-\n");
    expectrecord("dialog_boxmsgtitle.txt", got);
    // 100 ms is five frames of 20 ms.
    EXPECT_EQ(joined(), "1 0 ");
}

// In text-only mode the boxes that need a click end the program naming
// themselves; the string prompts read standard input.
TEST(DialogTextOnly, TheBoxesWithoutATextRoadEndTheProgramNamingThem)
{
    // EXPECT_EXIT runs its statement in a child process that also has this flag set. The exit ends
    // the child, and the test goes on to reset the flag, which later tests share.
    settings.textonly = 1;
    char buf[50];
    static unsigned char px[16];
    // The last argument is a regular expression matched against standard error, hence the escaped
    // question mark. The cases below match just the part that names the box.
    EXPECT_EXIT(confirm("Delete '%s'?", "a.map"), testing::ExitedWithCode(1),
                "The confirm box cannot be shown in text-only mode:\n\nDelete 'a.map'\\?");
    EXPECT_EXIT(asknumber("Gold", "Amount"), testing::ExitedWithCode(1), "The asknumber box cannot be shown");
    EXPECT_EXIT(boxmsgtitle("T", "x"), testing::ExitedWithCode(1), "The boxmsgtitle box cannot be shown");
    EXPECT_EXIT(msgboxf(1, "x"), testing::ExitedWithCode(1), "The msgboxf box cannot be shown");
    EXPECT_EXIT(askchoice2("T", "x", "a", "b", 1, 0, 0), testing::ExitedWithCode(1),
                "The askchoice2 box cannot be shown");
    EXPECT_EXIT(askspritestring(0, 1, buf, 50, 1, "T", "x"), testing::ExitedWithCode(1),
                "The askspritestring box cannot be shown");
    EXPECT_EXIT(viewimagebox(px, 2, 2), testing::ExitedWithCode(1), "The viewimagebox box cannot be shown");
    settings.textonly = 0;
}

TEST(DialogTextOnly, TheStringPromptsReadStandardInput)
{
    settings.textonly = 1;
    std::string input = "Arvid the Bold\n" + std::string(5000, 'q') + " tail\n\nsecret\n12\nabc\n";
    // The stream reads from the string's own bytes, so input has to stay alive and unchanged until
    // fclose.
    FILE *in = fmemopen(input.data(), input.size(), "r");
    FILE *saved = stdin;
    stdin = in;
    char buf[1200];
    testing::internal::CaptureStdout();
    EXPECT_EQ(askstring("Rename commander to", buf, sizeof buf, 1), 1);
    // One word is taken and the rest of the line dropped; left in the stream, "the" would become
    // the Description.
    EXPECT_STREQ(buf, "Arvid");
    EXPECT_EQ(asktextarea("Description", buf, sizeof buf, 1), 1);
    // The buffer could hold 1199 characters, so 999 is the reader's own limit. The other 4001 and
    // " tail" are thrown away too, since the next prompt gets the empty line.
    EXPECT_EQ(std::string(buf), std::string(999, 'q'));
    EXPECT_EQ(askstring("Name", buf, sizeof buf, 1), 1);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(askstring2("Enter password for Ulvmark", buf, 8, 0), 1);
    EXPECT_STREQ(buf, "secret");
    EXPECT_EQ(askint(1, 10, "Goto province number"), -1);
    EXPECT_EQ(askint(1, 10, "Goto province number"), -1);
    EXPECT_EQ(askint(1, 10, "Goto province number"), -1) << "end of input: the empty word";
    const std::string out = testing::internal::GetCapturedStdout();
    // Put back before fclose, so that stdin does not point at a closed stream.
    stdin = saved;
    std::fclose(in);
    settings.textonly = 0;
    EXPECT_EQ(out, "Rename commander to: Description: Name: Enter password for Ulvmark: Goto province number: "
                   "Goto province number: Goto province number: ");
}

}  // namespace
