// Finding an empire's slot by its name, through a key for each slot.
#include "roster/slot_names.hpp"

#include "support/copy.hpp"

#include <cstring>

namespace {

void mixKey(std::uint64_t& key, std::uint64_t word) {
    key = (key ^ word) * 0x100000001B3u;
    key ^= key >> 29;
}

// Fills the table from the lowest slot up, so the highest slot of a key
// stays in it.
void buildKeyTable(SlotNames& names) {
    for (SlotKeyEntry& entry : names.keyTable) {
        entry.slot = -1;
    }
    for (int slot = 0; slot < maxPlayers; ++slot) {
        std::uint64_t key = names.slotKeys[slot];
        unsigned at = static_cast<unsigned>(key) % slotKeyTableSize;
        while (names.keyTable[at].slot >= 0 && names.keyTable[at].key != key) {
            at = (at + 1) % slotKeyTableSize;
        }
        names.keyTable[at] = {key, slot};
    }
}

bool slotHolds(const SlotNames& names, int slot, const char* bytes, int length) {
    const Text& name = names.table->slots[slot].name;
    return name.length == length && std::memcmp(name.bytes, bytes, static_cast<std::size_t>(length)) == 0;
}

// The entry of the key: where it is, or the empty entry where it would go.
SlotKeyEntry& entryOf(SlotNames& names, std::uint64_t key) {
    unsigned at = static_cast<unsigned>(key) % slotKeyTableSize;
    while (names.keyTable[at].slot >= 0 && names.keyTable[at].key != key) {
        at = (at + 1) % slotKeyTableSize;
    }
    return names.keyTable[at];
}

} // namespace

// Whole 8-byte words, the last one overlapping the one before it, so a
// name of 23 bytes costs three loads.
std::uint64_t nameKey(const char* bytes, int length) {
    std::uint64_t key = static_cast<std::uint64_t>(length) * 0x9E3779B97F4A7C15u;
    std::uint64_t word = 0;
    if (length < 8) {
        copyBytes(reinterpret_cast<char*>(&word), bytes, length);
        mixKey(key, word);
        return key;
    }
    for (int at = 0; at + 8 < length; at += 8) {
        __builtin_memcpy(&word, bytes + at, 8);
        mixKey(key, word);
    }
    __builtin_memcpy(&word, bytes + length - 8, 8);
    mixKey(key, word);
    return key;
}

void keySlots(SlotNames& names, const PlayerTable& table) {
    names.table = &table;
    for (int slot = 0; slot < maxPlayers; ++slot) {
        const Text& name = table.slots[slot].name;
        names.slotKeys[slot] = nameKey(name.bytes, name.length);
    }
    buildKeyTable(names);
}

// Only the two keys involved change: the slot's old key keeps its entry
// unless the slot was its highest (then the table is built again), and the
// new key's entry takes the slot when it is the highest of that key.
void keySlot(SlotNames& names, int slot) {
    const Text& name = names.table->slots[slot].name;
    std::uint64_t oldKey = names.slotKeys[slot];
    names.slotKeys[slot] = nameKey(name.bytes, name.length);
    SlotKeyEntry& old = entryOf(names, oldKey);
    if (old.slot == slot) {
        buildKeyTable(names);
        return;
    }
    SlotKeyEntry& entry = entryOf(names, names.slotKeys[slot]);
    if (entry.slot < slot) {
        entry = {names.slotKeys[slot], slot};
    }
}

int slotNamed(const SlotNames& names, const char* bytes, int length) {
    std::uint64_t key = nameKey(bytes, length);
    unsigned at = static_cast<unsigned>(key) % slotKeyTableSize;
    while (names.keyTable[at].slot >= 0 && names.keyTable[at].key != key) {
        at = (at + 1) % slotKeyTableSize;
    }
    if (names.keyTable[at].slot < 0) {
        return -1; // no slot's name has this key, so none is this name
    }
    if (slotHolds(names, names.keyTable[at].slot, bytes, length)) {
        return names.keyTable[at].slot;
    }
    // Two names with one key: every slot is asked, the highest first.
    for (int slot = maxPlayers - 1; slot >= 0; --slot) {
        if (slotHolds(names, slot, bytes, length)) {
            return slot;
        }
    }
    return -1;
}
