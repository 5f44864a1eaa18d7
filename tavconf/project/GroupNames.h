// What a physical channel's group name (GR_NAME) says: its equivalent, its
// binding to the special measured object, its channel type and the two
// choices coded by letter case ("Io"/"iO", "Fd"/"fD"); and the rewrites that
// store a changed choice back into the name. Used by the physical channel
// reader, the project reader and the main window.
#pragma once
#include <cstdint>
#include <string_view>

// Channel type codes a group name can give (indices of ChannelTypeNames).
enum ChannelTypeCode : int {
    CL_TYPE_NOT = 0,
    CL_TYPE_DIR = 1,
    CL_TYPE_L = 2,
    CL_TYPE_D_OUT = 3,
    CL_TYPE_D_INP = 4,
    CL_TYPE_A_OUT = 6,
    CL_TYPE_RTD_TC = 17,
    CL_TYPE_DIR_OUT = 18,
};

// EqvIndex of a channel bound to SpecialMeasObject.
constexpr int32_t SpecialEqvIndex = -777;

// The decoders read EquivTable and SpecialMeasObject.SIGN and change nothing.
// An empty name gives -1 and 0.

// -777 when the name holds the special object's SIGN, else the index of the
// first equivalent whose SIGN occurs in the name, else -1. Works on the whole
// name, a leading '_', 's' or 'S' included.
int EquivIndexOfName(std::string_view name);
// The channel type code (ChannelTypeCode) of the name.
int ChannelTypeOfName(std::string_view name);
// 0 no in/out pair, 1 input ("Io", "io", "IO"), 2 output ("iO"); the pair
// counts only from the second character after the prefix.
int InOutChoiceOfName(std::string_view name);
// 0 no F/D pair, 1 F ("Fd", "fd", "FD"), 2 D ("fD").
int FDChoiceOfName(std::string_view name);

// Rewrites GR_NAME of ChannelTable[position] from its InOutChoice (1 "Io",
// 2 "iO", at the first I-O pair in either case) and switches c_type between
// input and output. Any other choice, a name without an I-O pair or a
// position outside the table changes nothing.
void ApplyInOutChoice(int position);
// Writes "Fd" (FDChoice 1) or "fD" (2) over the first two characters of
// GR_NAME. When the type switches between the special object and the F
// equivalent it also sets c_type, EqvIndex and (for F) ED_IZM, and clears the
// channel's description (Defined, IconRef, cov_nm, cov_ed, cov_rem). Any
// other choice, a name shorter than two characters or a position outside the
// table changes nothing. EqvIndex is not recomputed from the new name.
void ApplyFDChoice(int position);
