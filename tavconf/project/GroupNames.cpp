// Group-name letter codes: decoding and the choice rewrites.
#include "tavconf/project/GroupNames.h"

#include "platform/rtl/Text.h"
#include "tavconf/project/Globals.h"

namespace {

// Decodes group names by searching them for signs and letter pairs, and writes changed choices
// back. The decoders take a name and look it up in EquivTable and SpecialMeasObject, so both must
// be filled before a result means anything. The two Apply routines work the other way: they take
// the choice stored in a ChannelTable record, overwrite two letters of GR_NAME and adjust the type
// to match. Positions from rtl::Pos count from 1, with 0 for not found, and the comparisons with 1
// and 2 rest on that.
bool Contains(std::string_view s, std::string_view sub) {
    // An empty sign matches nothing, so an equivalent without a SIGN, or a special object not read
    // yet, does not claim every name.
    return !sub.empty() && rtl::Pos(sub, s) > 0;
}

// The name without one leading '_', 's' or 'S' (a leading '-' stays: it
// marks a direct channel).
std::string_view CoreOf(std::string_view name) {
    // One character at most is dropped, and the result is a view into the caller's text, which
    // must outlive it.
    if (!name.empty() && (name[0] == '_' || name[0] == 's' || name[0] == 'S')) name.remove_prefix(1);
    return name;
}

// Output when the first 'O' (either case) stands after position p and the
// first 'I' at p or before (or nowhere), or when the exact pair "iO" stands
// after position 1.
bool IsOutput(std::string_view core, int p) {
    const AnsiString upper = rtl::UpperLatin(core);
    if (rtl::Pos("O", upper) > p && rtl::Pos("I", upper) <= p) return true;
    return rtl::Pos("iO", core) > 1;
}

// Table order decides, not the place in the text: with signs "F" then "T", the name "TF" gives the
// index of "F".
int FirstEquivIn(std::string_view text) {
    for (std::size_t i = 0; i < EquivTable.size(); ++i)
        if (Contains(text, EquivTable[i].SIGN)) return static_cast<int>(i);
    return -1;
}

void ClearDescription(TavChannel& ch) {
    ch.Defined = 0;
    PutFixedText(ch.IconRef, "0-0");
    PutFixedText(ch.cov_nm, "");
    PutFixedText(ch.cov_ed, "");
    PutFixedText(ch.cov_rem, "");
}

// The pointer goes straight into ChannelTable and is good until the table is resized.
TavChannel* ChannelAt(int position) {
    if (position < 0 || static_cast<std::size_t>(position) >= ChannelTable.size()) return nullptr;
    return &ChannelTable[static_cast<std::size_t>(position)];
}

} // namespace

int EquivIndexOfName(std::string_view name) {
    if (Contains(name, SpecialMeasObject.SIGN)) return SpecialEqvIndex;
    return FirstEquivIn(name);
}

int ChannelTypeOfName(std::string_view name) {
    const std::string_view core = CoreOf(name);
    // The special sign is tested before the equivalents and before '-', so a name holding it gets
    // a D type even when it starts with '-'.
    if (Contains(core, SpecialMeasObject.SIGN)) return IsOutput(core, 1) ? CL_TYPE_D_OUT : CL_TYPE_D_INP;
    if (FirstEquivIn(core) < 0) return CL_TYPE_NOT;
    // A match in FirstEquivIn means core is not empty, so core[0] may be read. The '-' takes
    // position 1 itself, hence the limit of 2: in "-TO" the O at 3 makes an output.
    if (core[0] == '-') return IsOutput(core, 2) ? CL_TYPE_DIR_OUT : CL_TYPE_DIR;
    if (IsOutput(core, 1)) return CL_TYPE_A_OUT;
    return Contains(core, "TC") ? CL_TYPE_RTD_TC : CL_TYPE_L;
}

int InOutChoiceOfName(std::string_view name) {
    const std::string_view core = CoreOf(name);
    // This one test drops both a missing pair (0) and a pair at the very start of the core (1).
    if (rtl::Pos("IO", rtl::UpperLatin(core)) <= 1) return 0;
    if (rtl::Pos("Io", core) > 1 || rtl::Pos("io", core) > 1 || rtl::Pos("IO", core) > 1) return 1;
    if (rtl::Pos("iO", core) > 1) return 2;
    return 0;
}

// Unlike the in/out pair, this pair counts at any position, the first included. A name holding
// both forms gives 1, since the F spellings are tested first.
int FDChoiceOfName(std::string_view name) {
    const std::string_view core = CoreOf(name);
    if (rtl::Pos("FD", rtl::UpperLatin(core)) == 0) return 0;
    if (Contains(core, "Fd") || Contains(core, "fd") || Contains(core, "FD")) return 1;
    if (Contains(core, "fD")) return 2;
    return 0;
}

void ApplyInOutChoice(int position) {
    TavChannel* ch = ChannelAt(position);
    if (!ch || (ch->InOutChoice != 1 && ch->InOutChoice != 2)) return;
    const bool input = ch->InOutChoice == 1;
    AnsiString name = GetFixedText(ch->GR_NAME);
    const int p = rtl::Pos("IO", rtl::UpperLatin(name));
    // A stored choice restored over a changed description may meet a name
    // without the pair: there is nowhere to write it.
    if (p == 0) return;
    // Two letters replace two, so the length stays and the text still fits its field. With choice
    // 2, "TIO3" becomes "TiO3" and CL_TYPE_L becomes CL_TYPE_A_OUT; types not named below keep
    // their code.
    name.replace(static_cast<std::size_t>(p - 1), 2, input ? "Io" : "iO");
    PutFixedText(ch->GR_NAME, name);
    if (input) {
        if (ch->c_type == CL_TYPE_A_OUT)
            ch->c_type = CL_TYPE_L;
        else if (ch->c_type == CL_TYPE_D_OUT)
            ch->c_type = CL_TYPE_D_INP;
    } else {
        if (ch->c_type == CL_TYPE_L)
            ch->c_type = CL_TYPE_A_OUT;
        else if (ch->c_type == CL_TYPE_D_INP)
            ch->c_type = CL_TYPE_D_OUT;
    }
}

void ApplyFDChoice(int position) {
    TavChannel* ch = ChannelAt(position);
    if (!ch || (ch->FDChoice != 1 && ch->FDChoice != 2)) return;
    const bool chooseF = ch->FDChoice == 1;
    AnsiString name = GetFixedText(ch->GR_NAME);
    if (name.size() < 2) return;
    name.replace(0, 2, chooseF ? "Fd" : "fD");
    PutFixedText(ch->GR_NAME, name);

    if (chooseF) {
        // A channel that is not of a D type gets the new letters and nothing else; its equivalent,
        // units and description stay.
        if (ch->c_type != CL_TYPE_D_OUT && ch->c_type != CL_TYPE_D_INP) return;
        ch->c_type = ch->c_type == CL_TYPE_D_OUT ? CL_TYPE_A_OUT : CL_TYPE_L;
        // The last equivalent with the sign F, as the table is scanned to its end.
        int f = -1;
        for (std::size_t i = 0; i < EquivTable.size(); ++i)
            if (EquivTable[i].SIGN == "F") f = static_cast<int>(i);
        ch->EqvIndex = f;
        if (f >= 0) {
            const EqvInfo& eqv = EquivTable[static_cast<std::size_t>(f)];
            // Units index 0 is the base unit and k is entry k - 1, so 2 reads ExtEdNames[1]. An
            // index outside that range leaves ED_IZM as it was.
            const int units = ch->EqvUnitsIndex;
            if (units == 0)
                PutFixedText(ch->ED_IZM, eqv.BASE_ED);
            else if (units > 0 && static_cast<std::size_t>(units) <= eqv.ExtEdNames.size())
                PutFixedText(ch->ED_IZM, eqv.ExtEdNames[static_cast<std::size_t>(units - 1)]);
        }
        ClearDescription(*ch);
    } else {
        if (ch->c_type != CL_TYPE_A_OUT && ch->c_type != CL_TYPE_L && ch->c_type != CL_TYPE_RTD_TC) return;
        if (ch->c_type == CL_TYPE_A_OUT)
            ch->c_type = CL_TYPE_D_OUT;
        else if (ch->c_type == CL_TYPE_L)
            ch->c_type = CL_TYPE_D_INP;
        ch->EqvIndex = SpecialEqvIndex;
        ClearDescription(*ch);
    }
}
