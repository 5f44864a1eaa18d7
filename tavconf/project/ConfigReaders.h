// Readers of the three configuration description files (measured objects,
// equivalents, physical channels): assembler sources whose ";%" comment lines
// describe records. They fill the program-wide tables; the configuration
// loader runs them in that order. Problems are shown in message boxes.
#pragma once
#include <string_view>

// Reads the measured-object description into MeasObjectTable (sorted by
// SHOW_ORD) and SpecialMeasObject (the record whose SIGN is "D").
// Returns false only when the file holds no record: its message has been
// shown and the loader must fail with -1. Every other problem (an unreadable
// or empty file, a bad number, no "D" record) is shown too, keeps the records
// stored before it and returns true, so loading goes on.
[[nodiscard]] bool ReadMeasObjects(std::string_view path);

// Reads the equivalent description into EquivTable, in file order. Returns
// false only when the file holds no record (message shown; the loader must
// fail with -1); any other problem is shown and returns true.
[[nodiscard]] bool ReadEquivalents(std::string_view path);

// Reads the physical channel description into ChannelTable, one channel per
// record, and sets ReqListLength from its [ADC] section (64 when missing).
// Needs MeasObjectTable, SpecialMeasObject and EquivTable read before it.
// A file without records leaves ChannelTable as it was; every problem is
// shown and loading goes on.
void ReadPhysChannels(std::string_view path);
