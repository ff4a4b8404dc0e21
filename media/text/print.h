// Text printing in the GUI's fonts.
#pragma once

// Prepares text printing; needs the GL extension probe first. The fonts and
// the text layer come with the media on the window; until then nothing is
// prepared and no text is drawn.
void InitPrint();
