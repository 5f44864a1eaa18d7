// The sensor database in memory: one group of DatchikInfo records per measured
// object, loaded from and saved to the objects' raw sensor files. Used by the
// sensor database window, the record dialog and the sensor filter.
#pragma once
#include "platform/rtl/Text.h"
#include "tavconf.h"
#include <cstdint>
#include <vector>

// Group i belongs to MeasObjectTable[i]; records stand in name order as
// InsertSensorRecord keeps them. No groups before the window first opens and
// after it closes with OK.
extern std::vector<std::vector<DatchikInfo>> SensorDB;

// A record with every byte zero.
DatchikInfo ZeroSensorRecord();
// The name up to its NUL, or the whole 36-byte field when it has none.
rtl::AnsiString SensorName(const DatchikInfo& record);
// Puts a name into DName, cut to 35 characters, the rest of the field zeroed.
void SetSensorName(DatchikInfo& record, std::string_view name);

// Byte by byte with only a-z folded onto A-Z (Cyrillic letters must match).
bool SensorNamesEqual(std::string_view a, std::string_view b);
// Unsigned Windows-1251 byte order; a name that begins a longer one comes first.
bool SensorNameAfter(std::string_view a, std::string_view b);

// One empty group per measured object.
void ResetSensorDB();
// Fills every group from its object's file (records re-sorted, each duplicate
// refused with its own message); a missing file is reported and leaves its
// group empty. A file that exists but cannot be read raises the runtime's
// file error.
void LoadSensorDB();
// Inserts a copy of the record in name order. A record whose name equals a
// present one ignoring Latin case, with the same equivalent, met before the
// insertion place, is refused with a message; the result says whether the
// record went in.
bool InsertSensorRecord(int32_t group, const DatchikInfo& record);
// Removes the record at `position` of the group.
void DeleteSensorRecord(int32_t group, int32_t position);
// Writes every group to its object's file. Every directory the files need is
// checked first (a missing one is created after the user agrees), and each
// file is replaced whole, so a refused save touches nothing and a failed one
// leaves each file either as it was or fully written. Failures are reported in
// a message box.
enum class SaveOutcome { Saved, Refused, Failed };
SaveOutcome SaveSensorDB();
