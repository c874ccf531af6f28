// Pictures from the content server: headers read before decoding, bodies that are no picture refused,
// at most four downloads at a time, and a cache trimmed to its cap at start, least recently used first.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <webp/encode.h>

#include <filesystem>

#include "engine/Http.h"
#include "engine/PictureHeader.h"
#include "engine/Texture.h"
#include "game/board/MoreManager.h"
#include "game/platform/ContentServer.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

// A real 2 x 2 RGBA picture.
const std::string kPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x02\x08\x06\x00"
    "\x00\x00\x72\xb6\x0d\x24\x00\x00\x00\x11\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\xf0\x1f\x84\x19\x60\x0c\x00"
    "\x47\xca\x07\xf9\x67\x59\x6e\xb7\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    74);

// The same picture claiming other sides in its header (the rest is not decoded).
std::string pngClaiming(uint32_t w, uint32_t h) {
    // PNG keeps the width at bytes 16 to 19 and the height at 20 to 23, high byte first: 16000 is
    // 0x3E80, so i = 2 stores 0x3E and i = 3 stores 0x80. The chunk's checksum is left as it was
    // and no longer matches.
    std::string p = kPng;
    for (int i = 0; i < 4; ++i) {
        p[16 + i] = static_cast<char>(w >> (24 - 8 * i));
        p[20 + i] = static_cast<char>(h >> (24 - 8 * i));
    }
    return p;
}

std::string webp(const char* chunk, const std::string& body) {
    // The lengths are explicit because both literals hold zero bytes; without the 12, the string
    // would end after "RIFF\x10". With the chunk name and its size field added, the body starts at
    // byte 20.
    std::string out("RIFF\x10\x00\x00\x00WEBP", 12);
    out += chunk;
    out += std::string("\x00\x00\x00\x00", 4) + body;
    out.resize(std::max<size_t>(out.size(), 40), '\0');
    return out;
}

TEST(PictureHeader, SidesAreReadFromEachKindOfHeader) {
    struct Case {
        const char* what;
        std::string bytes;
        eng::PictureHeader::Kind kind;
        uint32_t w, h;
        bool within;
    };
    using K = eng::PictureHeader::Kind;
    const std::vector<Case> cases = {
        {"png", kPng, K::Png, 2, 2, true},
        {"tall background", pngClaiming(1440, 2560), K::Png, 1440, 2560, true},
        {"png at the side limit", pngClaiming(4096, 3906), K::Png, 4096, 3906, true},
        {"png past the pixel limit", pngClaiming(4096, 3907), K::Png, 4096, 3907, false},
        {"png bomb", pngClaiming(16000, 16000), K::Png, 16000, 16000, false},
        {"png one side too long", pngClaiming(1, 4097), K::Png, 1, 4097, false},
        {"png of no pixels", pngClaiming(0, 5), K::Png, 0, 5, false},
        {"png cut short", kPng.substr(0, 20), K::Unknown, 0, 0, false},
        // Lossy: frame tag, start code, 14-bit sides (top bits are scale).
        {"webp lossy", webp("VP8 ", std::string("\x00\x00\x00\x9d\x01\x2a\x20\xc3\x10\x42", 10)), K::WebP, 800, 528,
         true},
        // Lossless: signature 0x2f, then width-1 and height-1 in 14 bits each: 3999 x 1.
        {"webp lossless", webp("VP8L", std::string("\x2f\x9f\x0f\x00\x00", 5)), K::WebP, 4000, 1, true},
        // Extended: flags, 3 reserved bytes, 24-bit width-1 and height-1: 16000 x 16000.
        {"webp extended", webp("VP8X", std::string("\x00\x00\x00\x00\x7f\x3e\x00\x7f\x3e\x00", 10)), K::WebP, 16000,
         16000, false},
        {"html", "<html><body>not found</body></html>", K::Unknown, 0, 0, false},
        {"empty", "", K::Unknown, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto* data = reinterpret_cast<const uint8_t*>(c.bytes.data());
        eng::PictureHeader h = eng::readPictureHeader(data, c.bytes.size());
        EXPECT_EQ(h.kind, c.kind);
        if (c.kind != K::Unknown) {
            EXPECT_EQ(h.width, c.w);
            EXPECT_EQ(h.height, c.h);
        }
        EXPECT_EQ(eng::pictureWithin(data, c.bytes.size()), c.within);
    }
}

class PictureFetch : public bwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        http = std::make_shared<eng::FakeHttpClient>();
        eng::setHttpClient(http);
        content::setContentServer(kBase);
    }
    void TearDown() override {
        eng::setHttpClient(nullptr);
        content::setContentServer("");
        EngineTest::TearDown();
    }
    static MoreManager* more() { return MoreManager::getInstance(); }
    // A category of `icons` games; every picture answers with kPng unless told otherwise.
    void serve(int icons, const std::map<int, std::string>& oddIcons = {}) {
        std::string games;
        for (int i = 0; i < icons; ++i) {
            const std::string n = std::to_string(i);
            if (i) games += ",";
            games += "{\"AOS_PACKAGE\":\"com.game" + n + "\",\"IMG_URL\":\"" + kBase + "/icon" + n + "\"}";
            auto odd = oddIcons.find(i);
            http->respond(kBase + "/icon" + n + ".png", 200, odd == oddIcons.end() ? kPng : odd->second);
        }
        std::string doc = "{\"PACKAGE\":[" + games + "]";
        for (const char* key :
             {"BG_IMG_URL_ROW", "GOTIT_IMG_URL", "ICONBACK_IMG_URL", "MORE_IMG_URL", "START_IMG_URL", "X_IMG_URL"}) {
            doc += std::string(",\"") + key + "\":\"" + kBase + "/" + key + "\"";
            http->respond(kBase + "/" + key + ".png", 200, kPng);
        }
        http->respond(kBase + "/moregame/main.json", 200,
                      R"({"APPS":{"own.game":"c"},"CATEGORYS":{"c":")" + kBase + "/c.json\"}}");
        http->respond(kBase + "/c.json", 200, doc + "}");
    }
    void start() { more()->connect_cdn(QUOV_OS_AOS, QUOV_IMGTYPE_PNG, QUOV_SCREEN_ROW, "own.game", "kr", "", false); }
    // Polls until nothing is pending; returns the most picture downloads seen waiting at once.
    int settle() {
        int most = 0;
        for (int i = 0; i < 200 && http->inFlight() > 0; ++i) {
            int pictures = 0;
            for (size_t k = http->requested.size() - static_cast<size_t>(http->inFlight()); k < http->requested.size();
                 ++k)
                pictures += http->requested[k].find(".png") != std::string::npos;
            most = std::max(most, pictures);
            http->poll();
        }
        // The final check's decoding ends in a frame of its own.
        step(2);
        return most;
    }
    int requestsFor(const std::string& url) const {
        return static_cast<int>(std::count(http->requested.begin(), http->requested.end(), url));
    }
    int pictureRequests() const {
        int n = 0;
        for (const auto& u : http->requested) n += u.find(".png") != std::string::npos;
        return n;
    }
    static inline const std::string kBase = "https://content.test";
    std::shared_ptr<eng::FakeHttpClient> http;
};

TEST_F(PictureFetch, AtMostFourAtATimeThenReadyFromTheCacheWithoutRequests) {
    serve(40);
    start();
    EXPECT_EQ(settle(), MoreManager::kMaxPictureFetches);
    EXPECT_EQ(pictureRequests(), 46);
    EXPECT_TRUE(more()->ready);

    http->requested.clear();
    start();
    settle();
    EXPECT_TRUE(more()->ready);
    EXPECT_EQ(pictureRequests(), 0);
}

// A refused picture never blocks the page: the two refused icons are left out and the twelve others
// make the page.
TEST_F(PictureFetch, BombsAndNonPicturesAreRefusedBeforeStoringLeftOutAndNotRetried) {
    const std::string bomb = kBase + "/icon3.png", html = kBase + "/icon7.png";
    serve(14, {{3, pngClaiming(16000, 16000)}, {7, "<html>offline</html>"}});
    start();
    settle();
    EXPECT_TRUE(more()->ready);
    EXPECT_EQ(more()->iconList.size(), 12u);
    EXPECT_FALSE(fs::exists(more()->localFileFor(bomb)));
    EXPECT_FALSE(fs::exists(more()->localFileFor(html)));
    EXPECT_EQ(requestsFor(bomb), 1);
    EXPECT_EQ(requestsFor(html), 1);
    EXPECT_EQ(more()->iconsDone, 12);
}

TEST_F(PictureFetch, ACachedPictureOverTheSideLimitIsDeletedAndThePageNotReady) {
    serve(12);
    const std::string bomb = kBase + "/icon4.png";
    start();
    settle();
    ASSERT_TRUE(more()->ready);
    // As an older build might have left it: the header says 16000 x 16000.
    bwtest::writeText(more()->localFileFor(bomb), pngClaiming(16000, 16000));
    // Textures loaded by the first start are dropped, so that the second start has to go back to
    // the changed file on disk.
    eng::TextureCache::getInstance().removeAll();
    start();
    settle();
    EXPECT_FALSE(more()->ready);
    EXPECT_FALSE(fs::exists(more()->localFileFor(bomb)));
}

// A refused decoration is left out: the page still becomes ready and shows without it.
TEST_F(PictureFetch, ARefusedBackgroundLeavesThePageToShowWithoutIt) {
    serve(12);
    http->respond(kBase + "/BG_IMG_URL_ROW.png", 200, pngClaiming(5000, 5000));
    start();
    settle();
    EXPECT_TRUE(more()->ready);
    EXPECT_TRUE(more()->g_etcInfo[MoreManager::ETC_BG].leftOut);
    EXPECT_TRUE(more()->g_etcInfo[MoreManager::ETC_BG].path.empty());
}

// A plain square WebP of the given side: tiny on disk, side * side * 4 bytes decoded.
std::string squareWebP(int side) {
    std::vector<uint8_t> rgba(static_cast<size_t>(side) * side * 4, 0x40);
    uint8_t* out = nullptr;
    const size_t size = WebPEncodeLosslessRGBA(rgba.data(), side, side, side * 4, &out);
    std::string bytes(reinterpret_cast<const char*>(out), size);
    WebPFree(out);
    return bytes;
}

// A document listing many icons costs at most the listed bound of entries and the page's budget of
// decoded pixels; each limit says so in one log line.
TEST_F(PictureFetch, ManyLargeIconsAreBoundByCountAndDecodedBytes) {
    const int icons = MoreManager::kMaxListedIcons + 6;
    const std::string big = squareWebP(1024);  // 4 MiB decoded
    std::map<int, std::string> odd;
    for (int i = 0; i < icons; ++i) odd[i] = big;
    serve(icons, odd);
    bwtest::LogCapture logs;
    start();
    settle();
    EXPECT_EQ(logs.count("MoreManager: 6 games past the first 64 left out"), 1);
    // Six tiny decorations and fifteen 4 MiB icons fit in 64 MiB; a sixteenth would not.
    const int fit = static_cast<int>((MoreManager::kPagePictureBytes - 6 * 16) / (uint64_t{4} << 20));
    EXPECT_EQ(more()->iconList.size(), static_cast<size_t>(fit));
    EXPECT_EQ(logs.count("MoreManager: " + std::to_string(MoreManager::kMaxListedIcons - fit) +
                         " pictures past the page's 64 MiB left out"),
              1);
    EXPECT_TRUE(more()->ready);
    EXPECT_EQ(pictureRequests(), MoreManager::kMaxListedIcons + 6);
}

// A cache folder that is a link to another folder: nothing there is trimmed or written; the link
// gives way to a folder of the cache's own, with one log line.
TEST_F(PictureFetch, ALinkedCacheFolderIsReplacedAndItsTargetLeftAlone) {
    bwtest::TempDir other;
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24 * 30);
    std::vector<std::string> theirs;
    for (const char* name : {"0123456789abcdef.png", "fedcba9876543210.webp", "photo.png"}) {
        theirs.push_back(other.path + name);
        bwtest::writeText(theirs.back(), "x");
        fs::resize_file(theirs.back(), uint64_t{20} << 20);
        fs::last_write_time(theirs.back(), old);
    }
    std::string link = MoreManager::cacheDirectory();
    link.pop_back();
    fs::create_directory_symlink(other.path, link);
    serve(12);
    bwtest::LogCapture logs;
    start();
    settle();
    EXPECT_EQ(logs.count("MoreManager: " + link + " was a link; a folder of its own takes its place"), 1);
    EXPECT_EQ(fs::symlink_status(link).type(), fs::file_type::directory);
    for (const auto& f : theirs) EXPECT_EQ(fs::file_size(f), uint64_t{20} << 20) << f;
    EXPECT_EQ(std::distance(fs::directory_iterator(other.path), fs::directory_iterator()), 3);
    EXPECT_TRUE(more()->ready);
}

TEST_F(PictureFetch, ReuseMarksACachedPictureRecentlyUsed) {
    serve(12);
    start();
    settle();
    ASSERT_TRUE(more()->ready);
    const std::string file = more()->localFileFor(kBase + "/icon0.png");
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24 * 30);
    fs::last_write_time(file, old);
    start();
    settle();
    // A file marked as used now is about 30 days newer than old; asking for one day leaves ample
    // room for coarse file times.
    EXPECT_GT(fs::last_write_time(file), old + std::chrono::hours(24));
}

TEST(PictureCache, TrimmedToTheCapLeastRecentlyUsedFirstAndDeadTempsCleared) {
    bwtest::TempDir dir;
    const auto now = fs::file_time_type::clock::now();
    auto picture = [&](const std::string& name, uint64_t mib, int hoursAgo) {
        const std::string p = dir.path + name;
        bwtest::writeText(p, "x");
        fs::resize_file(p, mib << 20);  // sparse: the size counts, the disk stays empty
        fs::last_write_time(p, now - std::chrono::hours(hoursAgo));
        return p;
    };
    const std::string oldest = picture("aaaaaaaaaaaaaaaa.png", 12, 30),
                      middle = picture("bbbbbbbbbbbbbbbb.png", 12, 20),
                      newest = picture("cccccccccccccccc.webp", 12, 1), small = picture("dddddddddddddddd.png", 1, 25);
    const std::string deadTemp = dir.path + ".eeeeeeeeeeeeeeee.png.tmp-" + std::to_string(bwtest::deadPid()) + "-0";
    const std::string liveTemp = dir.path + ".ffffffffffffffff.png.tmp-" + std::to_string(getpid()) + "-0";
    bwtest::writeText(deadTemp, "half");
    bwtest::writeText(liveTemp, "half");

    // 37 MiB: the oldest goes, and nothing more once the rest fits.
    EXPECT_EQ(MoreManager::trimCache(dir.path, MoreManager::kCacheMaxBytes), uint64_t{25} << 20);
    EXPECT_FALSE(fs::exists(oldest));
    for (const auto& kept : {middle, newest, small, liveTemp}) EXPECT_TRUE(fs::exists(kept)) << kept;
    EXPECT_FALSE(fs::exists(deadTemp));

    // Files the cache did not name are not its to count or remove, however old or large.
    const std::string foreign = picture("holiday.png", 40, 100);
    const std::string foreignTemp = dir.path + ".notes.txt.tmp-" + std::to_string(bwtest::deadPid()) + "-0";
    bwtest::writeText(foreignTemp, "half");
    EXPECT_EQ(MoreManager::trimCache(dir.path, MoreManager::kCacheMaxBytes), uint64_t{25} << 20);
    EXPECT_TRUE(fs::exists(foreign));
    EXPECT_TRUE(fs::exists(foreignTemp));

    // A set under the cap is never touched.
    EXPECT_EQ(MoreManager::trimCache(dir.path, MoreManager::kCacheMaxBytes), uint64_t{25} << 20);
    for (const auto& kept : {middle, newest, small}) EXPECT_TRUE(fs::exists(kept)) << kept;
}

}  // namespace
