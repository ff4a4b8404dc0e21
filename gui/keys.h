// The key buffer of the window.
#pragma once

// The next key from the buffer; 0 when it is empty.
int getkey();
// Pumps the window's events into the key buffer.
void tievt();
// Returns once no key press is pending.
void waitnokey();
