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

// Catches the signals that end a program from outside (SIGTERM, SIGINT,
// SIGHUP, SIGQUIT) so that the private temporary folder goes with it; the
// signal then ends the process as it would have. Signals ignored when the
// program started stay ignored. Called when the temporary folder is made.
void catchendsignals();

// The error dialog of a fatal end. On Unix-like systems it runs a desktop
// dialog tool (zenity, else xmessage) with the message as one argument, and
// only when a display is there and the tool is installed; otherwise nothing.
void errorbox(const char *msg);

// When set, the exit routine's last step calls this with the exit code
// instead of ending the process, and the routine starts afresh next time.
// Fuzz harnesses jump out of it to go on with the next input.
extern void (*fatalexithook)(int code);
