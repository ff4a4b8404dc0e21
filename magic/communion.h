// Communions: mages who pool their power under one master.
#pragma once

// 1 when the unit leads a communion as its master; 0 for dead units and
// units outside the table.
int iscommunionmaster(int unr, int mode);
