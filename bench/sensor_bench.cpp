// The sensor filter over one group of 10,000 records, with range values
// compared as stored and in base units (two formula evaluations per range
// side), and the unit formula evaluator on its own.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/rtl/Numbers.h"
#include "tavconf/editors/Calctransunit.h"
#include "tavconf/project/Globals.h"
#include "tavconf/sensordb/SensorDB.h"
#include "tavconf/sensordb/SensorFilter.h"

namespace {

constexpr int RecordCount = 10000;

// Begins from reset globals because the benchmark library may call a benchmark function several
// times, and each call appends to MeasObjectTable again. The separator is a point because the
// formula with 1.8 is written with one.
void SetUpTables() {
    ResetGlobalsForTests();
    rtl::SetDecimalSeparator('.');
    IzmObjInfo o;
    o.OBJ_ID = 7;
    o.ToBaseFormulas = {"x*1000", "(x-32)/1.8"};
    MeasObjectTable.push_back(o);
    EqvInfo e0, e1;
    e0.ToBaseFormulas = {"x/1000"};
    e1.ToBaseFormulas = {"(x-4)/16"};
    EquivTable = {e0, e1};
}

// Spreads the records over different cases by remainders of i. Record 7, for example, is
// "Sensor-7" with IzmEd 1, range 7 to 57, EqvIndex 1 and EqEd 1; record 9 is "Probe-9" with IzmEd
// 0.
std::vector<DatchikInfo> MakeRecords() {
    std::vector<DatchikInfo> records;
    records.reserve(RecordCount);
    for (int i = 0; i < RecordCount; ++i) {
        DatchikInfo r = ZeroSensorRecord();
        r.ObjId = 7;
        SetSensorName(r, (i % 3 ? "Sensor-" : "Probe-") + std::to_string(i));
        r.IzmEd = i % 3;
        r.IzmMin = i % 100;
        r.IzmMax = r.IzmMin + 50;
        r.EqvIndex = i % 2;
        r.EqEd = i % 2;
        r.EqMin = 4;
        r.EqMax = 20;
        r.Koeff = 1.0;
        records.push_back(r);
    }
    return records;
}

DBFilter MakeFilter(bool baseUnits) {
    DBFilter f;
    f.Values = ZeroSensorRecord();
    f.Values.ObjId = 7;
    SetSensorName(f.Values, "sensor");
    // One past the last equivalent: 2 here, while the records carry 0 and 1. SetUpTables must run
    // first, since with an empty table this would be 0, an index the records use.
    f.Values.EqvIndex = static_cast<int32_t>(EquivTable.size());
    f.Values.IzmEd = AnyUnitsIndex;
    f.Values.EqEd = AnyUnitsIndex;
    f.Values.IzmMin = 10;
    f.Values.IzmMax = 1000;
    f.Values.EqMin = -999999.0;
    f.Values.EqMax = 100;
    f.NameMode = 0;
    f.IzmMinOp = ">=";
    f.IzmMaxOp = "<=";
    f.EqMinOp = ">=";
    f.EqMaxOp = "<";
    f.KoeffOp = rtl::cp1251("нет");
    f.BaseIzm = baseUnits;
    f.BaseEq = baseUnits;
    return f;
}

void BM_FilterAsStored(benchmark::State& state) {
    SetUpTables();
    const std::vector<DatchikInfo> records = MakeRecords();
    const DBFilter filter = MakeFilter(false);
    for (auto _ : state) {
        int matched = 0;
        for (const DatchikInfo& r : records)
            matched += SensorMatchesFilter(r, &filter);
        // Handing over the count keeps the compiler from dropping a loop whose result is not
        // otherwise read.
        benchmark::DoNotOptimize(matched);
    }
    state.SetItemsProcessed(state.iterations() * RecordCount);
}
BENCHMARK(BM_FilterAsStored)->Unit(benchmark::kMillisecond);

// Differs from BM_FilterAsStored only in the flag given to MakeFilter, so the gap between the two
// times is the cost of comparing in base units.
void BM_FilterInBaseUnits(benchmark::State& state) {
    SetUpTables();
    const std::vector<DatchikInfo> records = MakeRecords();
    const DBFilter filter = MakeFilter(true);
    for (auto _ : state) {
        int matched = 0;
        for (const DatchikInfo& r : records)
            matched += SensorMatchesFilter(r, &filter);
        benchmark::DoNotOptimize(matched);
    }
    state.SetItemsProcessed(state.iterations() * RecordCount);
}
BENCHMARK(BM_FilterInBaseUnits)->Unit(benchmark::kMillisecond);

void BM_EvaluateFormula(benchmark::State& state, const char* formula) {
    rtl::SetDecimalSeparator('.');
    // x grows from 0 by 1.25 a pass, so the argument varies and the divisor x+1 of the nested
    // formula stays at 1 or more.
    double x = 0.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(EvaluateFormula(formula, "x", x));
        x += 1.25;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_EvaluateFormula, default_from_base, "0*x");
BENCHMARK_CAPTURE(BM_EvaluateFormula, fahrenheit, "(x-32)/1.8");
BENCHMARK_CAPTURE(BM_EvaluateFormula, nested, "((x*9/5)+32)*(x-4)/16+x*x/(x+1)");

} // namespace

BENCHMARK_MAIN();
