// A province's two recruitment queues, paid in gold when an entry is queued
// and refunded when it is removed; the riders and mounts that came back
// home and can be recruited again at half price; the province's table of
// four (key, value) pairs; and guard squads kept at their commander's side.
#pragma once

// Queues a commander of type m in the province: 1, or 0 refused (besieged,
// too poor, ten queued, unrest 100 or more).
int queuecommander(int lnr, int m);
// Queues a unit of type m: the entry's index; 0 when the fort holder is not
// the owner (nothing queued); -1 refused (too poor, 250 queued). With a
// partial unit waiting the price is halved, the entry's gold stored
// negative and the partial unit claimed.
int queueunit(int lnr, int m);
// Empties both queues with refunds and clears the carried progress; with
// flag the host's queue value too.
void clearrecqueue(int lnr, int flag);
// Removes unit entry e (0..249), refunding its gold (the magnitude of a
// half-price entry, whose partial unit is released). An entry past 249
// stops the program ("rcq"), a province without fort holder too ("rfuq: bad
// fo"), an entry past the queue's end too ("bad unitque").
void rfuq(int lnr, int e);
// Removes commander entry e (0..9) with its refund. An entry outside 0..9
// stops the program ("rcq"), a province without fort holder too ("rfcq:
// bad fo"); an entry past the queue's end does nothing.
void rfcq(int lnr, int e);

// Unclaimed partial units of the nation in the province that a recruit of
// type m can take.
int countpartial(int nation, int lnr, int m);
// Claims one such partial unit: its number, -1 none.
int claimpartial(int nation, int lnr, int m);
// Releases one claimed partial unit for type m: its number, -1 none.
int unclaimpartial(int nation, int lnr, int m);
// A unit of the nation back home in the province of type m or of m's mount
// type; sel 0 unclaimed only, 1 claimed only, else either. -1 none.
int findbackhome(int nation, int lnr, int m, int sel);
// Back-home units of type m or m's mount type, claimed or not.
int countbackhome(int nation, int lnr, int m);
// Releases every claimed back-home unit of the nation in the province.
void releasebackhome(int nation, int lnr);

// 1 when n is not negative.
int validnbr(int unused, int n);

// The province's (key, value) table of four pairs; key 0 ends it.
int landkvget(int lnr, int key);
// 1 stored, 0 full or bad province.
int landkvset(int lnr, int key, int value);
int landkvadd(int lnr, int key, int delta);
int landkvclear(int lnr, int key);

// Puts every Guard Commander squad back at its commander's position in Box
// formation; answers how many moved.
int fixguardcompos();
