// A synthetic scene of 5,000 moving sprites: its update alone (what a headless frame costs, since
// headless frames draw nothing), and its update plus a raster by SDL's software renderer (what a
// headless screenshot of it costs). Then the play scene's headless frames on a small stage and on
// the largest one, whose cost should follow the board's size as little as it can. The menu's
// frames are in menu_bench.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/bench_env.h"
#include "engine/Action.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Sprite.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "game/app/Floors.h"
#include "game/board/GameManager.h"
#include "game/play/GameScene.h"
#include "game/ui/UIManager.h"

using namespace eng;

namespace {

std::shared_ptr<Texture> makeTexture() {
    std::vector<uint8_t> px(64 * 64 * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = 200;
        px[i + 1] = static_cast<uint8_t>(i % 255);
        px[i + 2] = 90;
        px[i + 3] = 255;
    }
    return std::make_shared<Texture>(64, 64, std::move(px));
}

std::shared_ptr<Scene> buildScene(int sprites, bool turned) {
    auto scene = Scene::create();
    auto tex = makeTexture();
    for (int i = 0; i < sprites; ++i) {
        auto s = Sprite::createWithTexture(tex);
        s->setPosition(Vec2(static_cast<float>((i * 37) % 720), static_cast<float>((i * 53) % 1280)));
        s->setScale(0.5f);
        scene->addChild(s, i % 7);
        if (turned) {
            s->setRotation(static_cast<float>(i % 360));
            s->runAction(RepeatForever::create(RotateBy::create(1.0f, 90.0f)));
        } else {
            s->runAction(RepeatForever::create(
                Sequence::create({MoveBy::create(1.0f, Vec2(20, 0)), MoveBy::create(1.0f, Vec2(-20, 0))})));
        }
    }
    return scene;
}

void frames(benchmark::State& state, bool draw, bool turned) {
    auto& d = Director::getInstance();
    d.reset();
    d.runWithScene(buildScene(static_cast<int>(state.range(0)), turned));
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    {
        SdlRenderer renderer(sdl, Size(720, 1280));
        for (auto _ : state) {
            d.update(1.0f / 60.0f);
            if (draw) d.draw(renderer);
        }
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    d.reset();
}

// The play scene on a stage, as `--start stage:N` opens it, after its entrance. Idle: the board
// waits for a stroke. Stroke: a finger draws the stored answer but its last pass at 24 units a
// frame, lifts, and the board is reset, over and over (what a round of play costs a frame).
void playFrames(benchmark::State& state, bool stroke) {
    static bool ready = false;
    if (!ready) {
        ready = true;
        benchenv::prepareEngine("bw-frame-bench", 1700000000.0);
        app::connectFloors();
        UIManager::getInstance()->getTex();
    }
    auto& d = Director::getInstance();
    d.reset();
    GameManager* gm = GameManager::getInstance();
    gm->stageNumber = static_cast<int32_t>(state.range(0));
    gm->gameMode = GameManager::kStageMode;
    auto scene = GameScene::createScene();
    d.runWithScene(scene);
    auto frame = [&d] {
        eng::Clock::advance(1.0 / 60.0);
        d.update(1.0f / 60.0f);
    };
    for (int i = 0; i < 300; ++i) frame();
    GameScene* game = nullptr;
    for (const auto& c : scene->getChildren())
        if ((game = dynamic_cast<GameScene*>(c.get()))) break;
    // The finger's place each frame; a gap of -1 stands for the lift.
    std::vector<Vec2> plan;
    if (stroke && game && game->answer.size() >= 2) {
        std::vector<Vec2> at;
        at.push_back(game->convertToWorldSpace(game->pins[static_cast<size_t>(game->hintStartPin)].position));
        for (size_t k = 0; k + 1 < game->answer.size(); ++k)
            at.push_back(game->convertToWorldSpace(game->pins[static_cast<size_t>(game->answer[k])].position));
        plan.push_back(at[0]);
        for (size_t i = 1; i < at.size(); ++i) {
            const int steps = std::max(2, static_cast<int>((at[i] - at[i - 1]).length() / 24.0f));
            for (int k = 1; k <= steps; ++k)
                plan.push_back(at[i - 1] + (at[i] - at[i - 1]) * (static_cast<float>(k) / static_cast<float>(steps)));
        }
    } else if (stroke) {
        state.SkipWithError("no play scene with a stored answer");
    }
    auto& touches = EventDispatcher::getInstance();
    size_t step = 0;
    for (auto _ : state) {
        if (!plan.empty()) {
            if (step == 0)
                touches.touchBegan(0, plan[0]);
            else if (step < plan.size())
                touches.touchMoved(0, plan[step]);
            if (++step == plan.size()) {
                touches.touchEnded(0, plan.back());
                // The stroke must have made every pass it was drawn over, or this measures nothing.
                if (game->lineStack.size() + 1 != game->answer.size()) state.SkipWithError("the stroke did not take");
                game->resetBtn(nullptr);
                step = 0;
            }
        }
        frame();
    }
    state.counters["pins"] = static_cast<double>(gm->pinCount);
    d.reset();
}

// Upright sprites moving (the interface's common case), and turning ones (board lines).
void BM_SyntheticSceneScreenshotUpright(benchmark::State& state) { frames(state, true, false); }
void BM_SyntheticSceneScreenshotTurning(benchmark::State& state) { frames(state, true, true); }
void BM_SyntheticSceneHeadlessFrame(benchmark::State& state) { frames(state, false, true); }

}  // namespace

BENCHMARK(BM_SyntheticSceneScreenshotUpright)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SyntheticSceneScreenshotTurning)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SyntheticSceneHeadlessFrame)->Arg(5000)->Unit(benchmark::kMillisecond);
// Stage 40 has 4 pins; stage 998, the largest, 15.
BENCHMARK_CAPTURE(playFrames, idle, false)
    ->Name("BM_PlaySceneHeadlessFrameIdle")
    ->Arg(40)
    ->Arg(998)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(playFrames, stroke, true)
    ->Name("BM_PlaySceneHeadlessFrameStroke")
    ->Arg(40)
    ->Arg(998)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
