// Writing HTML report pages: one page open at a time, a fixed head with its
// style sheet, tables of cells in six looks, full-width rows and coloured
// boxes. Every writing call does nothing while no page is open. Names and
// texts that come from players or mods go through htmlescape first: the
// writer puts what it is given into the page as it stands.
#pragma once

extern int htmltablewidth;  // pixels; callers set it before html_open

// -1 when the file cannot be created (no page is then open), else 1. A page
// left open is closed first.
int html_open(const char *path, const char *title, const char *headextra);
// Ends the page and gives it its name: 0 when it took it, -1 when the
// page could not be written whole (the old file then stays); 0 too when no
// page was open.
int html_close();
void html_write(const char *text);
void html_printf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// A full-width box of one cell with the background colour ("#aa55ff").
void html_box(const char *bgcolor, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
void html_starttable(int columns);
void html_endtable();
// 1 "blackbolddata", 2 "blackdata", 3 "redbolddata", 4 "greydata",
// 5 "lightgreydata", 0 and 6 or more "whitedata"; a negative number keeps
// the current class.
void html_setclass(int number);
void html_cell(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void html_cellcenter(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void html_cellright(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// A row of one cell spanning every column, in the class of the number.
void html_cellc(int number, const char *fmt, ...) __attribute__((format(printf, 2, 3)));

// The text with &, <, > and " written as entities, cut to fit out (n bytes
// with the end mark; an entity is never cut in half). Answers out.
char *htmlescape(const char *text, char *out, int n);
