// One framed ranking table: three title lines, two heading lines and a row
// per empire, on a shaded backdrop with a drop shadow.
#pragma once

#include "report/table_source.hpp"

#include <cstdint>

// Writes the table: a row for each ranked empire, in order (slot numbers,
// one of the standings' orders).
void writeRankingTable(const TableVariant& variant, const TableSource& source, const std::uint8_t* order);
