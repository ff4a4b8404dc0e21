// Mercenary bands: the monthly auction of contracts that end, idle bands
// recruiting their men, new bands made from the templates, and bands whose
// boss fell.
#pragma once

constexpr int MERCPROVINCE = 1989;  // where idle bands wait
constexpr int MERCNATION = 2;       // who holds idle bands
constexpr int MERCMARK = -2;        // a mercenary unit's second place field
constexpr int MERCTERM = 3;         // months of a contract

// The band record's fields by name.
short &mercemployerf(int band);
short &mercprice_f(int band);
short &mercmonths(int band);
short &mercminmen(int band);
short &mercunittype(int band);
short &mercwanted(int band);
short &mercrate(int band);

// A nation's bid for a band and the province it wants the band in.
short &mercbid(int nation, int band);
short &mercdest(int nation, int band);

// The percent of the price the nation pays for the band (100 for bad
// arguments); the price it pays, half for the current employer.
int mercpercent(int nation, int band);
int mercprice(int nation, int band);
// Refunds every bid for the band and frees its slot.
void dissolvemerc(int band);
// Ends every band whose boss is dead or gone, with its men; answers how
// many.
int mercbossdeath();
// A new band from an unused template of the level allowed in the era; the
// band's slot, -1 none.
int pickmerctempl(int era, int level);
int popmercs(int templ);
// The men the band's boss leads.
int mercmen(int band);
void hostm();
