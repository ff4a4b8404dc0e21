// The single exit routine and the checks built on it. Every end of the
// program, orderly or fatal, goes through fatalerror.
#pragma once

extern int nocrashbox;  // --nocrashbox: no dialog on a fatal error

// An empty message is the orderly quit (exit code 0); any other message is a
// fatal error (exit code 1). May be entered from any thread. Returns only
// when a sixth nested entry is refused (or through fatalexithook).
void fatalerror(const char *msg);
// Only the low 16 bits of the condition count. Inline: the checks guard
// nearly every table lookup, and the test alone is all most of them cost.
// The exit routine can return (a refused nested entry), so the compiler must
// not take the test for a promise about the index that follows it: the
// empty asm hides where the condition came from.
inline void fatalif(int cond, const char *msg)
{
    asm("" : "+r"(cond));
    if (static_cast<short>(cond)) [[unlikely]]
        fatalerror(msg);
}
void bugcheck(int cond, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
void fatal(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

// The error dialog of a fatal end. On Unix-like systems it runs a desktop
// dialog tool (zenity, else xmessage) with the message as one argument, and
// only when a display is there and the tool is installed; otherwise nothing.
void errorbox(const char *msg);

// When set, the exit routine's last step calls this with the exit code
// instead of ending the process, and the routine starts afresh next time.
// Fuzz harnesses jump out of it to go on with the next input.
extern void (*fatalexithook)(int code);

// The teardown of the subsystems above this floor, in the fixed order the
// exit routine runs it. Each subsystem fills its own step when its state is
// linked into the program (a static initialiser beside that state), so a
// program or test without the subsystem has nothing of it to tear down.
// The routine prints the message of a fatal end after `tempfiles`, runs
// `aichildren` on the first entry only, `hostack` only on a fatal end, and
// `gamefiles` (the game files still being written or held for the step's
// commit are removed, so no temporary file outlives the run) before
// `tempfiles`, and `glflush`, `window` and `sound` only on the main thread (the window, the
// GL context and the audio device belong to it; from another thread the
// process exit frees them). `gamefiles` (the game files left half written)
// and `hostlock` (the host step's lock) run on every end, after `hostack`.
enum class teardown { aichildren, hostack, gamefiles, hostlock, tempfiles, glflush, workshop, window, sound, count };
void setteardown(teardown step, void (*fn)());
// Called first in a forked child that works for the process that made it
// (a computer player's turn): the end steps above belong to the maker, whose
// game files, lock, temporary folder and children a fatal end in the child
// would otherwise take. From then on the child's fatal end only prints its
// message and leaves with exit code 1, without the maker's exit handlers.
void forkedchild();
