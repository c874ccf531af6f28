// The shop's price labels: one price text rendered into its 200 x 100 box at the shop's size, for
// a store price as it usually is and for the longest text the platform may send (255 characters).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "game/player/PlayerInfo.h"

namespace {

void priceLabel(benchmark::State& state, const std::string& text) {
    eng::FileUtils::getInstance().setSearchRoots({BW_BENCH_RESOURCE_DIR});
    // Fonts are opened once per run; the first label pays for that.
    eng::Label::createWithSystemFont(text, "", 25, eng::Size(200, 100), eng::TextHAlignment::CENTER,
                                     eng::TextVAlignment::CENTER);
    for (auto _ : state) {
        auto label = eng::Label::createWithSystemFont(text, "", 25, eng::Size(200, 100), eng::TextHAlignment::CENTER,
                                                      eng::TextVAlignment::CENTER);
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
