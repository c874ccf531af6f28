// Picture decoding and the texture cache: the WebP decoder against SDL_image, the cache's preload on
// a worker thread against lookups on this one, and the record of the names asked for.
#include "engine/Texture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <webp/encode.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/PictureHeader.h"
#include "engine/PictureList.h"
#include "engine/Worker.h"
#include "support/test_env.h"

namespace {

std::string bytesOf(const std::string& name) {
    std::string bytes;
    eng::FileUtils::getInstance().readFile(name, bytes);
    return bytes;
}

const uint8_t* dataOf(const std::string& bytes) { return reinterpret_cast<const uint8_t*>(bytes.data()); }

eng::DecodedPicture throughSdlImage(const std::string& name) {
    const std::string bytes = bytesOf(name);
    eng::DecodedPicture p;
    EXPECT_TRUE(eng::decodeWithSdlImage(dataOf(bytes), bytes.size(), p)) << name;
    return p;
}

// Menu pictures of every WebP kind the resources hold: lossy without alpha (VP8), lossless (VP8L),
// extended with alpha (VP8X), small and full-screen.
const std::vector<std::string> kWebPs = {"main/main_bg1.webp",    "main/shop/shop_board.webp",   "main/main_top.webp",
                                         "inGame/ingame_bg.webp", "number/main_stage_num3.webp", "popup/bg_back.webp",
                                         "main/everyday.webp",    "main/main_stage_bt_lock.webp"};

class TextureTest : public bwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        cache().removeAll();
    }
    void TearDown() override {
        cache().removeAll();
        eng::setThreadsAvailable(true);
        EngineTest::TearDown();
    }
    static eng::TextureCache& cache() { return eng::TextureCache::getInstance(); }
};

TEST_F(TextureTest, WebPDecodesToTheSamePixelsAsSdlImage) {
    for (const std::string& name : kWebPs) {
        const std::string bytes = bytesOf(name);
        ASSERT_FALSE(bytes.empty()) << name << " missing from the resource tree";
        eng::DecodedPicture direct;
        ASSERT_TRUE(eng::decodeWebP(dataOf(bytes), bytes.size(), direct)) << name;
        const eng::DecodedPicture old = throughSdlImage(name);
        EXPECT_EQ(direct.width, old.width) << name;
        EXPECT_EQ(direct.height, old.height) << name;
        EXPECT_EQ(direct.rgba.size(), static_cast<size_t>(direct.width) * direct.height * 4) << name;
        EXPECT_TRUE(direct.rgba == old.rgba) << name << ": pixels differ";

        auto tex = cache().addImage(name);
        ASSERT_NE(tex, nullptr) << name;
        EXPECT_EQ(tex->getPixelsWide(), old.width) << name;
        EXPECT_TRUE(tex->getPixels() == old.rgba) << name << ": the cache's pixels differ";
    }
}

TEST_F(TextureTest, OtherBytesAreNotTakenForWebPAndPngStillDecodes) {
    const std::string png = bytesOf("CI_quovana.png");
    ASSERT_FALSE(png.empty());
    const std::string webp = bytesOf("main/main_top.webp");
    const std::string cut = webp.substr(0, webp.size() / 2);
    struct Case {
        const char* what;
        std::string bytes;
    };
    for (const Case& c : {Case{"png", png}, Case{"text", "not a picture at all, just words"}, Case{"half a webp", cut},
                          Case{"empty", ""}}) {
        eng::DecodedPicture p;
        EXPECT_FALSE(eng::decodeWebP(dataOf(c.bytes), c.bytes.size(), p)) << c.what;
        EXPECT_TRUE(p.rgba.empty()) << c.what;
    }
    auto tex = cache().addImage("CI_quovana.png");
    ASSERT_NE(tex, nullptr);
    EXPECT_TRUE(tex->getPixels() == throughSdlImage("CI_quovana.png").rgba);
}

// Lookups on this thread race the worker in several orders; whatever it had reached, every picture
// comes back with the same pixels and was decoded exactly once.
TEST_F(TextureTest, PreloadAndLookupsRacingDecodeEachPictureOnce) {
    std::vector<eng::DecodedPicture> expected;
    for (const std::string& name : kWebPs) expected.push_back(throughSdlImage(name));
    std::vector<std::vector<size_t>> orders;
    std::vector<size_t> forward, backward, evenFirst;
    for (size_t i = 0; i < kWebPs.size(); ++i) forward.push_back(i);
    for (size_t i = kWebPs.size(); i-- > 0;) backward.push_back(i);
    for (size_t i = 0; i < kWebPs.size(); i += 2) evenFirst.push_back(i);
    for (size_t i = 1; i < kWebPs.size(); i += 2) evenFirst.push_back(i);
    for (int round = 0; round < 20; ++round)
        orders.push_back(round % 3 == 0 ? forward : round % 3 == 1 ? backward : evenFirst);

    for (size_t r = 0; r < orders.size(); ++r) {
        cache().removeAll();
        const int before = cache().decodeCount();
        cache().preload(kWebPs);
        // A little head start for the worker in some rounds, none in others.
        if (r % 4 == 1) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        for (size_t i : orders[r]) {
            auto tex = cache().addImage(kWebPs[i]);
            ASSERT_NE(tex, nullptr) << kWebPs[i];
            EXPECT_TRUE(tex->getPixels() == expected[i].rgba) << "round " << r << ": " << kWebPs[i];
            EXPECT_EQ(cache().addImage(kWebPs[i]), tex) << "cached once";
        }
        cache().endPreload();
        EXPECT_EQ(cache().decodeCount() - before, static_cast<int>(kWebPs.size())) << "round " << r;
        EXPECT_EQ(cache().preloadedWaiting(), 0);
    }
}

TEST_F(TextureTest, APreloadLeftToFinishLeavesNothingForTheGameThreadToDecode) {
    cache().preload(kWebPs);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (cache().preloadedWaiting() < static_cast<int>(kWebPs.size()) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(cache().preloadedWaiting(), static_cast<int>(kWebPs.size()));
    const int decoded = cache().decodeCount();
    for (const std::string& name : kWebPs) ASSERT_NE(cache().addImage(name), nullptr) << name;
    EXPECT_EQ(cache().decodeCount(), decoded) << "every picture came from the preload";
    EXPECT_EQ(cache().preloadedWaiting(), 0);
}

// Without threads the preload decodes in slices the frame loop hands it, last name first; a lookup of a
// name not reached yet decodes it at once, and nothing is decoded twice.
TEST_F(TextureTest, WithoutThreadsThePreloadDecodesInFrameSlicesLastNameFirst) {
    eng::setThreadsAvailable(false);
    std::vector<eng::DecodedPicture> expected;
    for (const std::string& name : kWebPs) expected.push_back(throughSdlImage(name));
    const int before = cache().decodeCount();
    cache().preload(kWebPs);
    EXPECT_EQ(cache().preloadedWaiting(), 0) << "nothing decodes before the first slice";
    // A slice of no time still decodes one picture: the last name.
    cache().stepPreload(0.0);
    EXPECT_EQ(cache().preloadedWaiting(), 1);
    EXPECT_EQ(cache().decodeCount() - before, 1);
    auto first = cache().addImage(kWebPs.front());
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->getPixels() == expected.front().rgba);
    EXPECT_EQ(cache().decodeCount() - before, 2) << "the lookup decoded a name the slices had not reached";
    EXPECT_EQ(cache().preloadedWaiting(), 1) << "the last name's buffer still waits";
    // Ample slices finish the rest; the first name is not decoded again.
    for (int frame = 0; frame < 20; ++frame) cache().stepPreload(1.0);
    EXPECT_EQ(cache().decodeCount() - before, static_cast<int>(kWebPs.size()));
    EXPECT_EQ(cache().preloadedWaiting(), static_cast<int>(kWebPs.size()) - 1);
    for (size_t i = 0; i < kWebPs.size(); ++i) {
        auto tex = cache().addImage(kWebPs[i]);
        ASSERT_NE(tex, nullptr) << kWebPs[i];
        EXPECT_TRUE(tex->getPixels() == expected[i].rgba) << kWebPs[i];
    }
    EXPECT_EQ(cache().decodeCount() - before, static_cast<int>(kWebPs.size()));
    EXPECT_EQ(cache().preloadedWaiting(), 0);
    // An ended preload leaves no slices behind.
    cache().removeAll();
    cache().preload(kWebPs);
    cache().endPreload();
    const int afterEnd = cache().decodeCount();
    cache().stepPreload(1.0);
    EXPECT_EQ(cache().decodeCount(), afterEnd);
}

// The preload decodes only WebP pictures it can find; anything else, and whatever it could not
// decode, is decoded by the lookup as without a preload, errors logged there once.
TEST_F(TextureTest, PreloadLeavesOtherPicturesAndBrokenFilesToTheLookup) {
    bwtest::writeText(writable.path + "res/broken.webp", "RIFF....WEBPVP8L not really");
    eng::FileUtils::getInstance().setSearchRoots({BW_TEST_RESOURCE_DIR, writable.path + "res/"});
    const std::vector<std::string> names = {"CI_quovana.png", "broken.webp", "no/such/picture.webp",
                                            "main/main_top.webp"};
    cache().preload(names);
    cache().endPreload();  // what it decoded is dropped: the lookups below decode on their own
    EXPECT_EQ(cache().preloadedWaiting(), 0);
    cache().preload(names);
    bwtest::LogCapture logs;
    EXPECT_NE(cache().addImage("CI_quovana.png"), nullptr);
    EXPECT_EQ(cache().addImage("broken.webp"), nullptr);
    EXPECT_EQ(cache().addImage("no/such/picture.webp"), nullptr);
    auto top = cache().addImage("main/main_top.webp");
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->getPixels() == throughSdlImage("main/main_top.webp").rgba);
    // Outside the built-in tree a file is judged by its header first: this one has none.
    EXPECT_EQ(logs.lines,
              std::vector<std::string>{"<ERROR > TextureCache: refused broken.webp: no PNG or WebP header"});
    cache().endPreload();
}

// A picture placed over a built-in one in the writable folder is outside input like a download: a
// real picture one pixel past the side limit is refused by its header, never decoded. The built-in
// tree is trusted as it is.
TEST_F(TextureTest, LocalOverridesPassTheHeaderCheckAndOnlyTheBuiltInTreeIsTrusted) {
    auto& files = eng::FileUtils::getInstance();
    files.useStandardRoots({}, BW_TEST_RESOURCE_DIR);
    std::vector<uint8_t> rgb(static_cast<size_t>(eng::kMaxPictureSide + 1) * 3, 0x80);
    uint8_t* out = nullptr;
    const size_t size =
        WebPEncodeLosslessRGB(rgb.data(), eng::kMaxPictureSide + 1, 1, (eng::kMaxPictureSide + 1) * 3, &out);
    const std::string wide(reinterpret_cast<const char*>(out), size);
    WebPFree(out);
    ASSERT_GT(size, 0u);
    bwtest::writeText(writable.path + "maps/main/main_stage_bt_clear.webp", wide);
    bwtest::LogCapture logs;
    EXPECT_EQ(cache().addImage("main/main_stage_bt_clear.webp"), nullptr);
    EXPECT_EQ(logs.lines,
              std::vector<std::string>{"<ERROR > TextureCache: refused main/main_stage_bt_clear.webp (4097 x 1)"});
    ASSERT_NE(cache().addImage("main/main_top.webp"), nullptr);
    // The same picture in the built-in tree's own place is decoded.
    bwtest::TempDir builtin;
    bwtest::writeText(builtin.path + "wide.webp", wide);
    files.useStandardRoots({}, builtin.path);
    auto trusted = cache().addImage("wide.webp");
    ASSERT_NE(trusted, nullptr);
    EXPECT_EQ(trusted->getPixelsWide(), eng::kMaxPictureSide + 1);
    files.setSearchRoots({BW_TEST_RESOURCE_DIR});
}

TEST_F(TextureTest, RecordingKeepsEachNameAskedForOnceInFirstAskedOrder) {
    cache().addImage("main/main_bg1.webp");  // before the recording: not in it
    cache().startRecording();
    for (const char* name :
         {"main/main_top.webp", "main/main_bg1.webp", "main/main_top.webp", "missing.webp", "CI_quovana.png"})
        cache().addImage(name);
    EXPECT_EQ(cache().takeRecording(),
              (std::vector<std::string>{"main/main_top.webp", "main/main_bg1.webp", "missing.webp", "CI_quovana.png"}));
    cache().addImage("popup/bg_back.webp");
    EXPECT_TRUE(cache().takeRecording().empty()) << "recording stopped";
}

// The list lives in the writable directory: whatever else is found there is not preloaded.
TEST(PictureListTest, RoundTripsPlainNamesAndDropsAnyOtherFileWhole) {
    bwtest::TempDir dir;
    const std::string path = dir.path + "list.txt";
    const std::vector<std::string> names = {"main/main_bg1.webp", "number/main_stage_num0.webp", "CI_quovana.png"};
    ASSERT_TRUE(eng::writePictureList(path, names));
    EXPECT_EQ(eng::readPictureList(path), names);

    std::string many;
    for (size_t i = 0; i <= eng::kMaxPictureListNames; ++i) many += "p" + std::to_string(i) + ".webp\n";
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"absolute", "main/a.webp\n/etc/passwd\n"},
        {"climbing", "main/../../secret.webp\n"},
        {"dot part", "main/./a.webp\n"},
        {"empty part", "main//a.webp\n"},
        {"empty line", "main/a.webp\n\nmain/b.webp\n"},
        {"control character", std::string("main/a\x01.webp\n")},
        {"carriage return", "main/a.webp\r\n"},
        {"backslash", "main\\a.webp\n"},
        {"too long a name", std::string(eng::kMaxPictureNameLength + 1, 'a') + "\n"},
        {"too many names", many},
    };
    for (const Case& c : cases) {
        bwtest::writeText(path, c.text);
        EXPECT_TRUE(eng::readPictureList(path).empty()) << c.what;
    }
    EXPECT_TRUE(eng::readPictureList(dir.path + "missing.txt").empty());
    ASSERT_EQ(::mkfifo((dir.path + "fifo").c_str(), 0600), 0);
    EXPECT_TRUE(eng::readPictureList(dir.path + "fifo").empty()) << "a FIFO is refused without waiting";

    // Writing keeps only what reading would take.
    ASSERT_TRUE(eng::writePictureList(path, {"main/a.webp", "/abs.webp", "../up.webp", "main/b.webp"}));
    EXPECT_EQ(eng::readPictureList(path), (std::vector<std::string>{"main/a.webp", "main/b.webp"}));
}

}  // namespace
