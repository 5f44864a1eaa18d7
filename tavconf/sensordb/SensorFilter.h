// The conditions of the sensor database window's filter panel and the pure
// test of one sensor record against them. The window builds a DBFilter for
// every filtered fill of its grid.
#pragma once
#include "platform/rtl/Text.h"
#include "tavconf.h"
#include <cstdint>
#include <string_view>

struct DBFilter {
    // The values compared with, in the record layout. DName holds the name
    // text; -999999.0 in a number stands for an empty or unreadable edit box;
    // 255 in IzmEd or EqEd means any units; EqvIndex equal to the number of
    // equivalents means any equivalent; ObjId is the shown measured object.
    DatchikInfo Values{};
    uint8_t NameMode = 2;     // 0 begins with, 1 equals, 2 no name condition
    rtl::AnsiString IzmMinOp; // "нет", ">", ">=", "=", "<", "<="
    rtl::AnsiString IzmMaxOp;
    rtl::AnsiString EqMinOp;
    rtl::AnsiString EqMaxOp;
    rtl::AnsiString KoeffOp;
    uint8_t BaseIzm = 0; // measured range compared in base units
    uint8_t BaseEq = 0;  // signal range compared in base units
};

// Any units, in IzmEd and EqEd of DBFilter::Values.
inline constexpr int32_t AnyUnitsIndex = 255;

// True when the record satisfies the filter; true with no filter. Where a
// range is to be compared in base units, a record whose measured object,
// equivalent or units have no conversion formula does not match, and neither
// does any record when the filter's own units cannot be converted.
bool SensorMatchesFilter(const DatchikInfo& record, const DBFilter* filter);

// recordValue <op> filterValue for the operator texts; "нет" is always true,
// any other text false.
bool CompareByOperator(std::string_view op, double recordValue, double filterValue);
