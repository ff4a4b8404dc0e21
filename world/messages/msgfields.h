// The turn message's fields by their meaning. The record keeps the layout
// the game files have always had (four references, four values, the
// recipient, one short and the type); these say which slot holds what:
//   refnbr   ref[0]   what the message is about (province, commander, seed)
//   refnbr2  ref[1]   the second reference (a commander's or battle's province)
//   extra 0  val[0]   a battle's attacker; units a scout saw
//   extra 1  val[1]   a battle's defender; the first army's nation
//   extra 2  ref[2]   a scout report's observation bits
//   extra 3  val[2]   the first army's count
//   extra 4  ref[3]   free for a type's own use
//   extra 5  val[3]   the province a commander's ritual aimed at; the second army
//   from     val16    the sending nation, -1 the game itself
//   to       player   the recipient
//   reftype  msgtype  the message type, 255 a free slot
#pragma once

#include <cstdint>

#include "runtime/exit.h"
#include "world/messages/msgstore.h"
#include "world/nations/controller.h"

constexpr int MSGEXTRAS = 6;

// The message types the rules and screens name (the scout reports, 5 and
// 8, are named with the controller codes).
enum msgkind : int {
    mt_plain = 0,
    mt_province = 1,
    mt_commander = 2,
    mt_unit = 3,
    mt_battle = 4,
    mt_unused = 6,
    mt_research = 7,
    mt_gameend = 9,
    mt_retreat = 10,
    mt_proposal = 20,
    mt_war = 21,
};

inline int32_t &refnbr(msgrec &m) { return m.ref[0]; }
inline int32_t &refnbr2(msgrec &m) { return m.ref[1]; }
inline int16_t &msgfrom(msgrec &m) { return m.val16; }
inline int16_t &msgto(msgrec &m) { return m.player; }
inline uint8_t &reftype(msgrec &m) { return m.msgtype; }
inline int32_t &extra(msgrec &m, int k)
{
    fatalif(k < 0 || k >= MSGEXTRAS, "extra: bad index");
    constexpr int ref = 0, val = 1;
    static constexpr int where[MSGEXTRAS][2] = {{val, 0}, {val, 1}, {ref, 2}, {val, 2}, {ref, 3}, {val, 3}};
    return where[k][0] == ref ? m.ref[where[k][1]] : m.val[where[k][1]];
}
inline int32_t refnbr(const msgrec &m) { return m.ref[0]; }
inline int32_t refnbr2(const msgrec &m) { return m.ref[1]; }
inline int msgfrom(const msgrec &m) { return m.val16; }
inline int msgto(const msgrec &m) { return m.player; }
inline int reftype(const msgrec &m) { return m.msgtype; }
inline int32_t extra(const msgrec &m, int k) { return extra(const_cast<msgrec &>(m), k); }
