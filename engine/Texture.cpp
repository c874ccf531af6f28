// Picture decoding (libwebp for WebP, SDL2_image for the rest), the texture cache and its preload.
#include "engine/Texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <webp/decode.h>

#include <chrono>
#include <utility>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/PictureHeader.h"
#include "engine/Worker.h"

namespace eng {
namespace {
uint64_t gTextureId = 0;
}

Texture::Texture(int w, int h, std::vector<uint8_t> rgba)
    : id(++gTextureId), width(w), height(h), pixels(std::move(rgba)) {}

Texture::~Texture() {
    if (backendHandle && backendRelease) backendRelease(backendHandle);
}

bool decodeWebP(const uint8_t* data, size_t size, DecodedPicture& out) {
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(data, size, &features) != VP8_STATUS_OK || features.has_animation) return false;
    if (features.width <= 0 || features.height <= 0) return false;
    const size_t stride = static_cast<size_t>(features.width) * 4;
    std::vector<uint8_t> rgba(stride * static_cast<size_t>(features.height));
    if (!WebPDecodeRGBAInto(data, size, rgba.data(), rgba.size(), static_cast<int>(stride))) return false;
    out.width = features.width;
    out.height = features.height;
    out.rgba = std::move(rgba);
    return true;
}

bool decodeWithSdlImage(const uint8_t* data, size_t size, DecodedPicture& out) {
    static std::once_flag imgReady;
    std::call_once(imgReady, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_WEBP | IMG_INIT_JPG); });
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return false;
    std::vector<uint8_t> px(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        std::copy(row, row + rgba->w * 4, px.begin() + static_cast<size_t>(y) * rgba->w * 4);
    }
    SDL_UnlockSurface(rgba);
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba = std::move(px);
    SDL_FreeSurface(rgba);
    return true;
}

bool decodePicture(const uint8_t* data, size_t size, DecodedPicture& out) {
    return decodeWebP(data, size, out) || decodeWithSdlImage(data, size, out);
}

TextureCache& TextureCache::getInstance() {
    static TextureCache* instance = new TextureCache();
    return *instance;
}

std::shared_ptr<Texture> TextureCache::addImage(const std::string& name) {
    if (recording && recordedNames.insert(name).second) recorded.push_back(name);
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;

    DecodedPicture picture;
    bool decoded = false;
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (auto a = ahead.find(name); a != ahead.end()) {
            // Queued: taken from the worker, decoded below. Decoding: waited for. Failed: decoded
            // again below, where a failure is logged as it always was.
            aheadChanged.wait(lock, [&] { return a->second.state != Ahead::State::Decoding; });
            if (a->second.state == Ahead::State::Ready) {
                picture = std::move(a->second.picture);
                decoded = true;
            }
            ahead.erase(a);
        }
    }
    if (!decoded) {
        auto& files = FileUtils::getInstance();
        const std::string full = files.fullPathForFilename(name);
        std::string bytes;
        if (full.empty() || !files.readFile(full, bytes) || bytes.empty()) return nullptr;
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
        // Only the built-in tree is trusted; a picture anywhere else (an override, the cache) is
        // judged by its header before a byte of it is decoded.
        if (!files.insideBuiltin(full) && !pictureWithin(data, bytes.size())) {
            const PictureHeader h = readPictureHeader(data, bytes.size());
            if (h.kind == PictureHeader::Kind::Unknown)
                log("<ERROR > TextureCache: refused %s: no PNG or WebP header", name.c_str());
            else
                log("<ERROR > TextureCache: refused %s (%u x %u)", name.c_str(), h.width, h.height);
            return nullptr;
        }
        if (!decodePicture(data, bytes.size(), picture)) {
            log("<ERROR > TextureCache: cannot decode %s", name.c_str());
            return nullptr;
        }
        std::lock_guard<std::mutex> lock(mutex);
        ++decodes;
    }
    auto tex = std::make_shared<Texture>(picture.width, picture.height, std::move(picture.rgba));
    tex->path = name;
    cache[name] = tex;
    return tex;
}

std::shared_ptr<Texture> TextureCache::adoptImage(const std::string& name, DecodedPicture picture) {
    auto tex = std::make_shared<Texture>(picture.width, picture.height, std::move(picture.rgba));
    tex->path = name;
    cache[name] = tex;
    return tex;
}

int TextureCache::decodeCount() const {
    std::lock_guard<std::mutex> lock(mutex);
    return decodes;
}

void TextureCache::removeAll() {
    endPreload();
    cache.clear();
}

void TextureCache::preload(const std::vector<std::string>& names) {
    endPreload();
    std::vector<Job> jobs;
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto& files = FileUtils::getInstance();
        for (const std::string& name : names) {
            if (cache.count(name) || ahead.count(name)) continue;
            std::string full = files.fullPathForFilename(name);
            if (full.empty()) continue;
            ahead[name] = Ahead{};
            jobs.push_back({name, std::move(full)});
        }
    }
    if (jobs.empty()) return;
    if (!threadsAvailable()) {
        steps = std::move(jobs);
        return;
    }
    worker = std::thread([this, jobs = std::move(jobs)] { runPreload(jobs); });
}

void TextureCache::runPreload(const std::vector<Job>& jobs) {
    // From the last name back: when the game thread starts asking before the worker is through, it
    // goes the other way and decodes what the worker has not reached, instead of waiting on each.
    for (auto it = jobs.rbegin(); it != jobs.rend(); ++it) {
        if (!preloadOne(*it)) return;
    }
}

void TextureCache::stepPreload(double budgetSeconds) {
    const auto start = std::chrono::steady_clock::now();
    while (!steps.empty()) {
        const Job job = std::move(steps.back());
        steps.pop_back();
        preloadOne(job);
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= budgetSeconds) break;
    }
}

bool TextureCache::preloadOne(const Job& job) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (stopPreload) return false;
        auto a = ahead.find(job.name);
        if (a == ahead.end() || a->second.state != Ahead::State::Queued) return true;
        a->second.state = Ahead::State::Decoding;
    }
    // Reads by full path: the resource roots are not touched off the game thread. Only WebP
    // pictures within the size limit are decoded here; anything else is left to addImage.
    std::string bytes;
    DecodedPicture picture;
    bool ok = FileUtils::getInstance().readRegularFile(job.fullPath, bytes, FileUtils::kDefaultReadCap) ==
              FileUtils::ReadResult::Ok;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    ok = ok && readPictureHeader(data, bytes.size()).kind == PictureHeader::Kind::WebP &&
         pictureWithin(data, bytes.size()) && decodeWebP(data, bytes.size(), picture);
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto a = ahead.find(job.name);
        if (a == ahead.end()) return true;
        a->second.state = ok ? Ahead::State::Ready : Ahead::State::Failed;
        if (ok) {
            a->second.picture = std::move(picture);
            ++decodes;
        }
    }
    aheadChanged.notify_all();
    return true;
}

void TextureCache::endPreload() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopPreload = true;
    }
    if (worker.joinable()) worker.join();
    steps.clear();
    std::lock_guard<std::mutex> lock(mutex);
    stopPreload = false;
    ahead.clear();
}

int TextureCache::preloadedWaiting() const {
    std::lock_guard<std::mutex> lock(mutex);
    int n = 0;
    for (const auto& [name, a] : ahead) n += a.state == Ahead::State::Ready ? 1 : 0;
    return n;
}

void TextureCache::startRecording() {
    recording = true;
    recorded.clear();
    recordedNames.clear();
}

std::vector<std::string> TextureCache::takeRecording() {
    recording = false;
    recordedNames.clear();
    std::vector<std::string> names = std::move(recorded);
    recorded.clear();
    return names;
}

}  // namespace eng
