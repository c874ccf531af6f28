// The editor's frames while SAVE checks a hard board on its worker, against frames with no check
// running, and how long each check takes from the press to the frame that applies it; beside them
// the time the same check holds a thread when run in one piece (what a frame took when the check
// ran on the game thread). Frames are paced at 60 a second and drawn by SDL's software renderer.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/hard_boards.h"
#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Worker.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "game/app/Floors.h"
#include "game/board/GameManager.h"
#include "game/editor/MapTool.h"
#include "game/puzzle/map_format.h"
#include "game/ui/UIManager.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kBoards = 200;
constexpr int kStage = 4000;
constexpr int kIdleFrames = 120;

double since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5)];
}

class Frames {
public:
    Frames() : surface(SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGBA32)) {
        sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        next = Clock::now();
    }
    ~Frames() {
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
    }
    bool ok() const { return sdl != nullptr; }
    struct Times {
        double update = 0;  // the game's work: scheduler, actions, the check's poll and its result
        double draw = 0;    // rasterising the screen in software
    };
    // One frame as a window runs it: the update, the drawing (unless left out), then a wait for the
    // next 1/60 s.
    Times run(bool draw = true) {
        Times t;
        const auto t0 = Clock::now();
        eng::Clock::advance(1.0 / 60.0);
        eng::Director::getInstance().update(1.0f / 60.0f);
        t.update = since(t0);
        const auto t1 = Clock::now();
        if (draw) {
            eng::SdlRenderer software(sdl, eng::Size(720, 1280));
            eng::Director::getInstance().draw(software);
        }
        t.draw = since(t1);
        next += std::chrono::microseconds(16667);
        if (next < Clock::now()) next = Clock::now();
        std::this_thread::sleep_until(next);
        return t;
    }

private:
    SDL_Surface* surface;
    SDL_Renderer* sdl = nullptr;
    Clock::time_point next;
};

}  // namespace

int main() {
    const std::string dir = (std::filesystem::temp_directory_path() / "bw-editor-check-bench").string() + "/";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "data");
    eng::setLogToStderr(false);
    auto& files = eng::FileUtils::getInstance();
    files.setSearchRoots({dir, BW_BENCH_RESOURCE_DIR});
    files.setWritablePath(dir);
    eng::Clock::setVirtual(1700000000.0);
    // A window's real time: polls never wait for the worker.
    eng::setJobsWaitWhenPolled(false);
    eng::AudioEngine::getInstance().setBackend(std::make_unique<eng::RecordingAudioBackend>());
    app::connectFloors();

    Frames frames;
    if (!frames.ok()) {
        std::printf("no software renderer\n");
        return 1;
    }
    eng::Director::getInstance().runWithScene(MapTool::createScene());
    frames.run();
    auto editor = UIManager::getInstance()->getMapTool<MapTool>();
    if (!editor) {
        std::printf("the editor did not build\n");
        return 1;
    }

    struct Pass {
        std::vector<double> idle, idleDraw, checking, checkingDraw, applying, wall, core;
        int refused = 0, solved = 0, worstSeed = 0, worstFrames = 0;
    };
    // A hard board as a map file, loaded into the editor.
    auto loadBoard = [&](int seed) {
        const hardboards::Board b = hardboards::make(static_cast<uint32_t>(seed), 20, 64, 2, 9);
        files.writeStringToFile(puzzle::writeMap(hardboards::toMap(b, kStage)), dir + puzzle::mapFileName(kStage, 1));
        editor->stageNumber = kStage;
        editor->loadBtn(nullptr);
    };
    std::vector<int> refusedSeeds;
    // Each hard board is loaded, then saved; frames run until the check's result is applied.
    auto runPass = [&](bool draw) {
        Pass p;
        double worstWall = 0;
        refusedSeeds.clear();
        for (int seed = 0; seed < kBoards; ++seed) {
            loadBoard(seed);
            for (int i = 0; i < (seed == 0 ? kIdleFrames : 2); ++i) {
                const Frames::Times t = frames.run(draw);
                p.idle.push_back(t.update);
                p.idleDraw.push_back(t.draw);
            }

            // The check in one piece on this thread, as it ran inside the button before.
            auto table = GameManager::getInstance()->createMap(editor->pins, editor->lines);
            const double c0 = threadSeconds();
            const puzzle::PathCheckResult r =
                GameManager::runCheck(GameManager::checkInput(editor->pins, editor->lines, table));
            p.core.push_back(threadSeconds() - c0);
            p.refused += r.aborted;
            if (r.aborted) refusedSeeds.push_back(seed);
            p.solved += r.ok;

            const auto t0 = Clock::now();
            editor->saveBtn(nullptr);
            int n = 0;
            while (editor->isChecking()) {
                const Frames::Times t = frames.run(draw);
                ++n;
                // The frame that applies the result also does what SAVE does after it (a file, a popup).
                if (editor->isChecking()) {
                    p.checking.push_back(t.update);
                    p.checkingDraw.push_back(t.draw);
                } else {
                    p.applying.push_back(t.update);
                }
            }
            const double wall = since(t0);
            p.wall.push_back(wall);
            if (wall > worstWall) {
                worstWall = wall;
                p.worstSeed = seed;
                p.worstFrames = n;
            }
            if (editor->busy) editor->undoBtn(0);
        }
        return p;
    };
    auto line = [](const char* what, const std::vector<double>& v) {
        std::printf("  %s: median %.3f ms, 99th %.3f ms, worst %.3f ms (%zu frames)\n", what, percentile(v, 0.5) * 1e3,
                    percentile(v, 0.99) * 1e3, percentile(v, 1.0) * 1e3, v.size());
    };

    const Pass drawn = runPass(true);
    std::printf("hard boards (seeds 0-%d; 20-64 pins): %d solved, %d refused as too hard to check\n", kBoards - 1,
                drawn.solved, drawn.refused);
    std::printf("frames drawn by the software renderer:\n");
    line("frame update, no check running", drawn.idle);
    line("frame update while a hard check runs", drawn.checking);
    line("frame update that applies the check", drawn.applying);
    line("frame drawing, no check running", drawn.idleDraw);
    line("frame drawing while a hard check runs", drawn.checkingDraw);

    // Without the slow drawing the frames come at 60 a second, as in a window drawn by the GPU.
    const Pass paced = runPass(false);
    std::printf("frames not drawn, paced at 60 a second:\n");
    line("frame update, no check running", paced.idle);
    line("frame update while a hard check runs", paced.checking);
    line("frame update that applies the check", paced.applying);
    std::printf("  check from press to the applying frame: median %.2f ms, worst %.2f ms (seed %d, %d frames)\n",
                percentile(paced.wall, 0.5) * 1e3, percentile(paced.wall, 1.0) * 1e3, paced.worstSeed,
                paced.worstFrames);
    std::vector<double> core = drawn.core;
    core.insert(core.end(), paced.core.begin(), paced.core.end());
    std::printf(
        "the same check in one piece on one core (what a frame took when SAVE checked inside the "
        "button): median %.2f ms, worst %.2f ms\n",
        percentile(core, 0.5) * 1e3, percentile(core, 1.0) * 1e3);

    // Leaving the editor for another one: with nothing running, and right after SAVE on a board the
    // check refuses, whose worker still runs to its budget; the frame that swaps the scenes waits for it.
    std::vector<double> leaveIdle, leaveChecking;
    for (int seed : refusedSeeds) {
        for (bool check : {false, true}) {
            loadBoard(seed);
            frames.run(false);
            if (check) editor->saveBtn(nullptr);
            eng::Director::getInstance().replaceScene(MapTool::createScene());
            (check ? leaveChecking : leaveIdle).push_back(frames.run(false).update);
            editor = UIManager::getInstance()->getMapTool<MapTool>();
            if (!editor) {
                std::printf("the editor did not build\n");
                return 1;
            }
        }
    }
    std::printf("leaving the editor (boards refused as too hard):\n");
    line("frame update that leaves, no check running", leaveIdle);
    line("frame update that leaves right after SAVE", leaveChecking);
    eng::Director::getInstance().reset();
    return 0;
}
