// Empires dropped from the index.
#include "roster/forgotten_empires.hpp"

#include "io/file/error_line.hpp"
#include "io/proc/abort_run.hpp"

#include <cstring>

namespace {

// Two names match when they are equal byte for byte once trailing blanks are left off, so "Orion
// " matches "Orion" but "orion" does not. The lengths are compared first, so memcmp never reads
// past the shorter name.
bool sameName(const Text& held, const Text& given) {
    int length = lengthWithoutTrailingBlanks(held);
    return length == lengthWithoutTrailingBlanks(given) &&
           std::memcmp(held.bytes, given.bytes, static_cast<std::size_t>(length)) == 0;
}

// The slot among the first count of the table holding the name, or -1.
int slotOf(const PlayerTable& table, int count, const Text& name) {
    // The first match wins. The callers here pass loadedCount, which keeps the search to the
    // empires that came from the index.
    for (int slot = 0; slot < count; ++slot) {
        if (sameName(table.slots[slot].name, name)) {
            return slot;
        }
    }
    return -1;
}

[[noreturn]] void stopUnknown(const Text& name, const Text& indexPath, const Roster& roster) {
    Text rest = textOf("no empire named \"");
    appendPlayerText(rest, name.bytes, lengthWithoutTrailingBlanks(name));
    appendLiteral(rest, roster.loadedCount == 0 ? "\"; it holds none" : "\"; it holds ");
    for (int slot = 0; slot < roster.loadedCount; ++slot) {
        const Text& held = roster.playerTable.slots[slot].name;
        int length = lengthWithoutTrailingBlanks(held);
        if (rest.length + indexPath.length + length + 6 > maxText) {
            appendLiteral(rest, ", ...");
            break;
        }
        if (slot > 0) {
            appendLiteral(rest, ", ");
        }
        appendPlayerText(rest, held.bytes, length);
    }
    Text tail = textOf(" in ");
    appendText(tail, indexPath);
    appendChar(tail, '.');
    abortRun("No empire named ", name, tail, joinReason(indexPath, rest));
}

// Takes the slot out of the table and the trailer, the slots after it
// moving up, so both stay in the index's order. The slot freed at the end
// is emptied: the listing's names are looked up in every slot, and a copy
// of the last empire left there would take that empire's row.
void dropSlot(Roster& roster, int slot) {
    PlayerTable& table = roster.playerTable;
    for (int at = slot; at + 1 < table.count; ++at) {
        table.slots[at] = table.slots[at + 1];
    }
    --table.count;
    emptySlot(table.slots[table.count]);
    --roster.loadedCount;
    IndexTrailer& trailer = roster.trailer;
    if (trailer.hasTurn && slot < trailer.loadedCount) {
        --trailer.loadedCount;
    }
    if (trailer.present && slot < trailer.count) {
        for (int at = slot; at + 1 < trailer.count; ++at) {
            trailer.productionLast[at] = trailer.productionLast[at + 1];
            trailer.planetsLast[at] = trailer.planetsLast[at + 1];
        }
        --trailer.count;
    }
}

} // namespace

void forgetEmpires(const Text* names, int count, const Text& indexPath, Roster& roster) {
    // Every name is checked before any is dropped: a stop changes nothing.
    for (int i = 0; i < count; ++i) {
        if (slotOf(roster.playerTable, roster.loadedCount, names[i]) < 0) {
            bool droppedBefore = false;
            for (int j = 0; j < i && !droppedBefore; ++j) {
                droppedBefore = sameName(names[j], names[i]);
            }
            if (!droppedBefore) {
                stopUnknown(names[i], indexPath, roster);
            }
        }
    }
    // Each slot is looked up afresh, because every drop shifts the slots behind it. A name given
    // twice finds nothing the second time and is passed over.
    for (int i = 0; i < count; ++i) {
        int slot = slotOf(roster.playerTable, roster.loadedCount, names[i]);
        if (slot >= 0) {
            dropSlot(roster, slot);
        }
    }
}

void warnAboutReturnedEmpires(const Text* names, int count, const Text& listingPath, const Roster& roster) {
    const PlayerTable& table = roster.playerTable;
    for (int i = 0; i < count; ++i) {
        for (int slot = roster.loadedCount; slot < table.count; ++slot) {
            if (sameName(table.slots[slot].name, names[i])) {
                Text rest;
                clearText(rest);
                appendPlayerText(rest, names[i].bytes, lengthWithoutTrailingBlanks(names[i]));
                appendLiteral(rest, " is still in the listing: it comes back as new");
                warnAbout(listingPath, rest);
                break;
            }
        }
    }
}
