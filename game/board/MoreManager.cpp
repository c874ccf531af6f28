// Cross-promotion fetching: main and category documents, cached pictures, final check, offer decision.
#include "game/board/MoreManager.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/PictureHeader.h"
#include "engine/Scheduler.h"
#include "engine/Texture.h"
#include "game/platform/ContentServer.h"

namespace {

bool isWord(const std::string& s, const char* word) { return content::sameText(s, word); }

bool isEmptyText(const std::string& s) { return s.empty() || isWord(s, "empty"); }

// A country list matches when any part's first two letters equal the country's.
bool countryListed(const std::string& list, const std::string& country) {
    const std::string want = country.substr(0, 2);
    for (const auto& part : content::splitBars(list)) {
        if (content::sameText(part.substr(0, 2), want)) return true;
    }
    return false;
}

// A member of an object looked up by key, letter case ignored when there is no exact match.
const Json::Value* memberIgnoringCase(const Json::Value& obj, const std::string& key) {
    if (!obj.isObject()) return nullptr;
    if (const Json::Value* v = obj.find(key.data(), key.data() + key.size())) return v;
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        if (content::sameText(it.name(), key)) return &*it;
    }
    return nullptr;
}

std::string textOf(const Json::Value* v, const std::string& def) {
    if (!v) return def;
    Json::Value holder(Json::objectValue);
    holder["v"] = *v;
    return content::textMember(holder, "v", def);
}

// 64-bit FNV-1a: the cache name of a URL.
std::string urlHash(const std::string& url) {
    uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : url) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// A picture already in the cache; its time is touched, so trimming sees it as recently used.
bool reuseCached(const std::string& file) {
    if (!eng::FileUtils::getInstance().isFileExist(file)) return false;
    std::error_code ec;
    std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now(), ec);
    return true;
}

const char* const kCheckSchedule = "more-final-check";

const char* const kEtcKeys[MoreManager::ETC_COUNT] = {
    "", "GOTIT_IMG_URL", "ICONBACK_IMG_URL", "MORE_IMG_URL", "START_IMG_URL", "X_IMG_URL"};

}  // namespace

MoreManager* MoreManager::getInstance() {
    static MoreManager* instance = new MoreManager();
    return instance;
}

std::string MoreManager::cacheDirectory() { return eng::FileUtils::getInstance().getWritablePath() + kCacheFolder; }

std::string MoreManager::localFileFor(const std::string& url) const {
    // Never the server's own file name: it could name the save file or climb out of the folder.
    return cacheDirectory() + urlHash(url) + imgExt;
}

void MoreManager::fetch(const std::string& url, size_t maxBytes, long totalSeconds, eng::HttpCallback done) {
    eng::HttpRequest request;
    request.url = url;
    request.connectTimeoutSeconds = eng::kConnectTimeoutSeconds;
    request.totalTimeoutSeconds = totalSeconds;
    request.maxBytes = maxBytes;
    request.tag = "more";
    const uint32_t gen = generation;
    eng::getHttpClient().get(request, [this, gen, done = std::move(done)](const eng::HttpResponse& r) {
        if (gen != generation) return;
        done(r);
    });
}

void MoreManager::fetchPicture(const std::string& url, eng::HttpCallback done) {
    pictureQueue.emplace_back(url, std::move(done));
    startQueuedPictures();
}

void MoreManager::startQueuedPictures() {
    while (picturesInFlight < kMaxPictureFetches && !pictureQueue.empty()) {
        auto [url, done] = std::move(pictureQueue.front());
        pictureQueue.pop_front();
        ++picturesInFlight;
        const uint32_t gen = generation;
        fetch(url, eng::kPictureMaxBytes, eng::kPictureTimeoutSeconds,
              [this, gen, done = std::move(done)](const eng::HttpResponse& r) {
                  // fetch() drops answers of an earlier start, so this runs for the current one only.
                  if (gen == generation) --picturesInFlight;
                  done(r);
                  startQueuedPictures();
              });
    }
}

namespace {
// The cache's own names: the URL's hash and a picture extension (see localFileFor).
bool cacheName(const std::string& name) {
    const size_t dot = name.find('.');
    if (dot != 16 || name.find_first_not_of("0123456789abcdef") != 16) return false;
    const std::string ext = name.substr(dot);
    return ext == ".webp" || ext == ".png";
}
}  // namespace

uint64_t MoreManager::trimCache(const std::string& dir, uint64_t maxBytes) {
    namespace fs = std::filesystem;
    // Only a real folder of ours is trimmed: through a link (or in someone else's folder) the
    // trim would delete another folder's files.
    std::string folder = dir;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return 0;
    eng::FileUtils::getInstance().removeStaleTemps(dir, "", cacheName);
    struct Entry {
        fs::path path;
        fs::file_time_type used;
        uint64_t bytes;
    };
    std::vector<Entry> entries;
    uint64_t total = 0;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc) || fileEc) continue;
        // Temp files of a live writer, and anything not named by the cache, are not its to remove.
        if (!cacheName(it->path().filename().string())) continue;
        const uint64_t bytes = it->file_size(fileEc);
        const auto used = it->last_write_time(fileEc);
        if (fileEc) continue;
        entries.push_back({it->path(), used, bytes});
        total += bytes;
    }
    if (total <= maxBytes) return total;
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.used < b.used; });
    for (const auto& e : entries) {
        if (total <= maxBytes) break;
        std::error_code rmEc;
        if (fs::remove(e.path, rmEc)) total -= e.bytes;
    }
    return total;
}

void MoreManager::ownCacheFolder() {
    std::string folder = cacheDirectory();
    folder.pop_back();
    struct stat st {};
    // A link in the cache's place is replaced by a fresh folder: pictures are never written, read
    // or trimmed through it.
    if (::lstat(folder.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        eng::log("MoreManager: %s was a link; a folder of its own takes its place", folder.c_str());
        ::unlink(folder.c_str());
    }
    eng::FileUtils::getInstance().createDirectory(cacheDirectory());
}

void MoreManager::connect_cdn(QUOV_OS os, QUOV_IMGTYPE imgType, QUOV_SCREEN screen, const std::string& own,
                              const std::string& countryCode, const std::string&, bool noPage) {
    ++generation;
    // A check still running belongs to the earlier start.
    eng::Scheduler::getInstance().unscheduleGlobal(kCheckSchedule);
    checkJob.drop();
    noPageAfterLogo = noPage;
    rate = kDefaultRate;
    ready = false;
    firstAskPending = true;
    iconsDone = 0;
    etcDone = 0;
    iconList.clear();
    pictureQueue.clear();
    picturesInFlight = 0;
    for (auto& e : g_etcInfo) e = _EtcInfo{};
    imgExt = imgType == QUOV_IMGTYPE_PNG ? ".png" : ".webp";
    system = os;
    layout = screen;
    ownId = own;
    country = countryCode;

    const std::string& server = content::getContentServer();
    if (server.empty()) return;
    ownCacheFolder();
    trimCache(cacheDirectory(), kCacheMaxBytes);
    fetch(server + kMainPath, eng::kDocumentMaxBytes, eng::kDocumentTimeoutSeconds, [this](const eng::HttpResponse& r) {
        if (r.succeeded && r.status == 200) setMoreJson_main(std::string(r.body.begin(), r.body.end()));
    });
}

void MoreManager::setMoreJson_main(const std::string& text) {
    Json::Value doc;
    if (!content::parseDocument(text, doc) || !doc.isObject()) return;
    std::string category = textOf(memberIgnoringCase(doc["APPS"], ownId), "none");
    if (isWord(category, "none")) return;
    std::string url = textOf(memberIgnoringCase(doc["CATEGORYS"], category), "none");
    if (isWord(url, "none")) return;
    connect_cdn_new(url);
}

void MoreManager::connect_cdn_new(const std::string& url) {
    fetch(url, eng::kDocumentMaxBytes, eng::kDocumentTimeoutSeconds, [this](const eng::HttpResponse& r) {
        if (r.succeeded && r.status == 200) setMoreJson(std::string(r.body.begin(), r.body.end()));
    });
}

void MoreManager::setMoreJson(const std::string& text) {
    Json::Value doc;
    if (!content::parseDocument(text, doc)) return;

    std::string deny = content::textMember(doc, "DENY_APPID", "empty");
    if (!isEmptyText(deny)) {
        for (const auto& part : content::splitBars(deny)) {
            if (content::sameText(part, ownId)) return;
        }
    }
    rate = static_cast<int16_t>(std::clamp(content::intMember(doc, "RATE", kDefaultRate), -32768, 32767));

    for (int i = 0; i < ETC_COUNT; ++i) {
        const char* key = i == ETC_BG ? (layout == QUOV_SCREEN_COL ? "BG_IMG_URL_COL" : "BG_IMG_URL_ROW") : kEtcKeys[i];
        std::string url = content::textMember(doc, key, "empty");
        g_etcInfo[i].path = url;
        if (isWord(url, "empty")) return;
        setEtcProc(i);
    }

    const bool ios = system == QUOV_OS_IOS;
    const Json::Value empty(Json::arrayValue);
    const Json::Value& games = doc.isObject() && doc["PACKAGE"].isArray() ? doc["PACKAGE"] : empty;
    int skipped = 0;
    for (const auto& game : games) {
        std::string allow = content::textMember(game, ios ? "IOS_ALLOW_CONTRY_CODE" : "AOS_ALLOW_CONTRY_CODE", "empty");
        std::string denyList =
            content::textMember(game, ios ? "IOS_DENY_CONTRY_CODE" : "AOS_DENY_CONTRY_CODE", "empty");
        std::string id = content::textMember(game, ios ? "iOS_APPID" : "AOS_PACKAGE", "empty");
        std::string icon = content::textMember(game, "IMG_URL", "empty");
        if (isEmptyText(id) || isEmptyText(icon)) continue;
        const bool allowAll = isEmptyText(allow) || isWord(allow, "all");
        const bool denyNone = isEmptyText(denyList) || isWord(denyList, "all");
        const bool open = allowAll && denyNone;
        if (!open && country.empty()) continue;
        if (content::sameText(id, ownId)) continue;
        if (!open) {
            if (!allowAll) {
                if (!countryListed(allow, country)) continue;
            } else if (countryListed(denyList, country)) {
                continue;
            }
        }
        if (iconList.size() >= static_cast<size_t>(kMaxListedIcons)) {
            ++skipped;
            continue;
        }
        std::string url = icon + imgExt;
        std::string file = localFileFor(url);
        if (reuseCached(file)) {
            iconList.push_back({1, file, id});
        } else {
            iconList.push_back({0, url, id});
        }
    }

    if (skipped > 0) eng::log("MoreManager: %d games past the first %d left out", skipped, kMaxListedIcons);

    // Copied first: a download answer cannot arrive inside this loop, but the list must not move under it.
    std::vector<std::string> toFetch;
    for (const auto& e : iconList) {
        if (e.flag == 1)
            ++iconsDone;
        else
            toFetch.push_back(e.path);
    }
    for (const auto& url : toFetch) {
        fetchPicture(url, [this, url](const eng::HttpResponse& r) { iconDownloaded(url, r); });
    }
    checkIconsComplete();
}

void MoreManager::setEtcProc(int index) {
    if (index < 0 || index >= ETC_COUNT) return;
    _EtcInfo& e = g_etcInfo[index];
    e.path += imgExt;
    std::string file = localFileFor(e.path);
    if (reuseCached(file)) {
        ++etcDone;
        e.path = file;
        e.flag = 1;
        return;
    }
    std::string url = e.path;
    fetchPicture(url, [this, url](const eng::HttpResponse& r) { etcDownloaded(url, r); });
}

MoreManager::Stored MoreManager::storePicture(const std::string& url, const eng::HttpResponse& r, std::string& file) {
    if (!r.succeeded || r.status != 200) return Stored::Failed;
    // Only a picture of sane size is stored; anything else is left out of the page.
    if (r.body.size() > eng::kPictureMaxBytes || !eng::pictureWithin(r.body.data(), r.body.size())) {
        eng::log("MoreManager: refused the picture from %s", url.c_str());
        return Stored::Refused;
    }
    file = localFileFor(url);
    // Written whole to a temporary file and renamed into place.
    return eng::FileUtils::getInstance().writeDataToFile(r.body, file) ? Stored::Ok : Stored::Failed;
}

void MoreManager::iconDownloaded(const std::string& url, const eng::HttpResponse& r) {
    std::string file;
    const Stored stored = storePicture(url, r, file);
    if (stored == Stored::Failed) return;
    if (stored == Stored::Refused) {
        iconList.erase(std::remove_if(iconList.begin(), iconList.end(),
                                      [&](const _IconInfo& e) { return e.flag != 1 && e.path == url; }),
                       iconList.end());
    } else {
        for (auto& e : iconList) {
            if (e.path == url) {
                e.path = file;
                e.flag = 1;
                ++iconsDone;
            }
        }
    }
    checkIconsComplete();
}

void MoreManager::etcDownloaded(const std::string& url, const eng::HttpResponse& r) {
    std::string file;
    const Stored stored = storePicture(url, r, file);
    if (stored == Stored::Failed) return;
    for (auto& e : g_etcInfo) {
        if (e.path == url && e.flag != 1) {
            e.leftOut = stored == Stored::Refused;
            e.path = e.leftOut ? std::string() : file;
            e.flag = 1;
            ++etcDone;
        }
    }
    if (etcDone == ETC_COUNT) package_install_check();
}

void MoreManager::checkIconsComplete() {
    if (iconsDone >= kPageIcons && static_cast<size_t>(iconsDone) == iconList.size()) package_install_check();
}

void MoreManager::package_install_check() {
    // Ready is never taken back, and the installed marks must not be redone by a late answer.
    if (ready || checkJob.pending()) return;
    if (etcDone != ETC_COUNT || iconsDone < kPageIcons || static_cast<size_t>(iconsDone) != iconList.size()) return;
    // Pictures to check, decorations first; true marks the background.
    std::vector<std::pair<std::string, bool>> pictures;
    for (int i = 0; i < ETC_COUNT; ++i) {
        const _EtcInfo& e = g_etcInfo[static_cast<size_t>(i)];
        if (e.leftOut) continue;
        if (e.path.empty()) return;
        pictures.emplace_back(e.path, i == ETC_BG);
    }
    for (const auto& e : iconList) {
        if (e.path.empty()) return;
        pictures.emplace_back(e.path, false);
    }
    // Read, judged by its header and decoded on a thread of its own (on this one where there are
    // none); everything but the background shares one budget of decoded bytes.
    checkJob.start([pictures = std::move(pictures)] {
        std::vector<Checked> out(pictures.size());
        uint64_t spent = 0;
        auto& files = eng::FileUtils::getInstance();
        for (size_t i = 0; i < pictures.size(); ++i) {
            Checked& c = out[i];
            std::string bytes;
            // The header is checked before decoding: a cached file is trusted no more than a download.
            if (files.readRegularFile(pictures[i].first, bytes, eng::kPictureMaxBytes) !=
                eng::FileUtils::ReadResult::Ok)
                continue;
            const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
            if (!eng::pictureWithin(data, bytes.size())) {
                c.outcome = Checked::Outcome::Refused;
                continue;
            }
            const uint64_t need = eng::decodedBytes(eng::readPictureHeader(data, bytes.size()));
            if (!pictures[i].second && spent + need > kPagePictureBytes) {
                c.outcome = Checked::Outcome::OverBudget;
                continue;
            }
            if (!eng::decodePicture(data, bytes.size(), c.picture)) continue;
            if (!pictures[i].second) spent += need;
            c.outcome = Checked::Outcome::Decoded;
        }
        return out;
    });
    eng::Scheduler::getInstance().scheduleGlobal([this](float) { pollCheck(); }, kCheckSchedule);
}

void MoreManager::pollCheck() {
    std::optional<std::vector<Checked>> results = checkJob.poll();
    if (!results) return;
    eng::Scheduler::getInstance().unscheduleGlobal(kCheckSchedule);
    finishCheck(std::move(*results));
}

void MoreManager::finishCheck(std::vector<Checked> results) {
    auto& files = eng::FileUtils::getInstance();
    auto& textures = eng::TextureCache::getInstance();
    size_t k = 0;
    int overBudget = 0;
    // A picture that does not load is deleted (fetched again next launch) and left out; one past
    // the budget is a good picture and stays cached.
    auto take = [&](const std::string& path) {
        Checked& c = results[k++];
        if (c.outcome == Checked::Outcome::Decoded) {
            textures.adoptImage(path, std::move(c.picture));
            return true;
        }
        if (c.outcome == Checked::Outcome::OverBudget) {
            ++overBudget;
        } else {
            eng::log("MoreManager: left out %s, which does not load", path.c_str());
            files.removeFile(path);
        }
        return false;
    };
    for (auto& e : g_etcInfo) {
        if (e.leftOut) continue;
        if (!take(e.path)) {
            e.path.clear();
            e.leftOut = true;
        }
    }
    bool allInPlace = true;
    std::vector<_IconInfo> kept;
    for (auto& e : iconList) {
        if (e.flag != 1) allInPlace = false;
        e.flag = 0;
        if (take(e.path)) kept.push_back(e);
    }
    if (overBudget > 0)
        eng::log("MoreManager: %d pictures past the page's %llu MiB left out", overBudget,
                 static_cast<unsigned long long>(kPagePictureBytes >> 20));
    iconList = std::move(kept);
    iconsDone = static_cast<int16_t>(iconList.size());
    if (!allInPlace || iconList.size() < static_cast<size_t>(kPageIcons)) return;
    for (const auto& e : g_etcInfo) {
        if (e.flag != 1) return;
    }
    for (const auto& name : installed) {
        for (auto& e : iconList) {
            if (content::sameText(e.id, name)) e.flag = 1;
        }
    }
    ready = true;
}

bool MoreManager::isMoreViewOk() {
    if (!firstAskPending) return ready;
    firstAskPending = false;
    if (noPageAfterLogo) return false;
    if (!ready) return false;
    std::srand(static_cast<unsigned>(eng::Clock::nowSeconds()));
    return std::rand() % 100 < rate;
}

bool MoreManager::getIconlist(_IconInfo icons[kPageIcons], _MoreEtcImgInfo& etc) {
    if (!ready || iconList.size() < static_cast<size_t>(kPageIcons)) return false;
    for (int i = 0; i < ETC_COUNT; ++i) etc.path[i] = g_etcInfo[i].path;
    std::srand(static_cast<unsigned>(eng::Clock::nowSeconds()));
    std::vector<size_t> remaining(iconList.size());
    for (size_t i = 0; i < remaining.size(); ++i) remaining[i] = i;
    for (int k = 0; k < kPageIcons; ++k) {
        size_t pick = static_cast<size_t>(std::rand()) % remaining.size();
        icons[k] = iconList[remaining[pick]];
        remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    return true;
}

void MoreManager::addInstalledPackage(const std::string& packageName) { installed.push_back(packageName); }

void MoreManager::platformMoreSet(const char* idKey, const char* imgType, const char* countryCode, const char* own,
                                  const char* fifth, int screen, int noPage) {
    if (!idKey || !imgType || !own || !fifth) return;
    const std::string key = idKey, type = imgType;
    QUOV_OS os;
    if (key == "AOS_PACKAGE")
        os = QUOV_OS_AOS;
    else if (key == "iOS_APPID")
        os = QUOV_OS_IOS;
    else
        return;
    QUOV_IMGTYPE img;
    if (type == "webp")
        img = QUOV_IMGTYPE_WEBP;
    else if (type == "png")
        img = QUOV_IMGTYPE_PNG;
    else
        return;
    getInstance()->connect_cdn(os, img, screen != 0 ? QUOV_SCREEN_COL : QUOV_SCREEN_ROW, own,
                               countryCode ? countryCode : "", fifth, noPage == 1);
}

void MoreManager::platformInstallPackage(const char* packageName) {
    if (packageName) getInstance()->addInstalledPackage(packageName);
}
