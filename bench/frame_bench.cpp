// A synthetic scene of 5,000 moving sprites: its update alone (what a headless frame costs, since
// headless frames draw nothing), and its update plus a raster by SDL's software renderer (what a
// headless screenshot of it costs). Then the play scene's headless frames on a small stage and on
// the largest one, whose cost should follow the board's size as little as it can. The menu's
// frames are in menu_bench.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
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

// The play scene on a stage, as `--start stage:N` opens it: after its entrance, frames with the
// board waiting for a stroke.
void playFrames(benchmark::State& state) {
    static bool ready = false;
    if (!ready) {
        ready = true;
        const std::string dir = (std::filesystem::temp_directory_path() / "bw-frame-bench").string() + "/";
        std::filesystem::create_directories(dir);
        eng::setLogToStderr(false);
        eng::FileUtils::getInstance().setSearchRoots({BW_BENCH_RESOURCE_DIR});
        eng::FileUtils::getInstance().setWritablePath(dir);
        eng::Clock::setVirtual(1700000000.0);
        eng::AudioEngine::getInstance().setBackend(std::make_unique<eng::RecordingAudioBackend>());
        app::connectFloors();
        UIManager::getInstance()->getTex();
    }
    auto& d = Director::getInstance();
    d.reset();
    GameManager* gm = GameManager::getInstance();
    gm->stageNumber = static_cast<int32_t>(state.range(0));
    gm->gameMode = GameManager::kStageMode;
    d.runWithScene(GameScene::createScene());
    for (int i = 0; i < 300; ++i) {
        eng::Clock::advance(1.0 / 60.0);
        d.update(1.0f / 60.0f);
    }
    for (auto _ : state) {
        eng::Clock::advance(1.0 / 60.0);
        d.update(1.0f / 60.0f);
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
BENCHMARK(playFrames)->Name("BM_PlaySceneHeadlessFrame")->Arg(40)->Arg(998)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
