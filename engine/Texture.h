// Decoded pictures (decoded once per run, cached by name, some ahead of time on a worker thread)
// and picture frames.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/Geometry.h"

namespace eng {

// RGBA pixels in memory, top row first; a backend keeps its own copy for drawing, and a window's
// renderer, once it holds that copy, lets the pixels here go.
class Texture {
public:
    Texture(int w, int h, std::vector<uint8_t> rgba);
    ~Texture();
    int getPixelsWide() const { return width; }
    int getPixelsHigh() const { return height; }
    Size getContentSize() const { return Size(static_cast<float>(width), static_cast<float>(height)); }
    const std::vector<uint8_t>& getPixels() const { return pixels; }
    bool hasPixels() const { return !pixels.empty(); }
    // Frees the pixels; the size stays. Only a renderer that holds its own copy calls this.
    void releasePixels() { std::vector<uint8_t>().swap(pixels); }
    // The name it was loaded from ("" for made-up pictures such as label text).
    const std::string& getPath() const { return path; }

    // Backend-owned drawing copy, released with the texture.
    void* backendHandle = nullptr;
    void (*backendRelease)(void*) = nullptr;
    uint64_t id;

private:
    friend class TextureCache;
    int width;
    int height;
    std::vector<uint8_t> pixels;
    std::string path;
};

// A picture and the rectangle of it that a sprite shows.
struct SpriteFrame {
    std::shared_ptr<Texture> texture;
    Rect rect;
    static std::shared_ptr<SpriteFrame> create(std::shared_ptr<Texture> texture, const Rect& rect) {
        auto f = std::make_shared<SpriteFrame>();
        f->texture = std::move(texture);
        f->rect = rect;
        return f;
    }
};

// Pixels decoded from a picture file: RGBA, top row first, rows packed.
struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// A WebP picture straight into RGBA with libwebp; false when the bytes are not a still WebP picture
// that decodes. Safe on any thread.
bool decodeWebP(const uint8_t* data, size_t size, DecodedPicture& out);
// Any picture SDL_image reads (PNG, JPG, WebP), through an SDL surface converted to RGBA. Safe on
// any thread (the library is set up once, under a lock).
bool decodeWithSdlImage(const uint8_t* data, size_t size, DecodedPicture& out);
// WebP through libwebp, anything else through SDL_image.
bool decodePicture(const uint8_t* data, size_t size, DecodedPicture& out);

// Textures by name. Everything but the preload's worker runs on the game thread; the two meet only
// in the preload's table, under the lock.
class TextureCache {
public:
    static TextureCache& getInstance();
    // Loads a picture by resource name (once); nullptr when it is missing or does not decode.
    std::shared_ptr<Texture> addImage(const std::string& name);
    // Takes pixels decoded elsewhere (a background job) as the picture of this name.
    std::shared_ptr<Texture> adoptImage(const std::string& name, DecodedPicture picture);
    // How many pictures were decoded so far, by the game thread and the preload (tests check
    // "decoded once").
    int decodeCount() const;
    // Ends a preload and forgets every texture.
    void removeAll();

    // Decodes these WebP pictures on a worker thread, into plain pixel buffers, last name first (the
    // game thread is expected to ask in list order). addImage
    // takes a buffer that is ready, waits for one being decoded and decodes the others itself, so
    // what it returns never depends on how far the worker got. Names are resolved here; other kinds
    // of picture are left to addImage. A preload still running is ended first. Without threads the
    // pictures wait for stepPreload, which the frame loop calls.
    void preload(const std::vector<std::string>& names);
    // Without threads: decodes preloaded pictures, last name first, until `budgetSeconds` of this
    // frame are used (at least one picture); nothing when the preload has a thread or is done.
    void stepPreload(double budgetSeconds);
    // Ends the preload (a picture half decoded is finished first) and drops what nobody asked for.
    void endPreload();
    // Pictures the preload decoded that addImage has not taken yet.
    int preloadedWaiting() const;

    // The names asked of addImage from startRecording on, each once, in the order first asked.
    void startRecording();
    std::vector<std::string> takeRecording();

private:
    struct Ahead {
        enum class State { Queued, Decoding, Ready, Failed } state = State::Queued;
        DecodedPicture picture;
    };
    struct Job {
        std::string name;
        std::string fullPath;
    };
    void runPreload(const std::vector<Job>& jobs);
    // Decodes one job's picture into its ahead entry; false once the preload is told to stop.
    bool preloadOne(const Job& job);

    mutable std::mutex mutex;
    std::condition_variable aheadChanged;
    std::map<std::string, std::shared_ptr<Texture>> cache;  // game thread only
    std::map<std::string, Ahead> ahead;                     // the preload's names; under mutex
    bool stopPreload = false;                               // under mutex
    int decodes = 0;                                        // under mutex
    std::thread worker;
    std::vector<Job> steps;  // the preload's jobs left for stepPreload (no threads); game thread only
    bool recording = false;
    std::vector<std::string> recorded;
    std::set<std::string> recordedNames;
};

}  // namespace eng
