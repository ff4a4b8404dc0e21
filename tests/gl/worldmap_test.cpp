// The world map drawn with a real GL context, compared with reference
// pictures: a small world of three planes of our own (one wrapping both
// ways, one a cave plane), zoomed out with the dominion overlay and income
// boxes, close up with flags, forts, a siege, gateways, names, arrows,
// labels and armies, the history overlay, and the map-info preview.
#include "tests/gl/worldmapworld.h"

namespace worldmapshots {

TEST_F(WorldMapShots, ZoomedOutWithDominionAndIncomeBoxes)
{
    kingdom[VIEWER].kint1 = mf_flags | mf_forts | mf_names | mf_incomebox | mf_events;
    mapv.cx = 200, mapv.cy = 120, mapv.zoom = 0.8f, mapv.planezoom = 1;
    overlaymode = overlay_dominion;
    updatemapoverlay(VIEWER, 1, 1);
    provinces();
    mapshot("map-dominion-zoomedout");
}

TEST_F(WorldMapShots, CloseWithEverythingOnTheMap)
{
    kingdom[VIEWER].kint1 = mf_flags | mf_forts | mf_names | mf_events | mf_armies | mf_candles | 0x10 | 0x10000;
    mapv.cx = 180, mapv.cy = 110, mapv.zoom = 1.6f, mapv.planezoom = 1;
    // An army standing in province 6.
    const int mnr = 1;
    for (int u = 0; u < 80; u++) {
        unit[u] = unitrec{};
        unit[u].hp = 1, unit[u].lnr = 6, unit[u].owner = VIEWER, unit[u].master = -1, unit[u].mnr = static_cast<int16_t>(mnr);
    }
    highestunit = 79;
    unitsmoved();
    provinces();
    // Arrows of every kind, old orders at full length.
    addarrow(arrow_move, 6, 7, 300, 0);
    addarrow(arrow_sneak, 2, 6, 50, 0);
    addarrow(arrow_raid, 1, 2, 80, 0);
    addarrow(arrow_leg, 7, 8, 300, 0);
    addarrow(arrow_ritual, 6, 10, 1, 0);
    drawmovearrows(20);
    AddMapText(0, 150, 60, 14, 0, 1, 0.9f, 0.3f, 1, 0, "Tithe 25");
    mapshot("map-close");
}

TEST_F(WorldMapShots, HistoryOverlay)
{
    kingdom[VIEWER].kint1 = mf_names;
    mapv.cx = 200, mapv.cy = 120, mapv.zoom = 0.9f, mapv.planezoom = 1;
    overlaymode = overlay_history;
    updatemapoverlay(VIEWER, 1, 1);
    provinces();
    mapshot("map-history");
}

TEST_F(WorldMapShots, InfoPreviewFitsTheWholePicture)
{
    activeplane = 2;
    clearbox();
    mapv.loaded = 0;
    callbackarea(0, 0, [](float x, float y, float w, float h, int) { mapinfopreview(x, virth - y - h, w, h); }, 100, 80, 300,
                 200);
    modepicture("map-infopreview", 4);
}

}  // namespace worldmapshots
