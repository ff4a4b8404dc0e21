/*
 * Streams an HTML report to a file as the calls come in, without keeping the page in memory. One
 * shared record holds the open file, the row being filled and the current cell class, so the order
 * of calls decides the markup. html_open writes the head and style sheet, tables and boxes follow
 * in the body, and html_close writes the end and puts the finished file in place. Formatted text
 * is first built in a fixed buffer and then passes through put.
 */
#include "media/html/html.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "runtime/fileops.h"
#include "runtime/platform.h"

// Read once for each page, while html_open writes the style sheet; a later change does not reach a
// page already open.
int htmltablewidth = 700;

namespace {

struct htmlpage {
    FILE *file = nullptr;
    // The page grows under a temporary name and takes its own when closed:
    // a link planted at the name is replaced, never written through.
    char temp[4200] = {};
    // Kept as a copy because html_close needs the final name long after html_open has returned.
    char path[4200] = {};
    int columns = 2;
    // Cells written to the current row. At 0 the next cell opens a row; at columns it first closes
    // the full one.
    int cells = 0;
    // Stays set across rows, tables and pages until html_setclass or html_cellc changes it.
    char cls[100] = "whitedata";
};

htmlpage page;

// Size in bytes of every buffer given to vformat, end mark included: a longer formatted text is
// cut to 9999 bytes. html_write has no such limit.
constexpr int textroom = 10000;

// The check for an open page sits here, so callers that use nothing else need none of their own. A
// null text writes nothing.
void put(const char *s)
{
    if (page.file && s) std::fputs(s, page.file);
}

// Takes no size: buf must hold at least textroom bytes.
void vformat(char *buf, const char *fmt, va_list ap)
{
    std::vsnprintf(buf, textroom, fmt, ap);
}

// The lines of one rule: its selector, then its declarations, the first
// opened with "{ " and the last closed with " }".
void rule(const char *selector, const char *const *decl, int n, bool last)
{
    std::fprintf(page.file, "%s\n", selector);
    for (int i = 0; i < n; i++)
        std::fprintf(page.file, "%s%s%s\n", i == 0 ? "{ " : "", decl[i], i == n - 1 ? " }" : "");
    if (!last) put("\n");
}

// Also closes the head and opens the body, so whatever belongs in the head must be written before
// it. The counts passed to rule must match the lengths of the arrays, and the selectors must match
// the names in html_setclass.
void stylesheet()
{
    char width[40];
    std::snprintf(width, sizeof width, "width: %dpx;", htmltablewidth);
    const char *table[] = {width, "background-color: #fafafa;", "border: 1px #888888 solid;",
                           "border-collapse: collapse;", "border-spacing: 0px;"};
    const char *redbold[] = {"border-bottom: 1px #888888 solid;", "background-color: #880000;",
                             "border: 1px #888888 solid;", "font-family: Verdana;", "font-weight: bold;",
                             "font-size: 11px;", "padding-left: 8px;", "color: #ffffff;"};
    const char *blackbold[] = {"border-bottom: 1px #888888 solid;", "background-color: #333333;",
                               "border: 1px #888888 solid;", "font-family: Verdana;", "font-weight: bold;",
                               "font-size: 11px;", "padding-left: 8px;", "color: #ffffff;"};
    const char *black[] = {"border-bottom: 1px #888888 solid;", "text-align: left;",
                           "font-family: Verdana, sans-serif, Arial;", "font-weight: normal;", "font-size: .7em;",
                           "color: #ffffff;", "background-color: #333333;", "padding-top: 4px;",
                           "padding-bottom: 4px;", "padding-left: 8px;", "padding-right: 0px;"};
    const char *grey[] = {"border-bottom: 1px #888888 solid;", "text-align: left;",
                          "font-family: Verdana, sans-serif, Arial;", "font-weight: normal;", "font-size: .7em;",
                          "color: #404040;", "background-color: #aaaaaa;", "padding-top: 4px;",
                          "padding-bottom: 4px;", "padding-left: 8px;", "padding-right: 0px;"};
    const char *lightgrey[] = {"border-bottom: 1px #888888 solid;", "border-left: 1px #888888 solid;",
                               "text-align: left;", "font-family: Verdana, sans-serif, Arial;",
                               "font-weight: normal;", "font-size: .7em;", "color: #404040;",
                               "background-color: #dadada;", "padding-top: 4px;", "padding-bottom: 4px;",
                               "padding-left: 8px;", "padding-right: 0px;"};
    const char *white[] = {"border-bottom: 1px #888888 solid;", "border-left: 1px #888888 solid;",
                           "text-align: left;", "font-family: Verdana, sans-serif, Arial;", "font-weight: normal;",
                           "font-size: .7em;", "color: #404040;", "background-color: #fafafa;", "padding-top: 4px;",
                           "padding-bottom: 4px;", "padding-left: 8px;", "padding-right: 0px;"};
    put("<style type=\"text/css\">\n");
    rule("table.basictab", table, 5, false);
    rule("td.redbolddata", redbold, 8, false);
    rule("td.blackbolddata", blackbold, 8, false);
    rule("td.blackdata", black, 11, false);
    rule("td.greydata", grey, 11, false);
    rule("td.lightgreydata", lightgrey, 12, false);
    rule("td.whitedata", white, 12, true);
    put("</style>\n\n</head>\n<body>\n\n");
}

// Rows are opened late and closed late: with 2 columns the first cell writes the row start, the
// second just follows, and the third closes that row and starts another. The last row therefore
// stays open until something else closes it. The open argument is a format with one %s for the
// class.
void cell(const char *open, const char *fmt, va_list ap)
{
    if (!page.file) return;
    char text[textroom];
    vformat(text, fmt, ap);
    if (page.cells >= page.columns) {
        page.cells = 0;
        put("</tr>\n");
    }
    if (page.cells == 0) put("<tr>\n");
    std::fprintf(page.file, open, page.cls);
    // Written as plain text, not as a format, so a percent sign left in the finished text does no
    // harm.
    put(text);
    put("</td>\n");
    page.cells++;
}

}  // namespace

int html_open(const char *path, const char *title, const char *headextra)
{
    html_close();
    page.file = nullptr;
    // snprintf answers the length the whole path needs, so a path of 4200 bytes or more is refused
    // instead of being cut to another name. This must come after html_close, which still needs the
    // old path.
    if (!path || std::snprintf(page.path, sizeof page.path, "%s", path) >= static_cast<int>(sizeof page.path))
        return -1;
    page.file = openreplace(path, page.temp, sizeof page.temp);
    if (!page.file) return -1;
    put("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"UTF-8\">\n");
    put("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n");
    if (headextra && headextra[0]) put(headextra);
    std::fprintf(page.file, "<title>%s</title>\n\n", title ? title : "");
    stylesheet();
    return 1;
}

int html_close()
{
    if (!page.file) return 0;
    put("</body>\n</html>\n");
    FILE *f = page.file;
    // Cleared before the file is handed over, so that later writing calls find no open page.
    page.file = nullptr;
    return closereplace(f, page.temp, page.path) == 0 ? 0 : -1;
}

void html_write(const char *text) { put(text); }

void html_printf(const char *fmt, ...)
{
    if (!page.file) return;
    char text[textroom];
    va_list ap;
    va_start(ap, fmt);
    vformat(text, fmt, ap);
    va_end(ap);
    put(text);
}

void html_box(const char *bgcolor, const char *fmt, ...)
{
    if (!page.file) return;
    char text[textroom];
    va_list ap;
    va_start(ap, fmt);
    vformat(text, fmt, ap);
    va_end(ap);
    // A table of its own that leaves the row count alone. The pieces go through put, so their
    // percent signs stand single.
    put("<table border=\"0\" width=\"100%\" cellpadding=\"10\">\n<tr>");
    put("<td width=\"100%\" valign=\"top\" bgcolor=\"");
    put(bgcolor);
    put("\">\n");
    put(text);
    put("</td>\n</tr>\n</table>\n\n");
}

// Writes no row start: with the count at 0, the first cell does that.
void html_starttable(int columns)
{
    if (!page.file) return;
    put("<table class=\"basictab\" cellspacing=\"0\">\n");
    page.columns = columns;
    page.cells = 0;
}

// Closes the row that the last cell left open, then the table.
void html_endtable() { put("</tr>\n</table>\n\n"); }

// The position in names is the number callers pass, so the order must not change.
void html_setclass(int number)
{
    static constexpr const char *names[] = {"whitedata", "blackbolddata", "blackdata", "redbolddata", "greydata",
                                            "lightgreydata"};
    if (number < 0) return;
    mystrcpy(page.cls, number < 6 ? names[number] : "whitedata", sizeof page.cls);
}

void html_cell(const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    cell("<td class=\"%s\">", fmt, ap);
    va_end(ap);
}

void html_cellcenter(const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    cell("<td class=\"%s\" align=\"center\">", fmt, ap);
    va_end(ap);
}

void html_cellright(const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    cell("<td class=\"%s\" align=\"right\">", fmt, ap);
    va_end(ap);
}

// Cannot go through cell, since it has to end a partly filled row early: with 3 columns and 1 cell
// written, that row is closed and the wide one begins. It closes its own row and leaves the count
// at 0, so the next cell opens a fresh one. The class it sets also holds for the cells after it.
void html_cellc(int number, const char *fmt, ...)
{
    if (!page.file) return;
    char text[textroom];
    va_list ap;
    va_start(ap, fmt);
    vformat(text, fmt, ap);
    va_end(ap);
    html_setclass(number);
    if (page.cells >= 1) {
        page.cells = 0;
        put("</tr>\n<tr>\n");
    } else {
        put("<tr>\n");
    }
    std::fprintf(page.file, "<td class=\"%s\" colspan=\"%d\">", page.cls, page.columns);
    put(text);
    put("</td>\n</tr>\n");
}

// A null text gives an empty string; without room for the end mark, out is returned untouched.
char *htmlescape(const char *text, char *out, int n)
{
    if (!out || n < 1) return out;
    int k = 0;
    for (const char *c = text ? text : ""; *c; c++) {
        const char *rep = nullptr;
        switch (*c) {
        case '&': rep = "&amp;"; break;
        case '<': rep = "&lt;"; break;
        case '>': rep = "&gt;"; break;
        case '"': rep = "&quot;"; break;
        default: break;
        }
        const int len = rep ? static_cast<int>(std::strlen(rep)) : 1;
        // Stops at the first piece that does not fit, keeping one byte for the end mark. For "a<b"
        // and n 6, "a" and the four bytes of the entity fill 5 and "b" is dropped; with n 5 just
        // "a" remains.
        if (k + len > n - 1) break;
        if (rep) std::memcpy(out + k, rep, static_cast<size_t>(len));
        else out[k] = *c;
        k += len;
    }
    out[k] = '\0';
    return out;
}
