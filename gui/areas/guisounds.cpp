/*
 * Holds the GUI's three samples and volumes and passes sounds to the mixer; samples start at -1,
 * so those taken from the table stay silent until setguisounds sets them.
 */
#include "gui/areas/guisounds.h"

#include "media/sound/mixer.h"

guisoundrec guisounds = {{-1, -1, -1}, {100, 150, 150}};
guiswitches guisw = {1, 0, 0};

void setguisounds(int hover, int click, int toggle)
{
    guisounds.sample[0] = hover;
    guisounds.sample[1] = click;
    guisounds.sample[2] = toggle;
}

void setguisoundvols(int hover, int click, int toggle)
{
    guisounds.volume[0] = hover;
    guisounds.volume[1] = click;
    guisounds.volume[2] = toggle;
}

void playguisound(int sample, int volume)
{
    if (sample < 0) return;
    playsample(sample, volume, 128, 0);
}
