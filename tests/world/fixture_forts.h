// Fort rows for tests that read the fort table without the game data: the
// rows a test names are filled for its lifetime, and the whole table (names
// included) is put back afterwards.
#pragma once

#include <array>
#include <initializer_list>
#include <string>

#include "world/provinces/fort.h"

namespace ffx {

struct fortrow {
    int nr;
    const char *name;
    int buildtime, cost, size;
    int admin = 0;
};

class fortfixture {
public:
    explicit fortfixture(std::initializer_list<fortrow> rows)
    {
        saved = fort;
        for (int i = 0; i < MAXFORTS; i++) names[i] = fort[i].name ? fort[i].name : "";
        for (const fortrow &r : rows) {
            clearfort(r.nr);
            setfortname(r.nr, r.name);
            fort[r.nr].buildtime = static_cast<int16_t>(r.buildtime);
            fort[r.nr].cost = static_cast<int16_t>(r.cost);
            fort[r.nr].fval1 = static_cast<int16_t>(r.size);
            fort[r.nr].admin = static_cast<int16_t>(r.admin);
        }
    }
    ~fortfixture()
    {
        for (int i = 0; i < MAXFORTS; i++) {
            fort[i] = saved[i];
            setfortname(i, names[i].c_str());
        }
    }
    fortfixture(const fortfixture &) = delete;
    fortfixture &operator=(const fortfixture &) = delete;

private:
    std::array<fortrec, MAXFORTS> saved;
    std::array<std::string, MAXFORTS> names;
};

}  // namespace ffx
