// The shop's price labels: one price text rendered into its 200 x 100 box and fitted to its slot as
// the shop does, for a store price as it usually is and for the longest text the platform may send
// (255 characters).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "game/player/PlayerInfo.h"
#include "game/ui/UIPlayParts.h"

namespace {

void priceLabel(benchmark::State& state, const std::string& text) {
    eng::FileUtils::getInstance().setSearchRoots({BW_BENCH_RESOURCE_DIR});
    // Fonts are opened once per run; the first label pays for that.
    playui::countLabel(text, eng::Size(200, 100), playui::kPriceSlotWidth);
    for (auto _ : state) {
        auto label = playui::countLabel(text, eng::Size(200, 100), playui::kPriceSlotWidth);
        state.counters["renders"] = label->renderCount();
        benchmark::DoNotOptimize(label.get());
    }
}

void BM_PriceLabelShort(benchmark::State& state) { priceLabel(state, "$16.99"); }

void BM_PriceLabelLongest(benchmark::State& state) {
    std::string longest;
    for (size_t i = 0; i < PlayerInfo::kMaxPriceTextChars; ++i) longest += i % 7 == 6 ? " " : "\xe2\x82\xac";
    priceLabel(state, longest);
}

}  // namespace

BENCHMARK(BM_PriceLabelShort)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PriceLabelLongest)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
