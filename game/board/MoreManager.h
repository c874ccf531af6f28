// The cross-promotion list: fetched from the content server, pictures cached and checked, then offered.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "engine/Http.h"
#include "engine/Texture.h"
#include "engine/Worker.h"

enum QUOV_OS : uint8_t { QUOV_OS_AOS = 0, QUOV_OS_IOS = 1 };
enum QUOV_IMGTYPE : uint8_t { QUOV_IMGTYPE_WEBP = 0, QUOV_IMGTYPE_PNG = 1 };
enum QUOV_SCREEN : uint8_t { QUOV_SCREEN_ROW = 0, QUOV_SCREEN_COL = 1 };

// One advertised game: flag (1 = picture in place; after the final check 1 = installed), the
// picture's URL or local file, and the game's id.
struct _IconInfo {
    int flag = 0;
    std::string path;
    std::string id;
};

// A decoration picture: flag 1 when in place; URL, then local file. A picture refused for its
// size or found broken is left out: the page shows without it.
struct _EtcInfo {
    int flag = 0;
    std::string path;
    bool leftOut = false;
};

// The six decoration paths handed to the page: background, installed badge, icon backdrop,
// more-games button, start button, close button.
struct _MoreEtcImgInfo {
    std::array<std::string, 6> path;
};

class MoreManager {
public:
    // The single manager, made on first use and never destroyed.
    static MoreManager* getInstance();
    virtual ~MoreManager() = default;

    enum Etc { ETC_BG = 0, ETC_GOTIT = 1, ETC_ICONBACK = 2, ETC_MORE = 3, ETC_START = 4, ETC_CLOSE = 5, ETC_COUNT = 6 };
    static constexpr int kPageIcons = 12;
    static constexpr int kDefaultRate = 10;
    static constexpr const char* kMainPath = "/moregame/main.json";
    // Pictures live in their own folder of the writable directory, under names made from their URL.
    static constexpr const char* kCacheFolder = "more_cache/";
    // At most this many pictures are fetched at a time; the rest wait their turn.
    static constexpr int kMaxPictureFetches = 4;
    // The cache is trimmed to this size at each start, least recently used pictures first.
    static constexpr uint64_t kCacheMaxBytes = uint64_t{32} << 20;
    // At most this many games are taken from a category document; the rest are skipped.
    static constexpr int kMaxListedIcons = 64;
    // Decoded pictures kept for the page, but the background, take at most this many bytes; an
    // icon past it is left out. The background is held to the single-picture limit on its own.
    static constexpr uint64_t kPagePictureBytes = uint64_t{64} << 20;

    // Removes the temp files of writes that died and, while the pictures in dir take more than
    // maxBytes, the least recently used one (reuse touches a picture's time). Touches only the
    // cache's own names, and only in a real folder of this user (never through a link). Returns
    // the bytes kept.
    static uint64_t trimCache(const std::string& dir, uint64_t maxBytes);

    // Resets the state and starts the fetch of the main document (nothing without a content server).
    void connect_cdn(QUOV_OS os, QUOV_IMGTYPE imgType, QUOV_SCREEN screen, const std::string& ownId,
                     const std::string& countryCode, const std::string& ignored, bool noPageAfterLogo);
    // Handles the main document: finds this game's category document and fetches it.
    void setMoreJson_main(const std::string& text);
    // Fetches a category document.
    void connect_cdn_new(const std::string& url);
    // Handles the category document: decorations, the filtered list, the icon downloads.
    void setMoreJson(const std::string& text);
    // Starts decoration i: from the cache, or downloaded.
    void setEtcProc(int index);
    // The final check of every picture, then the installed marks; sets ready. The pictures are
    // read and decoded by a background job; its result is taken on the game thread in a later frame.
    void package_install_check();
    // The final check's job has been started and its result not taken yet.
    bool checking() const { return checkJob.pending(); }
    // Whether the page is to be shown now (first ask: by the show chance).
    bool isMoreViewOk();
    // Twelve entries in random order and the decoration paths; false (nothing filled) when not ready.
    bool getIconlist(_IconInfo icons[kPageIcons], _MoreEtcImgInfo& etc);
    // The platform reports a package installed on the device.
    void addInstalledPackage(const std::string& packageName);

    // The platform's start call with its raw arguments (nullptr = a text not given): checks them and
    // starts the fetch, or does nothing. Behind the exported entry point, the script and the desktop.
    static void platformMoreSet(const char* idKey, const char* imgType, const char* countryCode, const char* own,
                                const char* fifth, int screen, int noPage);
    // The platform's installed-package call (nullptr is ignored).
    static void platformInstallPackage(const char* packageName);

    // The local file for a picture URL: the cache folder and a name derived from the URL.
    std::string localFileFor(const std::string& url) const;
    static std::string cacheDirectory();

    QUOV_OS system = QUOV_OS_AOS;
    QUOV_SCREEN layout = QUOV_SCREEN_ROW;
    int16_t rate = kDefaultRate;
    bool ready = false;
    bool firstAskPending = true;
    bool noPageAfterLogo = false;
    int16_t iconsDone = 0;
    int16_t etcDone = 0;
    std::string imgExt = ".webp";
    std::string ownId;
    std::string country;
    std::vector<_IconInfo> iconList;
    std::vector<std::string> installed;
    std::array<_EtcInfo, ETC_COUNT> g_etcInfo;

private:
    MoreManager() = default;
    void fetch(const std::string& url, size_t maxBytes, long totalSeconds, eng::HttpCallback done);
    // Makes the cache folder, replacing a link that stands in its place.
    void ownCacheFolder();
    // Queues a picture download; at most kMaxPictureFetches run at once.
    void fetchPicture(const std::string& url, eng::HttpCallback done);
    void startQueuedPictures();
    void iconDownloaded(const std::string& url, const eng::HttpResponse& r);
    void etcDownloaded(const std::string& url, const eng::HttpResponse& r);
    enum class Stored { Ok, Failed, Refused };
    Stored storePicture(const std::string& url, const eng::HttpResponse& r, std::string& file);
    void checkIconsComplete();
    // What the final check's job found for each picture, decorations first, then the icons.
    struct Checked {
        enum class Outcome { Decoded, Broken, Refused, OverBudget } outcome = Outcome::Broken;
        eng::DecodedPicture picture;
    };
    void pollCheck();
    void finishCheck(std::vector<Checked> results);
    eng::Job<std::vector<Checked>> checkJob;
    // Bumped by every start, so answers to an earlier start are dropped.
    uint32_t generation = 0;
    std::deque<std::pair<std::string, eng::HttpCallback>> pictureQueue;
    int picturesInFlight = 0;
};
