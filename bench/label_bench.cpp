// Label rendering with line wrapping: each shipped tutorial text in its popup's box, per language, and
// a long price text a store might hand over, shrunk to its slot the way the shop does it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_env.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"

namespace {

void setUp() {
    static bool done = [] {
        benchenv::prepareEngine("bw-label-bench", 1700000000.0);
        return true;
    }();
    (void)done;
}

// The tenth line of a language's text file: the longest tutorial text.
std::string tutorialText(const std::string& lang) {
    std::string all = eng::FileUtils::getInstance().getStringFromFile("tex/" + lang + ".txt");
    size_t pos = 0;
    for (int i = 0; i < 9 && pos != std::string::npos; ++i) pos = all.find('\n', pos) + 1;
    return all.substr(pos, all.find('\n', pos) - pos);
}

void tutorialLabels(benchmark::State& state) {
    setUp();
    const std::vector<std::string> langs = {"en", "de", "ja", "zhs", "th", "hi", "ru", "vi"};
    std::vector<std::string> texts;
    for (const std::string& l : langs) texts.push_back(tutorialText(l));
    for (auto _ : state) {
        for (size_t i = 0; i < texts.size(); ++i) {
            eng::Label::setLanguage(langs[i]);
            auto l = eng::Label::createWithSystemFont(texts[i], "", 25, eng::Size(400, 100),
                                                      eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER);
            benchmark::DoNotOptimize(l->getTexture());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
}
BENCHMARK(tutorialLabels)->Unit(benchmark::kMillisecond);

void longPriceShrunk(benchmark::State& state) {
    setUp();
    eng::Label::setLanguage("en");
    std::string price;
    for (int i = 0; i < state.range(0); ++i) price += i % 7 == 6 ? ' ' : static_cast<char>('0' + i % 10);
    for (auto _ : state) {
        auto l = eng::Label::createWithSystemFont(price, "", 40, eng::Size(200, 100), eng::TextHAlignment::CENTER,
                                                  eng::TextVAlignment::CENTER);
        l->setBold(true);
        l->setFitWidth(132);
        benchmark::DoNotOptimize(l->getTexture());
    }
}
BENCHMARK(longPriceShrunk)->Arg(16)->Arg(256)->Arg(2048)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
