// Finding an empire's slot by its name: a key for each slot's name, so
// that a name is compared byte by byte only with the slots of its key.
#pragma once

#include "roster/player_table.hpp"

#include <cstdint>

// Keys to slots (slotKeyTableSize of them): for each key, the highest slot
// whose name has it.
struct SlotKeyEntry {
    std::uint64_t key;
    int slot; // -1: empty
};

// The keys of one table's names.
struct SlotNames {
    const PlayerTable* table;
    std::uint64_t slotKeys[maxPlayers];
    SlotKeyEntry keyTable[slotKeyTableSize];
    // The slot is the highest of its key: no higher slot holds its name.
    bool highestOfKey[maxPlayers];
};

// A key of the name's bytes.
std::uint64_t nameKey(const char* bytes, int length);

// Keys every slot of the table, used or not.
void keySlots(SlotNames& names, const PlayerTable& table);
// Keys the slot again after its name changed.
void keySlot(SlotNames& names, int slot);

// The slot holding the name, or -1. Every slot takes part, used or not,
// and the highest match wins; an empty name thus lands in a free slot.
int slotNamed(const SlotNames& names, const char* bytes, int length);
// The same, the guessed slot asked first: a listing names its empires in
// the order of their slots, as a rule, so the slot after the last row's is
// the likely one.
int slotNamedFrom(const SlotNames& names, int guess, const char* bytes, int length);
