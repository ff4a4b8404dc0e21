// The four nations the network screens are pictured with (5 to 8, named and
// coloured, with the flags start-up composes from their colours) in the
// plain GUI. end() gives back the nations, the settings, the sprites, the box
// style and the test clock as start() found them.
#pragma once

#include <cstdio>

#include "gui/areas/guistep.h"
#include "gui/boxes/boxstyle.h"
#include "gui/boxes/guitex.h"
#include "gui/box/builders.h"
#include "media/sprite/sprstore.h"
#include "media/sprreplace.h"
#include "runtime/folders.h"
#include "runtime/seam.h"
#include "scene3d/flags/flags.h"
#include "tests/gl/picture.h"
#include "world/game/settings.h"
#include "world/nations/nation.h"

struct netnations {
    int clock = 0;
    boxstylerec style{};
    progsettings keptsettings{};
    nationrec keptnation[4];
    void start()
    {
        clock = testclocknow();
        style = boxstyle;
        keptsettings = settings;
        plainpicture(false);
        const char *names[4] = {"Haldemar", "Thornmere", "Ashvale", "Kharduun"};
        const float cols[4][6] = {{0.8f, 0.1f, 0.1f, 1, 0.9f, 0.2f},
                                  {0.1f, 0.3f, 0.8f, 0.9f, 0.9f, 0.9f},
                                  {0.2f, 0.6f, 0.2f, 0.1f, 0.1f, 0.1f},
                                  {0.5f, 0.4f, 0.2f, 0.7f, 0.1f, 0.7f}};
        for (int i = 0; i < 4; i++) {
            keptnation[i] = nation[5 + i];
            std::snprintf(nation[5 + i].name, sizeof nation[5 + i].name, "%s", names[i]);
            for (int k = 0; k < 6; k++) nation[5 + i].colours[k] = cols[i][k];
        }
        settings.textonly = 0;
        createflags(0);
    }
    void end()
    {
        for (int i = 0; i < 4; i++) nation[5 + i] = keptnation[i];
        settings = keptsettings;
        clearreplacesprites();
        freespritefile(FLAGFILE);
        freespritetextures();
        initsprites(datapath);
        clearbox();
        guistep = guistepstate{};
        boxstyle = style;
        testclockstart(clock);
        FlushGUI();
    }
};
