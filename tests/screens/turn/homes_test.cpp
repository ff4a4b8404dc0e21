// Every screen the turn screen opens that later work builds: each code or
// key shows the screen's box, and Escape brings the player back to the
// turn screen.
#include "tests/screens/turn/screenfix.h"

#include <algorithm>

#include "world/provinces/sites.h"

using namespace turnfx;

namespace turnhomestest {

class TurnHomes : public TurnWorld {};

// Where the record first offers "Exit" (id 999, or 9 on the army screen,
// or 1 on the gems screen).
constexpr const char *exits[] = {"text'Exit' | id 999 ", "text'Exit' | id 9 ", "text'Exit' | id 1 "};

size_t firstexit(const std::string &rec)
{
    size_t at = std::string::npos;
    for (const char *e : exits) at = std::min(at, rec.find(e));
    return at;
}

size_t lastexit(const std::string &rec)
{
    size_t at = std::string::npos;
    for (const char *e : exits) {
        const size_t p = rec.rfind(e);
        if (p != std::string::npos && (at == std::string::npos || p > at)) at = p;
    }
    return at;
}

// The box title of the first frame that offers "Exit" in the record, ""
// when none.
std::string hometitle(const std::string &rec)
{
    const size_t exitat = firstexit(rec);
    if (exitat == std::string::npos) return "";
    const size_t from = rec.rfind("frame ", exitat);
    const size_t to = rec.find("\nframe ", exitat);
    const size_t t = rec.find("title'", from == std::string::npos ? 0 : from);
    if (t == std::string::npos || t > to) return "";
    return rec.substr(t + 6, rec.find('\'', t + 6) - t - 6);
}

TEST_F(TurnHomes, EveryLaterScreenShowsItsBoxAndComesBack)
{
    mkcom(1, homeprov);
    const siterec keepsite = site[1];
    std::snprintf(site[1].name, sizeof site[1].name, "Fixture Spring");
    land[homeprov].sites[0] = 1;
    land[homeprov].siteknown[nat_a][0] = 1;
    const std::string look = recordscreen(screen, "-\n");
    struct homecase {
        const char *what;  // the code and its key or element
        std::string input;
    } cases[] = {
        {"1 r", "type r"},
        {"2 t", "type t"},
        {"4 s", "type s"},
        {"5 F1", "key f1"},
        {"6 F2", "key f2"},
        {"7 F3", "key f3"},
        {"8 F4", "key f4"},
        {"13 y", "type y"},
        {"14 u", "type u"},
        {"17 o", "type o"},
        {"19 d", "type d"},
        {"44 F5", "key f5"},
        {"46 F6", "key f6"},
        {"47 F7", "key f7"},
        {"50 Ctrl+t", "down ctrl\ntype t\nup ctrl"},
        {"92 b", "type b"},
        {"94 F9", "key f9"},
        {"96 i", "type i"},
        {"300 site icon", "click " + areamiddle(look, 300)},
        {"450 gem icon", "click " + areamiddle(look, 450)},
        {"982 treasury", "click " + areamiddle(look, 982)},
        {"983 F8", "key f8"},
        {"984 income", "click " + areamiddle(look, 984)},
        {"991 f", "type f"},
    };
    std::string table;
    for (const homecase &k : cases) {
        SCOPED_TRACE(k.what);
        if (k.input == "click ") {
            table += std::string(k.what) + ": not on the screen\n";
            continue;
        }
        const std::string rec = recordscreen(screen, ("-\n" + k.input + "\n-\nkey esc\n-\ntype e\n").c_str());
        const std::string title = hometitle(rec);
        EXPECT_FALSE(title.empty());
        EXPECT_NE(rec.find("screen returned"), std::string::npos) << "back on the turn screen, the month ends";
        const size_t after = lastexit(rec);
        EXPECT_NE(rec.find("(e) End Turn", after), std::string::npos) << "the turn screen after the box";
        table += std::string(k.what) + ": " + title + "\n";
    }
    site[1] = keepsite;
    land[homeprov].sites[0] = 0;
    land[homeprov].siteknown[nat_a][0] = 0;
    expectrecord("orders_homes.txt", table);
}

}  // namespace turnhomestest
