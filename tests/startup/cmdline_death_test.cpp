/*
 * Runs command lines that must end the program and checks the exit code and what is written to
 * stderr. Each case runs in a child process through EXPECT_EXIT, so the test program survives it
 * and its own settings stay as they were. Refused words and values are rows of one table. The
 * forced event limit, the options that act at once and the two socket tests need their own set-up
 * and have their own tests. In the last two groups an unknown word follows the option, and the way
 * the child ends shows that this word was not read.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <initializer_list>
#include <thread>
#include <ostream>
#include <string>
#include <vector>

#include "startup/cmdline.h"
#include "runtime/exit.h"

namespace {

// Runs the words through a fresh parser behind a made-up program name. The call is meant to end
// the process, so it belongs inside EXPECT_EXIT.
void parse(std::initializer_list<const char *> words)
{
    resetcmdline();
    std::vector<std::string> store{"vrn6"};
    for (const char *w : words) store.emplace_back(w);
    std::vector<char *> argv;
    // Pointers are taken only once store is complete: a vector that grows moves its strings, and
    // the addresses of short ones would go stale.
    for (std::string &w : store) argv.push_back(w.data());
    parsecommandline(static_cast<int>(argv.size()), argv.data());
}

// One command line and the way it must end. The word lists live as long as the table, so the
// copies gtest makes of a row may go on pointing at them.
struct endcase {
    const char *name;
    std::initializer_list<const char *> words;
    int code;
    const char *stderrtext;  // a regular expression
};

// The pattern is searched for anywhere in stderr. Rows with ^ and $ therefore also show that
// nothing else was printed, and brackets meant literally are escaped. Several rows stand one step
// past a value that cmdline_test accepts: maxunits 600001 after 600000, province 1990 after 1989,
// chance 102 after 101. In the row for nation 1524 the message names 500, which is 1524 less 1024.
const endcase endcases[] = {
    // unknown words end at once, before the exit routine
    {"capital W", {"--Window"}, 1, "^unknown switch: --Window\n$"},
    {"two dashes", {"--"}, 1, "^unknown switch: --\n$"},
    {"unknown letter", {"-wq"}, 1, "^unknown switch: -q\n$"},
    {"hour -12 splits", {"--hosttime", "3", "-12"}, 1, "^unknown switch: -2\n$"},
    {"unknown before help", {"--bogus", "--help"}, 1, "unknown switch: --bogus"},
    // refused values go through the exit routine
    {"port 0", {"--port", "0"}, 1, "bad port \\(0\\)"},
    {"port too high", {"--port", "70000"}, 1, "bad port \\(70000\\)"},
    {"maxunits too many", {"--maxunits", "600001"}, 1, "bad maxunits \\(600001\\)"},
    {"maxunits negative", {"--maxunits", "-5"}, 1, "bad maxunits \\(-5\\)"},
    {"forced chance 102", {"--forceevent", "12", "1", "-1", "102"}, 1, "bad forcedevent chance"},
    {"forced chance negative", {"--forceevent", "12", "1", "-1", "-1"}, 1, "bad forcedevent chance"},
    {"forced event 13000", {"--forceevent", "13000", "1", "-1", "50"}, 1, "bad forcedevent number \\(13000\\)"},
    {"forced event -2", {"--forceevent", "-2", "1", "-1", "50"}, 1, "bad forcedevent number \\(-2\\)"},
    {"forced province 1990", {"--forceevent", "12", "1", "1990", "50"}, 1, "bad forcedevent province \\(1990\\)"},
    {"ai nation 4", {"--easyai", "4"}, 1, "bad ai player \\(4\\)"},
    {"ai nation 1024+500", {"--masterai", "1524"}, 1, "bad ai player \\(500\\)"},
    {"makemap two dots", {"--makemap", "my.map.map"}, 1, "Bad filename for random map"},
    {"makemap long extension", {"--makemap", "mymap.tiff"}, 1, "Bad filename for random map"},
    {"makemap dash", {"--makemap", "my-map"}, 1, "Bad filename for random map"},
    {"makemap server name", {"--makemap", "srvgame_x"}, 1, "Bad filename for random map"},
    {"makemap path", {"--makemap", "../../x.map"}, 1, "Bad filename for random map"},
    {"game name with path", {"../evil"}, 1, "Bad game name: \\.\\./evil"},
    {"reserved game name", {"newlords"}, 1, "Bad game name: newlords"},
    // Cut to 31 characters it would be another game's name.
    {"game name of 32", {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaY"}, 1,
     "Game name too long: aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaY \\(at most 31 characters\\)"},
    {"long name with --host", {"--host", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaX"}, 1, "Game name too long"},
};

// gtest finds this by its name and argument type and uses it to print a row. Without it a failure
// would show the bytes of the struct.
void PrintTo(const endcase &c, std::ostream *os)
{
    *os << c.name;
}

class EndCases : public testing::TestWithParam<endcase> {};

TEST_P(EndCases, EndsWithCodeAndMessage)
{
    // Set before the child process is made, so that the child has it too.
    nocrashbox = 1;
    const endcase &c = GetParam();
    EXPECT_EXIT(parse(c.words), testing::ExitedWithCode(c.code), c.stderrtext) << c.name;
}

// gtest takes only letters, digits and underscores in a test name and wants each name once. No
// index is added here, so the row names must still differ after the replacement: "port 0" becomes
// port_0.
INSTANTIATE_TEST_SUITE_P(Parser, EndCases, testing::ValuesIn(endcases),
                         [](const testing::TestParamInfo<endcase> &i) {
                             std::string n;
                             for (const char *p = i.param.name; *p; p++)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

// The list is built in a loop here because parse() takes only words written out in the source.
// Each of the 33 options has four values, which makes 165 words after the program name.
TEST(ParserEnds, ThirtyThreeForcedEvents)
{
    nocrashbox = 1;
    std::vector<std::string> store{"vrn6"};
    for (int i = 0; i < 33; i++) {
        for (const char *w : {"--forceevent", "12", "1", "0", "50"}) store.emplace_back(w);
    }
    std::vector<char *> argv;
    for (std::string &w : store) argv.push_back(w.data());
    resetcmdline();
    EXPECT_EXIT(feedcommandline(static_cast<int>(argv.size()), argv.data()), testing::ExitedWithCode(1),
                "too many forced events");
}

// Each ends with code 0 on the spot; the unknown word after it would end
// with code 1 if it were read. What they print is checked on the program.
TEST(ParserEnds, ImmediateActionsStopReadingWords)
{
    const std::initializer_list<const char *> rows[] = {
        {"--help", "--bogus"},    {"-h", "--bogus"},        {"-v", "--bogus"},
        {"--version", "--bogus"}, {"--listnations", "--bogus"}, {"--listevents", "--bogus"},
        {"--listspells", "--bogus"}, {"--listbless", "--bogus"}, {"--liststartarmy", "--bogus"},
        {"--check", "--bogus"},
    };
    // The empty pattern matches whatever is on stderr, so only the code counts: 0 if the first
    // word ended the run. That word is also printed to name the row that failed.
    for (const auto &r : rows) EXPECT_EXIT(parse(r), testing::ExitedWithCode(0), "") << *r.begin();
}

// The socket tests run until killed, so the word after them shows itself
// only through how they end: the sender on a port that is taken stops at
// once, and the receiver stops on the first bad byte of its server; both
// still before the next word.
TEST(ParserEnds, SocketTestsStopReadingWords)
{
    // The fast style forks at the EXPECT_EXIT itself. The other style starts the program again and
    // runs this test from its top, where the child would try to take the port and start a server
    // of its own.
    testing::FLAGS_gtest_death_test_style = "fast";
    const int l = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(l, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(4444);
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    // If another program already has the port, held is false. The sender still finds it taken, but
    // the receiver's part is skipped, as nobody here could answer it.
    const bool held = bind(l, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 && listen(l, 4) == 0;
    EXPECT_EXIT(parse({"--testsend", "--bogus"}), testing::ExitedWithCode(1), "failed to init socket");
    if (held) {
        // Plays the server in the parent while the child connects. It serves one connection and
        // sends one byte, 'x', whose code 120 is the number in the expected message.
        std::thread server([l] {
            const int fd = accept(l, nullptr, nullptr);
            if (fd < 0) return;
            const char bad = 'x';
            // MSG_NOSIGNAL turns a closed connection into an error return. A SIGPIPE would kill
            // the whole test program.
            send(fd, &bad, 1, MSG_NOSIGNAL);
            char tmp[16];
            recv(fd, tmp, sizeof tmp, 0);  // until the receiver has stopped
            close(fd);
        });
        EXPECT_EXIT(parse({"--testrec", "--bogus"}), testing::ExitedWithCode(1), "Bad packet from server. b=120");
        // The thread uses l, so it has to finish before the socket is closed below.
        server.join();
    }
    close(l);
}

}  // namespace
