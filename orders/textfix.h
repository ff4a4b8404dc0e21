// Texts that players type and that the screens show as they stand.
#pragma once

// Replaces every '%' of the text by a blank, so that no shown text carries a
// format mark; how many were replaced.
int stripformat(char *text);
