// The main menu: building it with its 1000 stage buttons (pictures already decoded, decoded cold, and
// with the daily gift due), and its frames: while the list is dragged, and idle with the daily gift
// open, each without drawing, counting draw calls, and rasterised by SDL's software renderer.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "bench/bench_env.h"
#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/ScrollView.h"
#include "engine/Texture.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "game/app/Floors.h"
#include "game/menu/MainScene.h"
#include "game/player/PlayerInfo.h"
#include "game/ui/UIManager.h"

namespace {

// A writable directory of its own, a quiet log and no sound device; the player was here today.
void prepare() {
    static bool done = false;
    if (done) return;
    done = true;
    benchenv::prepareEngine("bw-menu-bench", 1699963200.0);
    app::connectFloors();
    PlayerInfo* p = PlayerInfo::getInstance();
    std::time_t now = eng::Clock::nowSeconds();
    std::tm local{};
    localtime_r(&now, &local);
    p->lastContactDay = local.tm_yday;
    p->challengeStageNumber = 400;
}

// The player was last here yesterday, so the next menu built opens the daily gift.
void giftDue() {
    std::time_t now = eng::Clock::nowSeconds();
    std::tm local{};
    localtime_r(&now, &local);
    PlayerInfo::getInstance()->lastContactDay = local.tm_yday == 0 ? 364 : local.tm_yday - 1;
}

// The player was already here today: no gift.
void giftTaken() {
    std::time_t now = eng::Clock::nowSeconds();
    std::tm local{};
    localtime_r(&now, &local);
    PlayerInfo::getInstance()->lastContactDay = local.tm_yday;
}

enum class Build { Warm, Cold, Gift };

int nodeCount(const eng::Node& n) {
    int count = 1;
    for (const auto& c : n.getChildren()) count += nodeCount(*c);
    return count;
}

void buildMainMenu(benchmark::State& state, Build kind) {
    prepare();
    auto& d = eng::Director::getInstance();
    d.reset();
    giftTaken();
    // Pictures are decoded once per run; the first build pays for that.
    auto warm = MainScene::createScene();
    // The menu holds a button for every stage; far fewer nodes means it did not build (without the
    // floors connected its screen builders have nothing to build), and timing it would measure nothing.
    if (nodeCount(*warm) < 1000) state.SkipWithError("the main menu did not build");
    for (auto _ : state) {
        state.PauseTiming();
        if (kind == Build::Cold) eng::TextureCache::getInstance().removeAll();
        if (kind == Build::Gift) giftDue();
        const int decodedBefore = eng::TextureCache::getInstance().decodeCount();
        state.ResumeTiming();
        auto scene = MainScene::createScene();
        benchmark::DoNotOptimize(scene.get());
        state.PauseTiming();
        state.counters["picturesDecoded"] = eng::TextureCache::getInstance().decodeCount() - decodedBefore;
        scene.reset();
        state.ResumeTiming();
    }
    giftTaken();
    d.reset();
}

// Every picture already decoded (a later visit to the menu).
void BM_BuildMainMenu(benchmark::State& state) { buildMainMenu(state, Build::Warm); }
// Every picture decoded again (the first visit after start-up).
void BM_BuildMainMenuColdPictures(benchmark::State& state) { buildMainMenu(state, Build::Cold); }
// The first visit of a day: the daily gift opens with the menu.
void BM_BuildMainMenuWithDailyGift(benchmark::State& state) { buildMainMenu(state, Build::Gift); }

// Takes the draw calls without rasterising them: what the scene graph costs a GPU-backed frame.
class CountingRenderer : public eng::Renderer {
public:
    void beginFrame(eng::Color4B) override {}
    void drawTexturedQuad(eng::Texture&, const eng::Rect&, const eng::Vec2[4], eng::Color4B) override { ++quads; }
    void drawSolidQuad(const eng::Vec2[4], eng::Color4B) override { ++quads; }
    void setClip(std::optional<eng::Rect>) override {}
    void endFrame() override {}
    long quads = 0;
};

enum class Draw { None, Counted, Software };

// One long drag that goes up and down the list, 12 units a frame; each iteration is one frame.
void scrollingFrames(benchmark::State& state, Draw draw) {
    prepare();
    auto& d = eng::Director::getInstance();
    d.reset();
    d.runWithScene(MainScene::createScene());
    d.update(1.0f / 60.0f);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    {
        eng::SdlRenderer software(sdl, eng::Size(720, 1280));
        CountingRenderer counting;
        auto& ev = eng::EventDispatcher::getInstance();
        float y = 300.0f;
        float dir = 12.0f;
        ev.touchBegan(0, eng::Vec2(360, y));
        long frames = 0;
        for (auto _ : state) {
            y += dir;
            if (y > 900.0f || y < 300.0f) dir = -dir;
            ev.touchMoved(0, eng::Vec2(360, y));
            d.update(1.0f / 60.0f);
            if (draw == Draw::Counted) d.draw(counting);
            if (draw == Draw::Software) d.draw(software);
            ++frames;
        }
        ev.touchEnded(0, eng::Vec2(360, y));
        if (auto list = UIManager::getInstance()->stageList.lock()) {
            if (draw != Draw::None) state.counters["buttonsDrawn"] = 1000 - list->lastCulled();
            state.counters["listY"] = list->getInnerContainerPosition().y;
        }
        if (draw == Draw::Counted && frames > 0) {
            state.counters["quadsPerFrame"] = static_cast<double>(counting.quads) / static_cast<double>(frames);
        }
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    d.reset();
}

// The menu idle with the daily gift open over it, rasterised by SDL's software renderer.
void BM_MainMenuFrameWithDailyGiftSoftware(benchmark::State& state) {
    prepare();
    auto& d = eng::Director::getInstance();
    d.reset();
    giftDue();
    d.runWithScene(MainScene::createScene());
    d.update(1.0f / 60.0f);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    {
        eng::SdlRenderer software(sdl, eng::Size(720, 1280));
        for (auto _ : state) {
            d.update(1.0f / 60.0f);
            d.draw(software);
        }
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    giftTaken();
    d.reset();
}

// The headless frame: input, schedules, actions (the headless backend draws only for screenshots).
void BM_MainMenuFrameWhileScrolling(benchmark::State& state) { scrollingFrames(state, Draw::None); }
// The same frame with the scene drawn to a renderer that only counts.
void BM_MainMenuFrameWhileScrollingDrawCalls(benchmark::State& state) { scrollingFrames(state, Draw::Counted); }
// The same frame rasterised by SDL's software renderer (what a screenshot costs; no GPU).
void BM_MainMenuFrameWhileScrollingSoftware(benchmark::State& state) { scrollingFrames(state, Draw::Software); }

}  // namespace

BENCHMARK(BM_BuildMainMenu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildMainMenuColdPictures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildMainMenuWithDailyGift)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainMenuFrameWithDailyGiftSoftware)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainMenuFrameWhileScrolling)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainMenuFrameWhileScrollingDrawCalls)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainMenuFrameWhileScrollingSoftware)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
