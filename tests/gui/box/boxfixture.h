// A box on an 800 x 600 virtual screen without a window, texts measured by
// the fixed metric: a character of a text of size 15 is 5 units wide (font
// pixel size 11.25, cut to 11, half of it cut to 5).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "gui/areas/areas.h"
#include "gui/areas/buttons.h"
#include "gui/areas/keys.h"
#include "gui/box/boxrec.h"
#include "gui/box/builders.h"
#include "gui/box/items.h"
#include "gui/boxes/boxstyle.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "gui/layout/slots.h"
#include "media/gl/glcaps.h"
#include "media/text/print.h"

struct BoxTest : testing::Test {
    void SetUp() override
    {
        settextmetric(textmetric::fixed);
        InitPrint();
        virtw = 800, virth = 600;
        scrw = 0, scrh = 0;
        setbasetextsize(15);
        resetboxstyle();
        textcolumns = textcolumnrec{};
        clearbox();
        boxstate.maxboxheight = 450;
    }
    void TearDown() override
    {
        clearbox();
        textcolumns = textcolumnrec{};
        resetboxstyle();
        settextmetric(textmetric::fonts);
    }
    static std::string itemtext(int i) { return i >= 0 && boxitems[i].text ? boxitems[i].text : ""; }
    static std::string areatext(int i) { return i >= 0 && guiareas[i].text ? guiareas[i].text : ""; }
    // The lowest area of the type, -1 none.
    static int findtype(int type, int from = 0)
    {
        for (int i = from; i <= areahigh; i++)
            if (guiareas[i].h != 0 && guiareas[i].type == type) return i;
        return -1;
    }
    // The lowest area showing the text, -1 none.
    static int findtext(const char *text)
    {
        for (int i = 0; i <= areahigh; i++)
            if (guiareas[i].h != 0 && guiareas[i].text && std::string(guiareas[i].text) == text) return i;
        return -1;
    }
};
