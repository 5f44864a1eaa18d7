// The program-wide constants.
#include "tavconf/project/HeaderConstants.h"

#include <bit>
#include <cstdint>

// Builds the shared constants once, on the first call, and hands out a reference to that single
// object, so initialisers of globals in other files can use it too. The place of a type name in
// the list is the number stored in c_type, so the names must not be reordered.
const THeaderConstants& HeaderConstants() {
    static const THeaderConstants constants{
        "2.1",
        {"CL_TYPE_NOT", "CL_TYPE_DIR", "CL_TYPE_L", "CL_TYPE_D_OUT", "CL_TYPE_D_INP", "CL_TYPE_PIRO",
         "CL_TYPE_A_OUT", "CL_TYPE_R2RC_NZ", "CL_TYPE_R2RC_NR", "CL_TYPE_RRC_NZ", "CL_TYPE_RRC_NR",
         "CL_TYPE_R2R_NZ", "CL_TYPE_R2R_NR", "CL_TYPE_RR_NZ", "CL_TYPE_RR_NR", "CL_TYPE_RRP_NZ",
         "CL_TYPE_RRP_NR", "CL_TYPE_RTD_TC", "CL_TYPE_DIR_OUT"},
        // The single-precision value nearest to 1.2245, given by its bits so
        // that no compiler rounding can move it.
        std::bit_cast<float>(std::uint32_t{0x3F9CBC6A}),
        {">", "<", "=", ">=", "<="},
        rtl::cp1251("нет"),
        rtl::cp1251("все"),
        rtl::cp1251("не задан"),
    };
    return constants;
}

int ChannelTypeIndex(std::string_view name) {
    const auto& names = HeaderConstants().ChannelTypeNames;
    // Whole names are compared, case included, so "CL_TYPE_DIR" gives 1 and is not confused with
    // "CL_TYPE_DIR_OUT", which gives 18.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}
