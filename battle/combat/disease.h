// Disease passed by a hit.
#pragma once

// Gives a living unit that is not protected the disease affliction.
void infectunit(int unr);
