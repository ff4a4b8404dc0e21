// Pronouns of a unit for turn messages, by the sex of its monster type. A
// negative unit number or monster type takes the masculine forms.
#pragma once

const char *pron_He(int unr);
const char *pron_he(int unr);
const char *pron_his(int unr);
const char *pron_His(int unr);
const char *pron_him(int unr);
const char *pron_himself(int unr);
// "his" or "her" by the monster type itself.
const char *pron_hismon(int mnr);
