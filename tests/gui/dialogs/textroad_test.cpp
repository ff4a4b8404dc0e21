// The text-only road of the string prompts: one word of one line, at most
// 999 characters of it, the rest of the line dropped.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gui/dialogs/textroad.h"

namespace {

// Runs the text prompt on streams held in memory, so that no terminal is needed, and compares the
// words and the prompt text with a table of inputs. Each input is asked twice: the second answer
// shows how much of the stream the first one consumed.
struct asked {
    std::string word, prompt, next;
};

// Feeds the input, asks twice, and answers the two words and the prompt text.
asked ask(const std::string &input, int capacity = 200)
{
    asked a;
    FILE *in = fmemopen(const_cast<char *>(input.data()), input.size(), "r");
    // The null device gives end of input at once; not every C library opens a memory stream of
    // size zero.
    if (input.empty()) in = std::fopen("/dev/null", "r");
    char *out = nullptr;
    size_t outn = 0;
    FILE *o = open_memstream(&out, &outn);
    char buf[1200];
    // The filler makes a missing terminator or an untouched buffer show up as stray letters in the
    // word.
    std::memset(buf, 'z', sizeof buf);
    EXPECT_EQ(textask("Name", buf, capacity, in, o), 1);
    a.word = buf;
    std::memset(buf, 'z', sizeof buf);
    textask("Again", buf, capacity, in, o);
    a.next = buf;
    // Closing the memory stream completes the text and its pointer, so the prompt is copied after
    // this and before the free.
    std::fclose(o);
    std::fclose(in);
    a.prompt = out;
    std::free(out);
    return a;
}

}  // namespace

TEST(TextRoad, TheStringPromptReadsOneWordOfOneLine)
{
    // The capacity counts the terminator, so 4 keeps "abc". The last row's capacity of 1200
    // exceeds 999, which makes the prompt's own limit the one that cuts.
    struct row {
        const char *what;
        std::string input;
        int capacity;
        std::string word, next;
    } rows[] = {
        {"first word", "Ulvmark of the north\nsecond\n", 200, "Ulvmark", "second"},
        {"leading blanks", "  \tlead x\n", 200, "lead", ""},
        {"an empty line", "\nafter\n", 200, "", "after"},
        {"end of input before any word", "", 200, "", ""},
        {"end of input in a word", "tail", 200, "tail", ""},
        {"bytes that are not UTF-8", "\xff\xfe\x80 x\n", 200, "\xff\xfe\x80", ""},
        {"cut to the capacity", "abcdefgh\n", 4, "abc", ""},
        {"a CR LF line", "crlf\r\nnext\r\n", 200, "crlf", "next"},
        {"5000 characters: 999 kept, the rest of the line dropped", std::string(5000, 'a') + "\nnext\n", 1200,
         std::string(999, 'a'), "next"},
    };
    for (const row &r : rows) {
        const asked a = ask(r.input, r.capacity);
        EXPECT_EQ(a.word, r.word) << r.what;
        EXPECT_EQ(a.next, r.next) << r.what;
        EXPECT_EQ(a.prompt, "Name: Again: ") << r.what;
    }
}

TEST(TextRoad, ABoxThatNeedsTheWindowEndsTheProgramNamingIt)
{
    EXPECT_EXIT(textrefuse("confirm", "Are you sure you want to delete 'a.map'"), testing::ExitedWithCode(1),
                "The confirm box cannot be shown in text-only mode:\n\nAre you sure you want to delete 'a.map'");
}
