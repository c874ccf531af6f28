// Fuzz target: what the content server and the device hand the game as documents: the
// cross-promotion main and category documents (with every picture request answered by the same
// hostile body), the policy answer, and the settings store read at start.
#include <deque>
#include <filesystem>

#include "engine/Director.h"
#include "engine/PictureHeader.h"
#include "engine/UserDefault.h"
#include "fuzz/fuzz_env.h"
#include "game/agree/AgreeManager.h"
#include "game/board/MoreManager.h"
#include "game/platform/ContentServer.h"

namespace {

// Answers every request, whatever its address, with one status and body.
class AnswerAll : public eng::HttpClient {
public:
    void get(const eng::HttpRequest& request, eng::HttpCallback done) override {
        eng::HttpResponse r;
        r.tag = request.tag;
        r.status = status;
        r.succeeded = status == 200 && body.size() <= request.maxBytes;
        if (r.succeeded) r.body.assign(body.begin(), body.end());
        pending.emplace_back(std::move(r), std::move(done));
        ++requests;
    }
    void poll() override {
        for (size_t n = pending.size(); n > 0 && !pending.empty(); --n) {
            auto [r, done] = std::move(pending.front());
            pending.pop_front();
            done(r);
        }
    }
    int inFlight() const override { return static_cast<int>(pending.size()); }
    long status = 200;
    std::string body;
    int requests = 0;
    std::deque<std::pair<eng::HttpResponse, eng::HttpCallback>> pending;
};

std::shared_ptr<AnswerAll> client;

void settle() {
    for (int i = 0; i < 64 && client->inFlight() > 0; ++i) client->poll();
    if (client->inFlight() > 0) __builtin_trap();  // answers must not breed answers for ever
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzenv::init();
    if (!client) {
        client = std::make_shared<AnswerAll>();
        eng::setHttpClient(client);
        auto table = std::make_shared<eng::TablePlatformChannel>();
        table->registerMethod(AgreeManager::kPlatformClass, "agm_getLanguage", "()Ljava/lang/String;",
                              [](const eng::PlatformArgs&) { return eng::PlatformValue{std::string("ko")}; });
        eng::setPlatformChannel(table);
    }
    fuzzenv::freshWritable();
    fuzzenv::Bytes in(data, size);
    const uint8_t which = in.byte();
    const std::string doc = in.text();
    client->status = in.byte() < 240 ? 200 : 404;
    client->body = in.rest();
    client->pending.clear();

    MoreManager* more = MoreManager::getInstance();
    switch (which % 4) {
        case 0:
        case 1: {
            // No content server: the start resets the state and fetches nothing by itself.
            more->connect_cdn(which & 4 ? QUOV_OS_IOS : QUOV_OS_AOS, which & 8 ? QUOV_IMGTYPE_PNG : QUOV_IMGTYPE_WEBP,
                              which & 16 ? QUOV_SCREEN_COL : QUOV_SCREEN_ROW, "own.game", which & 32 ? "kr" : "", "",
                              false);
            if (which % 4 == 0) {
                more->setMoreJson_main(doc);
            } else {
                more->setMoreJson(doc);
            }
            settle();
            // The final check decodes in a job whose result a frame takes.
            for (int frame = 0; frame < 3; ++frame) eng::Director::getInstance().update(1.0f / 60.0f);
            if (more->iconList.size() > static_cast<size_t>(MoreManager::kMaxListedIcons)) __builtin_trap();
            // Stored pictures are pictures within the limits; the cache holds nothing else.
            std::error_code ec;
            for (std::filesystem::directory_iterator it(MoreManager::cacheDirectory(), ec), end; !ec && it != end;
                 it.increment(ec)) {
                std::string bytes;
                eng::FileUtils::getInstance().readFile(it->path().string(), bytes);
                if (!eng::pictureWithin(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) __builtin_trap();
            }
            if (more->ready && more->iconList.size() < static_cast<size_t>(MoreManager::kPageIcons)) __builtin_trap();
            more->isMoreViewOk();
            _IconInfo icons[MoreManager::kPageIcons];
            _MoreEtcImgInfo etc;
            more->getIconlist(icons, etc);
            MoreManager::trimCache(MoreManager::cacheDirectory(), MoreManager::kCacheMaxBytes);
            break;
        }
        case 2:
            AgreeManager::getInstance()->json_proc(doc);
            break;
        default: {
            // With a server the start fetches the policy answer, which gets the same hostile body.
            content::setContentServer("https://content.fuzz");
            eng::FileUtils::getInstance().writeStringToFile(
                doc, eng::FileUtils::getInstance().getWritablePath() + eng::UserDefault::kFileName);
            auto& store = eng::UserDefault::getInstance();
            store.reset();
            // The agreement's start reads the three keys and works out the days since the last check.
            AgreeManager::getInstance()->is_AgreeSceneView();
            settle();
            content::setContentServer("");
            store.reset();
            break;
        }
    }
    return 0;
}
