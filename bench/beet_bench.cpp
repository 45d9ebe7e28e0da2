// One red-beet prediction: the best spacing of every row class (a bracket and Brent's method over the
// target grade's yield, each value a Gauss-Legendre integral), then every grade's yield at it. The demo
// drill has two row classes; a grouped triple-line drill has four.
#include "prediction.h"
#include "settings.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tilma::beet;

constexpr char kTarget[] = "40 - 45\t80\t0.8\t";
constexpr char kFinancial[] = "1500\t5\tMillion Seeds\t60\t\t\t16\t120\t250\t220\t180\t150\t120\t90\t60\t";

void predictFor(benchmark::State& state, const char* field) {
    const Inputs inputs = inputsFrom(field, kTarget, kFinancial);
    for (auto _ : state)
        benchmark::DoNotOptimize(predict(inputs));
}

// Answers of the field settings: days, bed, coulter distance and width, lines, grouped, groups, group
// distance, coulters per group, coulters.
void DemoDrill(benchmark::State& state) {
    predictFor(state, "100\t1.83\t0.3\t0.05\t1. Single\t0\t\t\t\t6\t");
}
BENCHMARK(DemoDrill)->Unit(benchmark::kMillisecond);

void GroupedTripleLineDrill(benchmark::State& state) {
    predictFor(state, "120\t1.83\t0.25\t0.1\t3. Triple\t1\t2\t0.9\t3\t\t");
}
BENCHMARK(GroupedTripleLineDrill)->Unit(benchmark::kMillisecond);

// The integral the search evaluates most: the target grade's root weight for a plant of mean weight
// 39.6 g, the demo drill's best.
void GradeIntegral(benchmark::State& state) {
    GaussLegendre quadrature;
    for (auto _ : state)
        benchmark::DoNotOptimize(gradeWeightPerPlant(quadrature, 39.62, 1));
}
BENCHMARK(GradeIntegral)->Unit(benchmark::kMicrosecond);

} // namespace
