// Battlefield objects: bushes, stones, fungi, seaweed, crystals and trees
// planted on the squares before the armies deploy. They belong to the
// object nation, take room and can be trampled or destroyed. Where they
// grow draws from the game generator, so a replay plants the same field;
// how each one looks draws from the cosmetic generator.
#pragma once

// Plants the objects of batland's battlefield; nothing without a battle
// province.
void deploybfterrain();
