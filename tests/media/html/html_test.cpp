/*
 * Writes small pages with the html functions and compares the files that result, then checks
 * htmlescape on its own. The page functions share one open page: html_open starts it and closes
 * one that is still open, the table and cell calls add to it, and html_close writes the end tags.
 * With no page open the writes do nothing, which everything() exercises.
 */
#include <gtest/gtest.h>

#include <string>

#include "media/html/html.h"
#include "tests/runtime/scratchdir.h"

namespace {

// Every write goes nowhere while no page is open.
void everything()
{
    html_write("x");
    html_printf("%d", 1);
    html_box("#000000", "b");
    html_starttable(3);
    html_setclass(2);
    html_cell("c");
    html_cellcenter("c");
    html_cellright("c");
    html_cellc(1, "s");
    html_endtable();
    html_close();
}

TEST(HtmlPages, AStatusPageAsWritten)
{
    scratchdir d;
    const std::string p = d / "status.html";
    // The width is a global shared with the tests that follow, so it is put back to 700 once the
    // page is written.
    htmltablewidth = 400;
    ASSERT_EQ(html_open(p.c_str(), "Varnholde status", "<meta http-equiv=\"refresh\" content=\"60\">\n"), 1);
    char name[100];
    html_starttable(2);
    html_setclass(1);
    html_cell("Nation");
    html_cell("Status");
    html_setclass(0);
    // The cell text is a printf format, so the name goes in through %s and a percent sign in it
    // would not be read as a conversion.
    html_cell("%s", htmlescape("<script>Ember & Ash", name, sizeof name));
    html_cell("Turn played");
    html_setclass(4);
    html_cell("Mirewold");
    html_endtable();
    html_starttable(2);
    html_setclass(7);
    html_cell("a");
    html_cell("b");
    html_cellc(3, "Turn %d", 12);
    html_setclass(-1);
    html_cellright("%d", 7);
    html_endtable();
    html_box("#aa55ff", "Next host in %d hours", 5);
    html_close();
    htmltablewidth = 700;
    EXPECT_EQ(scratchdir::get(p), scratchdir::get(VRN_FIXTURES "/html/status.html"));
}

TEST(HtmlPages, ASecondPageClosesTheFirstAndNothingWritesWithoutAPage)
{
    scratchdir d;
    everything();
    const std::string first = d / "first.html", second = d / "second.html";
    ASSERT_EQ(html_open(first.c_str(), "one", ""), 1);
    html_write("<p>first</p>\n");
    ASSERT_EQ(html_open(second.c_str(), "two", nullptr), 1);
    const std::string done = scratchdir::get(first);
    EXPECT_TRUE(done.ends_with("<p>first</p>\n</body>\n</html>\n")) << done;
    html_close();
    everything();
    EXPECT_EQ(html_open((d / "no/such/folder.html").c_str(), "x", ""), -1);
    everything();
    const std::string two = scratchdir::get(second);
    EXPECT_TRUE(two.ends_with("\n</body>\n</html>\n")) << two;
    // everything() writes cells, so a "<td" here would mean that a call made after the close had
    // reached the file.
    EXPECT_EQ(two.find("<td"), std::string::npos);
}

TEST(HtmlPages, EscapingOfNamesFromOutside)
{
    struct row { const char *in; int room; const char *out; };
    // The room includes the ending zero: "a&lt;" needs 5 characters and the zero, so it fits in 6
    // and not in 5. With 5 the output stops at "a", although the "b" after the entity would have
    // fitted.
    const row rows[] = {
        {"<script>alert(\"x\")</script>", 100, "&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;"},
        {"Ash & Ember", 100, "Ash &amp; Ember"},
        {"plain", 100, "plain"},
        {"a<b", 5, "a"},      // the entity does not fit whole
        {"a<b", 6, "a&lt;"},
        {"", 4, ""},
    };
    for (const row &r : rows) {
        char out[100];
        EXPECT_STREQ(htmlescape(r.in, out, r.room), r.out) << r.in;
    }
}

}  // namespace
