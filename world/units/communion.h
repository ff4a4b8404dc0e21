// Who is bound in a communion: mages who pool their power under one master.
// Three kinds (0 communion, 1 sabbath, 2 a third kind; -1 any), each with a
// master and a slave mark in the unit's second flag word and a master and a
// slave attribute.
#pragma once

// 1 when the unit is a communion master of the kind; 0 for units outside
// the table. A slave must be alive.
int iscommunionmaster(int unr, int kind);
int iscommunionslave(int unr, int kind);
// which 1: the kind the unit is master of; 0: the kind it is slave of;
// other: master kind, else slave kind; -2 none.
int commkind(int unr, int which);
