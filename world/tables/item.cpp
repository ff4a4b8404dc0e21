/*
 * Keeps the item table well formed while rows are emptied, named, typed and given attributes.
 * Writers reach rows through itemrow, which stops the program on a bad number, while isitemend
 * merely answers false. Attribute pairs fill a row from the front, and the first key 0 ends the
 * list.
 */
#include "world/tables/item.h"

#include <cstring>

#include "runtime/log.h"
#include "runtime/strutil.h"
#include "runtime/exit.h"

itemrec item[MAXITEMS];

namespace {

const int items_ready = (resetitems(), 1);

}  // namespace

itemrec &itemrow(int inr)
{
    fatalif(inr < 0 || inr >= MAXITEMS, "itemrow: bad inr");
    return item[inr];
}

void clearitem(int inr)
{
    itemrec &it = itemrow(inr);
    std::memset(&it, 0, sizeof it);
    // Zero would read as a real path, so none is written as -1.
    it.path2 = -1;
    it.mainpath = -1;
}

void resetitems()
{
    for (int i = 0; i < MAXITEMS; i++) {
        clearitem(i);
        item[i].constlevel = itemlevel_free;
    }
    // Takes back the unused mark the loop also gave row 0.
    clearitem(0);
    setitemname(0, "No Item");
    setitemend(1);
}

bool isitemend(int inr)
{
    if (inr < 0 || inr >= MAXITEMS) return false;
    return item[inr].type == it_end || item[inr].constlevel == itemlevel_end;
}

void setitemend(int inr)
{
    clearitem(inr);
    setitemname(inr, "end");
    item[inr].type = it_end;
    item[inr].constlevel = itemlevel_end;
}

void setitemname(int inr, std::string_view name)
{
    putname(itemrow(inr).name, name);
}

void setitemtype(int inr, int type, int constlevel)
{
    itemrec &it = itemrow(inr);
    it.type = int8_t(type);
    it.constlevel = int8_t(constlevel);
}

int additemattr(int inr, ukey key, int64_t value)
{
    itemrec &it = itemrow(inr);
    if (keynr(key) <= 0) return 0;
    for (int i = 0; i < itemattrcap; i++) {
        if (it.attr[i].key != 0) continue;
        it.attr[i] = {keynr(key), value};
        // Stale pairs may lie behind the filled slot. A full list has no closing key, so readers
        // must also stop at itemattrcap.
        if (i + 1 < itemattrcap) it.attr[i + 1].key = 0;
        return 1;
    }
    mess("*** item %d: no room for attribute %d\n", inr, keynr(key));
    return 0;
}

int setitemattr(int inr, ukey key, int64_t value)
{
    itemrec &it = itemrow(inr);
    for (int i = 0; i < itemattrcap && it.attr[i].key != 0; i++)
        if (it.attr[i].key == keynr(key)) {
            it.attr[i].value = value;
            return 1;
        }
    return additemattr(inr, key, value);
}
