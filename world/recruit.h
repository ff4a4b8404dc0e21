// Who may recruit what.
#pragma once

// The kind of requirement when the nation can recruit the type in ordinary
// places, else 0.
int canrecruit(int mnr, int nat, int flag);
