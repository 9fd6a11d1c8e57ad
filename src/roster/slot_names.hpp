// Finding an empire's slot by its name: a key for each slot's name, so
// that a name is compared byte by byte only with the slots of its key.
#pragma once

#include <cstdint>

// A key of the name's bytes.
std::uint64_t nameKey(const char* bytes, int length);

// Keys every slot of the player table, used or not.
void keySlots();
// Keys the slot again after its name changed.
void keySlot(int slot);

// The slot holding the name, or -1. Every slot takes part, used or not,
// and the highest match wins; an empty name thus lands in a free slot.
int slotNamed(const char* bytes, int length);
