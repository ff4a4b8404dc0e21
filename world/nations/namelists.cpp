// Given names of the compiled-in name lists, one list per people or kind
// of being, and the personal names that unique beings always bear. Mods add
// and replace names through their own commands; these are the lists a new
// game starts from.
#include "world/nations/namelists.h"

namespace {

// List 0 is what listbykind answers when no trait, name or realm matches. randomname also treats
// it as undecided: in modes 1 and 2 it then tries the list of the type's other shape.
constexpr const char *list0[] = {"Aldren", "Berrit", "Caddoc", "Dunmar", "Edrik", "Fenwold", "Garrow", "Hestan"};
constexpr const char *list1[] = {"Azhur", "Belkan", "Cindrath", "Emberon", "Fazir", "Ghulam", "Ishar", "Pyrrim"};
constexpr const char *list2[] = {"Aneurin", "Bleddyn", "Cadfael", "Dyfrig", "Gwilim", "Iorwerth"};
constexpr const char *list3[] = {"Ogran", "Thurm", "Vask", "Drogg", "Brannoch"};
constexpr const char *list4[] = {"Ashvar", "Dariun", "Keshan", "Mehrab", "Parviz", "Rostam"};
constexpr const char *list5[] = {"Grimbold", "Mortlach", "Sepulchre", "Vorthan", "Wraithe", "Cadavar", "Ossian"};
constexpr const char *list6[] = {"Akhet", "Bennu", "Djeser", "Khamet", "Nebtaui", "Sethmose", "Tahuti"};
constexpr const char *list7[] = {"Adalric", "Bertolf", "Conradin", "Dietwin", "Engelhard", "Friedmar", "Gunthar", "Hadubrand"};
// Female counterpart of list 7. The pairing lives in femalelist in names.cpp, so a renumbered list
// has to be changed there, in the rule tables and in lists below.
constexpr const char *list8[] = {"Adelheid", "Bertrada", "Clothilde", "Dietlinde", "Frideswinde", "Gerlinde", "Hildegund"};
constexpr const char *list9[] = {"Aurelio", "Benedek", "Castellan", "Domenic", "Evaristo", "Fulvio", "Gregorin"};
constexpr const char *list10[] = {"Anselm", "Bonifac", "Clement", "Desiderius", "Eusebius", "Florian"};
constexpr const char *list11[] = {"Arnvid", "Bjorgulf", "Eskil", "Folkvar", "Gunnvald", "Hallgeir", "Ketilbjorn", "Ulfrik"};
constexpr const char *list12[] = {"Asgerd", "Bergljot", "Eydis", "Gudrid", "Hallveig", "Ragnfrid", "Thorunn"};
constexpr const char *list13[] = {"Ssarath", "Kessik", "Tzalith", "Vrask", "Xissar", "Zhorrek"};
// Shares a coin toss with list 29 for types that match nations 67, 121 or 120, so both have to
// stay filled.
constexpr const char *list14[] = {"Caomhan", "Dallan", "Eoghan", "Fionnbar", "Lorcan", "Niall", "Ronan"};
constexpr const char *list15[] = {"Baldrek", "Haldor", "Jorund", "Skarn", "Thrymbold", "Ulfgar", "Vandrik"};
constexpr const char *list16[] = {"Brynja", "Hrefna", "Jorunn", "Sigyn", "Thyra", "Valdis"};
// Serves both sexes: femalelist maps 17 to itself.
constexpr const char *list17[] = {"Coralan", "Mirrak", "Nerith", "Pelagor", "Thalassan", "Undine", "Varruk"};
constexpr const char *list18[] = {"Aun", "Ket", "Mal"};
// The fallback for female types whose list has no female partner, for instance one on list 1 or 5.
constexpr const char *list19[] = {"Aelis", "Brisa", "Celandine", "Damaris", "Elowen", "Fiora", "Ismay", "Liora", "Maren", "Sabine"};
constexpr const char *list20[] = {"Ssirra", "Keshira", "Tzila", "Vessa", "Zhara"};
constexpr const char *list21[] = {"Bhaskar", "Devendra", "Jayant", "Kalesh", "Mahendra", "Ravindra", "Suryan"};
constexpr const char *list22[] = {"Gurn", "Mox", "Plib", "Snagg"};
constexpr const char *list23[] = {"Ahuitl", "Cozcatl", "Itzcoatl", "Nezahual", "Tecuani", "Xolotec"};
constexpr const char *list24[] = {"Citlali", "Itzel", "Necahual", "Xochitl"};
constexpr const char *list25[] = {"Amani", "Folasade", "Imani", "Nkechi", "Zawadi"};
constexpr const char *list26[] = {"Adebayo", "Chike", "Jabari", "Kwame", "Oluwale", "Tendai"};
// Numbers 27 and 28 have no array; their rows in lists are empty so that 29 and later keep an
// index equal to their number.
constexpr const char *list29[] = {"Aglaon", "Demetrion", "Kallias", "Lysander", "Nikandros", "Theron", "Xenokles"};
constexpr const char *list30[] = {"Aglaia", "Chryseis", "Eudora", "Kallisto", "Melaina", "Theano"};
constexpr const char *list31[] = {"Brakka", "Drogan", "Gorath", "Hrolf", "Kurgan", "Skarth", "Vulmar"};
constexpr const char *list32[] = {"Brenna", "Gunna", "Hulda", "Rakka", "Sigra"};
constexpr const char *list33[] = {"Akane", "Chiyo", "Hanako", "Kaede", "Midori", "Sakura", "Tomoe", "Yuki"};
constexpr const char *list34[] = {"Daisuke", "Hiroshi", "Kenji", "Masaru", "Renji", "Takeshi", "Yoshiro"};
// Types 1170 to 1175 are set to this list after the female switch, so both sexes draw from it.
constexpr const char *list35[] = {"Arzu", "Baktash", "Ilkin", "Temur", "Yulduz"};
constexpr const char *list36[] = {"Ohen", "Iyase", "Osaro"};
constexpr const char *list37[] = {"Alazne", "Bixente", "Gorka", "Iker", "Xabier"};
constexpr const char *list38[] = {"Ainhoa", "Edurne", "Maite"};
constexpr const char *list39[] = {"Chalco", "Quillan", "Tupaq", "Yupan"};
// Demons without a home realm of 1 to 9 start here. listbykind tests the demon flag after the
// undead one, so a type with both lands here instead of on list 5.
constexpr const char *list40[] = {"Azgaroth", "Belzhar", "Gorgomel", "Malphur", "Vexxith", "Zhorgul"};
constexpr const char *list41[] = {"Arcturo", "Lumen", "Stellan", "Vesper"};
constexpr const char *list42[] = {"Anzhar", "Belshun", "Ekurru", "Ishmadu", "Nabushar", "Zimrilu"};
constexpr const char *list43[] = {"Belitu", "Ishara", "Ninsun", "Tashmet"};
// Animals start here, but the glamour and cold-blood tests that follow the animal test in
// listbykind can replace it.
constexpr const char *list44[] = {"Wind Dancer", "Stone Tooth", "Grey Whisker", "Swift Shadow", "Moon Runner", "Thorn Hide", "Ash Paw"};
constexpr const char *list45[] = {"Barkheart", "Mosswhisper", "Rootmaw", "Thornbough", "Oldring", "Leafdrift"};
constexpr const char *list46[] = {"Dmitri", "Fyodor", "Grigori", "Ivan", "Mikhail", "Vladislav", "Yaroslav"};
constexpr const char *list47[] = {"Anastasia", "Darya", "Irina", "Lyudmila", "Svetlana", "Yelena"};
constexpr const char *list48[] = {"Gorthak", "Skethil", "Vorrun"};
constexpr const char *list49[] = {"Draxil", "Mazzur", "Ulkath"};
// Shared female partner of lists 40, 48 and 49.
constexpr const char *list50[] = {"Lilthra", "Morvessa", "Sythra", "Zeltha"};
constexpr const char *list51[] = {"Adrastos", "Kleon", "Menandros", "Pheidon", "Timaios"};
constexpr const char *list52[] = {"Eurydike", "Kleio", "Phaedra", "Thaleia"};
constexpr const char *list53[] = {"Basalt", "Flint", "Granite", "Obsidian", "Quartz", "Slate"};
constexpr const char *list54[] = {"Rubyheart", "Opaline", "Sapphira", "Jaspera", "Amberine"};
constexpr const char *list55[] = {"Arjuna", "Bhima", "Kartik", "Naren", "Vikram"};
constexpr const char *list56[] = {"Ambika", "Devika", "Kamala", "Sunita"};
constexpr const char *list57[] = {"Cuthric", "Eadwig", "Leofric", "Oswin", "Wulfstan"};
constexpr const char *list58[] = {"Aelfgifu", "Eadgyth", "Leofrun", "Wynflaed"};
constexpr const char *list59[] = {"Kaanoa", "Makoa", "Nalu", "Keawe"};
constexpr const char *list60[] = {"Kailani", "Leilua", "Malia", "Noelani"};
constexpr const char *list61[] = {"Chusan", "Hwaro", "Seomun"};
constexpr const char *list62[] = {"Baekhwa", "Dalnim", "Yeonhwa"};
constexpr const char *list63[] = {"Amaru", "Huaman", "Inti", "Sayri"};
constexpr const char *list64[] = {"Cusi", "Killa", "Ocllo"};
constexpr const char *list65[] = {"Balam", "Chakan", "Itzam", "Kukul"};
constexpr const char *list66[] = {"Ixchel", "Sak", "Yaxha"};

// A length goes with the pointer because the arrays differ in size. The names are string literals,
// so pointers handed out stay valid for the whole run.
struct listref {
    const char *const *names;
    int count;
};
// Row position is the list number. The counts are written by hand and must match the arrays: a
// sixth name added to list3 without raising its 5 would not be drawn, while a count too high would
// read past the array. Leaving out a row would shift the numbers of all later lists.
constexpr listref lists[BUILTINNAMELISTS] = {
    {list0, 8},
    {list1, 8},
    {list2, 6},
    {list3, 5},
    {list4, 6},
    {list5, 7},
    {list6, 7},
    {list7, 8},
    {list8, 7},
    {list9, 7},
    {list10, 6},
    {list11, 8},
    {list12, 7},
    {list13, 6},
    {list14, 7},
    {list15, 7},
    {list16, 6},
    {list17, 7},
    {list18, 3},
    {list19, 10},
    {list20, 5},
    {list21, 7},
    {list22, 4},
    {list23, 6},
    {list24, 4},
    {list25, 5},
    {list26, 6},
    {nullptr, 0},
    {nullptr, 0},
    {list29, 7},
    {list30, 6},
    {list31, 7},
    {list32, 5},
    {list33, 8},
    {list34, 7},
    {list35, 5},
    {list36, 3},
    {list37, 5},
    {list38, 3},
    {list39, 4},
    {list40, 6},
    {list41, 4},
    {list42, 6},
    {list43, 4},
    {list44, 7},
    {list45, 6},
    {list46, 7},
    {list47, 6},
    {list48, 3},
    {list49, 3},
    {list50, 4},
    {list51, 5},
    {list52, 4},
    {list53, 6},
    {list54, 5},
    {list55, 5},
    {list56, 4},
    {list57, 5},
    {list58, 4},
    {list59, 4},
    {list60, 4},
    {list61, 3},
    {list62, 3},
    {list63, 4},
    {list64, 3},
    {list65, 4},
    {list66, 3},
};

// Unique beings named in the monster table's rows.
constexpr builtinfixed fixednames[] = {
    {157, "Echidna"},
    {183, "Etimmu"},
    {305, "Buriol"},
};

}  // namespace

// An unknown list and an empty one both answer 0, so lists 27 and 28 need no special case in
// callers.
int builtinnamecount(int list)
{
    return list >= 0 && list < BUILTINNAMELISTS ? lists[list].count : 0;
}

const char *builtinname(int list, int i)
{
    // The count test also covers a bad list number, whose count is 0, and lists is indexed only
    // after it passes. List 3 gives names for i 0..4 and null for 5.
    if (i < 0 || i >= builtinnamecount(list)) return nullptr;
    return lists[list].names[i];
}

int builtinfixedcount()
{
    // Taken from the array size, so a new row in fixednames needs no count changed. Its mnr must
    // lie below 20000, because setfixednames indexes fixedname with it.
    return static_cast<int>(sizeof fixednames / sizeof fixednames[0]);
}

const builtinfixed &builtinfixedname(int i)
{
    // A reference can't be null, so an index out of range answers row 0 instead. Loops have to be
    // bounded by builtinfixedcount, or they would see that row again.
    if (i < 0 || i >= builtinfixedcount()) i = 0;
    return fixednames[i];
}
