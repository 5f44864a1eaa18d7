// Matching a sensor record against the filter panel's conditions.
#include "tavconf/sensordb/SensorFilter.h"

#include "tavconf/editors/Calctransunit.h"
#include "tavconf/project/Globals.h"
#include "tavconf/project/HeaderConstants.h"
#include "tavconf/sensordb/SensorDB.h"

namespace {

// The to-base formulas of the measured object with this id, or none.
const StringList* MeasObjectFormulas(int32_t objectId) {
    const int index = FindMeasObjectIndex(objectId);
    // The pointer refers into the global table, so it must not be kept across a change to that
    // table.
    return index < 0 ? nullptr : &MeasObjectTable[static_cast<std::size_t>(index)].ToBaseFormulas;
}

const StringList* EquivalentFormulas(int32_t eqvIndex) {
    if (eqvIndex < 0 || static_cast<std::size_t>(eqvIndex) >= EquivTable.size()) return nullptr;
    return &EquivTable[static_cast<std::size_t>(eqvIndex)].ToBaseFormulas;
}

// Converts a range pair in extra unit `units` (0 < units < 255) to the base
// unit when asked; base-unit and any-unit values stay as stored. False when
// the conversion is needed but no formula exists for it.
bool RangeInBase(bool toBase, int32_t units, const StringList* formulas, double& low, double& high) {
    // Unit 0 is the base unit and has no formula, so it passes even when `formulas` is null. This
    // test must stay ahead of the null check, because callers pass null whenever no conversion is
    // asked for.
    if (!toBase || units <= 0 || units >= AnyUnitsIndex) return true;
    if (formulas == nullptr || static_cast<std::size_t>(units) > formulas->size()) return false;
    // Formula k belongs to unit k + 1. With 3 formulas, unit 3 uses index 2, and unit 4 is turned
    // away above.
    const rtl::AnsiString& formula = (*formulas)[static_cast<std::size_t>(units) - 1];
    low = EvaluateFormula(formula, "x", low);
    high = EvaluateFormula(formula, "x", high);
    return true;
}

bool NameMatches(const DatchikInfo& record, const DBFilter& filter) {
    switch (filter.NameMode) {
    case 0: {
        const rtl::AnsiString text = SensorName(filter.Values);
        const rtl::AnsiString name = SensorName(record);
        // An empty filter text matches every name here, since two empty prefixes are compared.
        // "dat" matches "DATCHIK", because Latin case is ignored.
        return name.size() >= text.size() &&
               SensorNamesEqual(std::string_view(name).substr(0, text.size()), text);
    }
    case 1:
        return SensorNamesEqual(SensorName(record), SensorName(filter.Values));
    case 2:
        return true;
    default:
        return false;
    }
}

} // namespace

bool CompareByOperator(std::string_view op, double recordValue, double filterValue) {
    const THeaderConstants& hc = HeaderConstants();
    if (op == hc.NoOpText) return true;
    // Equality is exact, with no tolerance, so a converted value must come out as the very same
    // double to match.
    if (op == "=") return recordValue == filterValue;
    if (op == ">") return recordValue > filterValue;
    if (op == ">=") return recordValue >= filterValue;
    if (op == "<") return recordValue < filterValue;
    if (op == "<=") return recordValue <= filterValue;
    return false;
}

bool SensorMatchesFilter(const DatchikInfo& record, const DBFilter* filter) {
    if (filter == nullptr) return true;
    const DBFilter& f = *filter;
    const DatchikInfo& v = f.Values;

    if (!NameMatches(record, f)) return false;

    // Conversion works on these local copies; the stored record and the filter keep their own
    // units.
    double fIzmMin = v.IzmMin, fIzmMax = v.IzmMax;
    double rIzmMin = record.IzmMin, rIzmMax = record.IzmMax;
    double fEqMin = v.EqMin, fEqMax = v.EqMax;
    double rEqMin = record.EqMin, rEqMax = record.EqMax;
    const bool baseIzm = f.BaseIzm != 0;
    const bool baseEq = f.BaseEq != 0;
    // Each side is converted with its own unit and its own object or equivalent, so a record in
    // unit 2 can be compared with a filter in unit 1. One failed conversion rejects the record,
    // even when the operators set no condition on that range.
    if (!RangeInBase(baseIzm, v.IzmEd, baseIzm ? MeasObjectFormulas(v.ObjId) : nullptr, fIzmMin, fIzmMax) ||
        !RangeInBase(baseIzm, record.IzmEd, baseIzm ? MeasObjectFormulas(record.ObjId) : nullptr, rIzmMin,
                     rIzmMax) ||
        !RangeInBase(baseEq, v.EqEd, baseEq ? EquivalentFormulas(v.EqvIndex) : nullptr, fEqMin, fEqMax) ||
        !RangeInBase(baseEq, record.EqEd, baseEq ? EquivalentFormulas(record.EqvIndex) : nullptr, rEqMin,
                     rEqMax))
        return false;

    // All conditions must hold. The unit tests at the end compare the stored indexes and apply
    // even after conversion to base units, so a filter meant to span units needs 255 there. With 5
    // equivalents, a filter EqvIndex of 5 accepts any equivalent, while 0 to 4 must match exactly.
    return CompareByOperator(f.IzmMinOp, rIzmMin, fIzmMin) &&
           CompareByOperator(f.IzmMaxOp, rIzmMax, fIzmMax) && CompareByOperator(f.EqMinOp, rEqMin, fEqMin) &&
           CompareByOperator(f.EqMaxOp, rEqMax, fEqMax) &&
           CompareByOperator(f.KoeffOp, record.Koeff, v.Koeff) &&
           (record.EqvIndex == v.EqvIndex ||
            static_cast<int64_t>(v.EqvIndex) == static_cast<int64_t>(EquivTable.size())) &&
           (record.EqEd == v.EqEd || v.EqEd == AnyUnitsIndex) &&
           (record.IzmEd == v.IzmEd || v.IzmEd == AnyUnitsIndex);
}
