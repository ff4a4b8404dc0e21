// The shortcut pages: a page of text naming the keys of a screen.
#pragma once

// Shows page n of the shortcut pages until the player closes it.
void textpages(int page);
// The box of page n shown, without waiting (for pictures of the page).
void shortcutpagebox(int page);
