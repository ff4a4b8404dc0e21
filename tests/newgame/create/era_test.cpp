// The era question of a new game on the text road.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "newgame/create/era.h"

namespace {

struct eraCase {
    const char *answer;
    int era;
};

// Answers the question with the given input and gives back what was printed.
int ask(const char *input, std::string *printed)
{
    FILE *in = tmpfile();
    FILE *out = tmpfile();
    std::fputs(input, in);
    std::rewind(in);
    const int era = chooseeratext(in, out);
    std::rewind(out);
    char buf[200] = {};
    const size_t n = std::fread(buf, 1, sizeof buf - 1, out);
    printed->assign(buf, n);
    std::fclose(in);
    std::fclose(out);
    return era;
}

}  // namespace

TEST(ChooseEra, TextAnswers)
{
    const eraCase cases[] = {
        {"1\n", 1}, {"2\n", 2},   {"3\n", 3},  {" 3\n", 3}, {"4\n", 0}, {"0\n", 0},
        {"-1\n", 0}, {"early\n", 0}, {"\n", 0}, {"", 0},    {"2", 2},
    };
    for (const eraCase &c : cases) {
        std::string printed;
        EXPECT_EQ(ask(c.answer, &printed), c.era) << "answer '" << c.answer << "'";
        EXPECT_EQ(printed, "Choose era (1-3): ");
    }
}
