// The check of a nation's orders as they came from its order file. Nothing
// an order file says is trusted: an order whose code or argument no honest
// order screen can give is reset to Defend, a queued entry that could not
// have been paid for is dropped, each with a log line, and nothing is
// refunded for either (what the file says was set aside was never proven
// to be). The host runs it on the nation's orders after each merge; the
// turn screen will when it loads a turn.
#pragma once

// Checks every commander of the nation (his host order, and his battle
// set-up: values no battle knows become none, then the set-up checks run,
// with one log line for each commander repaired) and every queue of the provinces
// whose fort it holds. gembound is the most gems an order may claim to have
// set aside (the host passes the nation's gem total before the merge).
// Answers how many orders and entries were refused.
int checkorderfields(int nation, int gembound);
