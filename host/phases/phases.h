// The phases of the host step that the sequence calls: each works on the
// whole world and takes no arguments.
#pragma once

// Units: mounts and riders, immortals (the units of the host step).
void cleanupmounts();
void claimhorses();
void lonehorse();
void regainriders();
void reformimmortals();
void host_promotions();

// The nations' month: start of turn, computer players, settings and passwords, research and recruiting, forging and pearls, upkeep, mercenaries, items in play, scores and order checks.
void host_init();
void host_passwords();
void host_options();
void host_kiv();
void host_repair();
void fixwarlevels();
void host_winners();
void host_ai();
void itembenaffs();
void validatecomorders();
void validatebatscripts();
void host_msgages();
void host_messages();
void hostres();
void host_bua();
void h_train();
void upditemsinplay0();
void upditemsinplay1();
void homi();
void host_pearls();
void horrorseeds();
void updateindepgems();
void host_starve();
void host_upkeep();
void host_payup();
void host_overpop();
void conscription();
void hostm();
void randomheroes();
void updatescorelist();
void host_heroes();
void updknowby();
void finalscores();
void expirestates();
void shareknowledge();
void host_statistics();
void indepmoves();

// Armies: movement, the month's battles, income and pillage, covert operations, sieges and control, unit checks, gateways, forts and fallen nations.
void preautosearch();
void postautosearch();
void godpresence();
void mindvessels();
void host_bloodhunt();
void host_assassin();
void host_relinquish();
void validatemoves();
void gatemove();
void moveunits();
void drownunits();
void drownbloodslaves();
void resolveallbattles();
void fleeunits();
void fortkill();
void host_patrol();
void host_siege();
void host_construction();
void meltforts();
void host_pillage();
void throneblessings();
void h_inc();
void mercdesertion();
void offloners();
void host_reclaim();
void host_spy();
void losers();
void reducedefence();
void aftermath();
void recycle();

// Events and effects: the event phase wrappers and the monthly item and unit effects.
void host_luck();
void host_globalevents();
void host_magicitems();
void host_unitfx();
void host_landunitfx();

// Rituals at host time.
void host_c();
void host_farkill();

// Global enchantments of the month.
void host_ench();

// The world's month: faith, sites and horrors, commander works, dominion, the life of units, site and dominion effects, land and thrones, hordes, uncontrolled commanders.
void host_preach();
void host_heresy();
void host_tartarianheresy();
void sensethrones();
void host_claim();
void earlycomstuff();
void host_lostintimeandspace();
void host_lost();
void host_se();
void host_app();
void host_reb();
void host_awake();
void host_horrors();
void thronehorrors();
void host_eaterofgods();
void host_hunterofheroes();
void comstuff();
void spreaddom();
void dominionscales();
void dominionfx();
void host_hybrids();
void changeterrains();
void featfx();
void host_deadeater();
void host_age();
void host_mummies();
void doheal();
void host_insanity();
void host_tartarian();
void updknowsites();
void expirenap();
