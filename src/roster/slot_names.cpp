// Finding an empire's slot by its name, through a key for each slot.
#include "roster/slot_names.hpp"

#include "support/byte_words.hpp"
#include "support/copy.hpp"

namespace {

void mixKey(std::uint64_t& key, std::uint64_t word) {
    key = (key ^ word) * 0x100000001B3u;
    key ^= key >> 29;
}

// Whole 8-byte words, the last one overlapping the one before it. A name of
// 8 to 24 bytes, as every listing's is, costs two or three loads, each
// word multiplied apart from the others, so none waits for another.
inline std::uint64_t keyOfName(const char* bytes, int length) {
    std::uint64_t key = static_cast<std::uint64_t>(length) * 0x9E3779B97F4A7C15u;
    if (length < 8) {
        std::uint64_t word = 0;
        copyBytes(reinterpret_cast<char*>(&word), bytes, length);
        return key ^ word * 0xC2B2AE3D27D4EB4Fu;
    }
    if (length <= 24) {
        key ^= loadWord(bytes) * 0xC2B2AE3D27D4EB4Fu ^ loadWord(bytes + length - 8) * 0x165667B19E3779F9u;
        return length > 16 ? key ^ loadWord(bytes + 8) * 0xD6E8FEB86659FD93u : key;
    }
    for (int at = 0; at + 8 < length; at += 8) {
        mixKey(key, loadWord(bytes + at));
    }
    mixKey(key, loadWord(bytes + length - 8));
    return key * 0xC2B2AE3D27D4EB4Fu;
}

// Where a key's entry is looked for first: the key's top bits, which its
// products mix from every byte of the name.
unsigned keyHome(std::uint64_t key) {
    static_assert(slotKeyTableSize == 64, "six bits of the key choose the entry");
    return static_cast<unsigned>(key >> 58);
}

// Fills the table from the lowest slot up, so the highest slot of a key
// stays in it.
void buildKeyTable(SlotNames& names) {
    for (SlotKeyEntry& entry : names.keyTable) {
        entry.slot = -1;
    }
    for (int slot = 0; slot < maxPlayers; ++slot) {
        std::uint64_t key = names.slotKeys[slot];
        unsigned at = keyHome(key);
        while (names.keyTable[at].slot >= 0 && names.keyTable[at].key != key) {
            at = (at + 1) % slotKeyTableSize;
        }
        names.keyTable[at] = {key, slot};
    }
}

bool slotHolds(const SlotNames& names, int slot, const char* bytes, int length) {
    const Text& name = names.table->slots[slot].name;
    return name.length == length && sameBytes(name.bytes, bytes, length);
}

// The entry of the key: where it is, or the empty entry where it would go.
SlotKeyEntry& entryOf(SlotNames& names, std::uint64_t key) {
    unsigned at = keyHome(key);
    while (names.keyTable[at].slot >= 0 && names.keyTable[at].key != key) {
        at = (at + 1) % slotKeyTableSize;
    }
    return names.keyTable[at];
}

void markHighestOfKeys(SlotNames& names) {
    for (int slot = 0; slot < maxPlayers; ++slot) {
        names.highestOfKey[slot] = entryOf(names, names.slotKeys[slot]).slot == slot;
    }
}

} // namespace

std::uint64_t nameKey(const char* bytes, int length) {
    return keyOfName(bytes, length);
}

void keySlots(SlotNames& names, const PlayerTable& table) {
    names.table = &table;
    for (int slot = 0; slot < maxPlayers; ++slot) {
        const Text& name = table.slots[slot].name;
        names.slotKeys[slot] = nameKey(name.bytes, name.length);
    }
    buildKeyTable(names);
    markHighestOfKeys(names);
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
        markHighestOfKeys(names);
        return;
    }
    // The old key keeps its highest slot, so only the new key's change: the
    // slot is its highest when above the one before.
    SlotKeyEntry& entry = entryOf(names, names.slotKeys[slot]);
    names.highestOfKey[slot] = entry.slot < slot;
    if (entry.slot < slot) {
        if (entry.slot >= 0) {
            names.highestOfKey[entry.slot] = false;
        }
        entry = {names.slotKeys[slot], slot};
    }
}

int slotNamed(const SlotNames& names, const char* bytes, int length) {
    std::uint64_t key = keyOfName(bytes, length);
    unsigned at = keyHome(key);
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

int slotNamedFrom(const SlotNames& names, int guess, const char* bytes, int length) {
    // Were a higher slot to hold the name, it would have the guess's key.
    if (guess >= 0 && guess < maxPlayers && names.highestOfKey[guess] &&
        slotHolds(names, guess, bytes, length)) {
        return guess;
    }
    return slotNamed(names, bytes, length);
}
