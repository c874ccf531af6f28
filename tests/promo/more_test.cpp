// The cross-promotion list against a real HTTPS server: filtering, caching, the final check, the offer
// decision, installed games, hostile servers, and the page built from it.
#include <gtest/gtest.h>
#include <json/json.h>

#include <regex>

#include "engine/Event.h"
#include "engine/FileUtils.h"
#include "game/app/Floors.h"
#include "game/board/GameManager.h"
#include "game/board/MoreManager.h"
#include "game/platform/ContentServer.h"
#include "game/promo/MoreScene.h"
#include "promo/https_fixture.h"

namespace {

// Drives the cross-promotion list and its page through real HTTPS downloads. SetUpTestSuite writes
// one tree of documents and pictures and starts one server for the whole suite; the own id a test
// passes, such as test.deny, selects the category document deny through the main document. A test
// calls start(), which makes MoreManager begin its downloads, then settle(), which runs frames
// until no request is in flight, and then checks the manager, the request log and the written
// files. MoreManager is a singleton that outlives each test, so SetUp resets the state the tests
// depend on.
std::string json(const Json::Value& v) {
    Json::StreamWriterBuilder b;
    b["indentation"] = "";
    return Json::writeString(b, v);
}

// The defaults describe a game open to everyone: "all" allows each country and "empty" denies
// none. Tests pass other values to make an entry depend on the country.
Json::Value game(const std::string& id, const std::string& icon, const std::string& allow = "all",
                 const std::string& deny = "empty") {
    Json::Value g;
    g["AOS_PACKAGE"] = id;
    g["AOS_ALLOW_CONTRY_CODE"] = allow;
    g["AOS_DENY_CONTRY_CODE"] = deny;
    g["IMG_URL"] = icon;
    return g;
}

// Builds a category with openGames entries, com.test.game00 upwards, that pass the country rules
// everywhere. The picture URLs carry no extension although the files in the tree end in .png,
// because the manager adds the one for its picture type. There are seven picture keys here, but a
// run counts six decorations, as a layout uses one of the two backgrounds.
Json::Value category(int openGames, int rate = 100) {
    Json::Value c;
    c["DENY_APPID"] = "empty";
    c["RATE"] = rate;
    c["BG_IMG_URL_ROW"] = "{BASE}/pics/bg";
    c["BG_IMG_URL_COL"] = "{BASE}/pics/bg";
    c["GOTIT_IMG_URL"] = "{BASE}/pics/gotit";
    c["ICONBACK_IMG_URL"] = "{BASE}/pics/back";
    c["MORE_IMG_URL"] = "{BASE}/pics/more";
    c["START_IMG_URL"] = "{BASE}/pics/start";
    c["X_IMG_URL"] = "{BASE}/pics/close";
    // Set to an array explicitly, so that a category with no games holds an empty list and not
    // null.
    c["PACKAGE"] = Json::Value(Json::arrayValue);
    for (int i = 0; i < openGames; ++i) {
        char id[32];
        std::snprintf(id, sizeof id, "com.test.game%02d", i);
        char icon[64];
        std::snprintf(icon, sizeof icon, "{BASE}/pics/icon%02d", i);
        c["PACKAGE"].append(game(id, icon));
    }
    return c;
}

class MoreTest : public bwtest::EngineTest {
protected:
    static void SetUpTestSuite() {
        app::connectFloors();
        tree = new bwtest::TempDir();
        const std::string t = tree->path;
        std::string png = t + "one.png";
        std::string cmd = "python3 " + std::string(BW_SOURCE_DIR) + "tools/content/make_sample.py x --picture " + png;
        if (std::system(cmd.c_str()) != 0) return;
        const std::string pic = bwtest::readText(png);
        std::filesystem::create_directories(t + "pics");
        // A background of half the screen: the page draws everything at twice its size.
        cmd = "python3 " + std::string(BW_SOURCE_DIR) + "tools/content/make_sample.py x --size 360x640 --picture " + t +
              "pics/bg.png";
        if (std::system(cmd.c_str()) != 0) return;
        for (const char* name : {"gotit", "back", "more", "start", "close"})
            bwtest::writeText(t + "pics/" + name + ".png", pic);
        // Twenty icons cover the open games and the higher numbers that single entries below use,
        // such as icon19.
        for (int i = 0; i < 20; ++i) {
            char n[32];
            std::snprintf(n, sizeof n, "pics/icon%02d.png", i);
            bwtest::writeText(t + n, pic);
        }
        // Downloads with status 200 but cannot be decoded, so it fails only when the picture is
        // loaded.
        bwtest::writeText(t + "pics/bad.png", "this is not a picture");

        Json::Value main;
        // Maps a category name to its document. The loop further down writes each one to a file
        // and enters its URL in the main document.
        std::map<std::string, Json::Value> cats;
        cats["base"] = category(14);
        // The id is in capitals while the test starts as test.base, so dropping it needs a
        // comparison that ignores case. Fifteen entries then give a list of 14.
        cats["base"]["PACKAGE"].append(game("TEST.BASE", "{BASE}/pics/icon19"));  // this game itself
        cats["twelve"] = category(12);
        cats["rate0"] = category(12, 0);
        cats["badpic"] = category(12);
        // One icon out of twelve is bad, which is enough to keep the list from becoming ready.
        cats["badpic"]["PACKAGE"][5]["IMG_URL"] = "{BASE}/pics/bad";
        cats["deny"] = category(12);
        // The ids are separated by a bar, and this game is second and in capitals, so both the
        // splitting and the case rule are exercised.
        cats["deny"]["DENY_APPID"] = "com.other|TEST.DENY";
        cats["nodeco"] = category(12);
        cats["nodeco"].removeMember("MORE_IMG_URL");

        // Twelve open games plus six entries that each test one rule: an allow list, a deny list,
        // the own id, a longer code that contains JP, an empty id and an icon marked "empty".
        Json::Value filter = category(12);
        filter["PACKAGE"].append(game("kr.jp", "{BASE}/pics/icon12", "KR|JP"));
        filter["PACKAGE"].append(game("not.us", "{BASE}/pics/icon13", "all", "US"));
        filter["PACKAGE"].append(game("test.filter", "{BASE}/pics/icon14", "KR"));
        filter["PACKAGE"].append(game("jp.only", "{BASE}/pics/icon15", "JPN"));
        filter["PACKAGE"].append(game("", "{BASE}/pics/icon16"));
        filter["PACKAGE"].append(game("no.icon", "empty"));
        cats["filter"] = filter;

        // Hostile category documents and pictures.
        const std::map<std::string, std::string> hostileDocs = {
            {"h500", "{BASE}/hostile/status500"},         {"hendless", "{BASE}/hostile/endless"},
            {"htrickle", "{BASE}/hostile/trickle"},       {"hloop", "{BASE}/hostile/loop"},
            {"hhttp", "{BASE}/hostile/to-http"},          {"hfile", "{BASE}/hostile/to-file"},
            {"hnotjson", "{BASE}/moregame/notjson.json"}, {"hdeep", "{BASE}/moregame/deep.json"},
        };
        // These names go straight into the main document with their own URLs, as no category file
        // is written for them under their name.
        for (const auto& [name, url] : hostileDocs) main["CATEGORYS"][name] = url;
        bwtest::writeText(t + "moregame/notjson.json", "<html>{\"RATE\": 100</html>");
        // The brackets balance, so the only thing wrong with this document is its depth of 200000
        // arrays.
        bwtest::writeText(t + "moregame/deep.json", std::string(200000, '[') + std::string(200000, ']'));
        // Each decoration fails in its own way. Only the tall background is replaced, so the case
        // relies on start() choosing QUOV_SCREEN_COL by default.
        Json::Value hpics = category(12);
        hpics["BG_IMG_URL_COL"] = "{BASE}/hostile/endless/bg";
        hpics["GOTIT_IMG_URL"] = "{BASE}/hostile/trickle/gotit";
        hpics["ICONBACK_IMG_URL"] = "{BASE}/hostile/status500/back";
        hpics["MORE_IMG_URL"] = "{BASE}/hostile/loop";
        hpics["START_IMG_URL"] = "{BASE}/hostile/to-file";
        hpics["X_IMG_URL"] = "{BASE}/hostile/big-length/x";
        cats["hpics"] = hpics;
        // Eight open games, five odd names and one of 300 letters make the 14 entries the test
        // expects. The odd icons lie under /anypic/, so the server can answer any name with a real
        // picture.
        Json::Value hnames = category(8);
        for (const char* name : {"..", "%2F..%2F..%2Fescape", "..%2FplayerInfomation.json%00",
                                 "x/playerInfomation.json?", "UserDefault.json#"})
            hnames["PACKAGE"].append(game(std::string("evil.") + name, std::string("{BASE}/anypic/") + name));
        hnames["PACKAGE"].append(game("evil.long", "{BASE}/anypic/" + std::string(300, 'a')));
        cats["hnames"] = hnames;

        for (auto& [name, doc] : cats) {
            bwtest::writeText(t + "moregame/" + name + ".json", json(doc));
            main["CATEGORYS"][name] = "{BASE}/moregame/" + name + ".json";
        }
        // Must follow both loops that fill CATEGORYS, since it gives each category an app id: deny
        // becomes test.deny and h500 becomes test.h500.
        for (const auto& name : main["CATEGORYS"].getMemberNames()) main["APPS"]["test." + name] = name;
        // Points at a category that CATEGORYS does not contain.
        main["APPS"]["test.nocat"] = "missing";
        bwtest::writeText(t + "moregame/main.json", json(main));

        server = new bwtest::HttpsServer();
        // Started once the tree is complete. The last argument is the picture file handed to the
        // server for the /anypic/ names.
        started = server->start(t, true, png);
    }
    static void TearDownTestSuite() {
        eng::setHttpClient(nullptr);
        delete server;
        delete tree;
    }
    void SetUp() override {
        bwtest::EngineTest::SetUp();
        ASSERT_TRUE(started) << server->error;
        // A new client for each test, so no transfer or completion of an earlier test can reach
        // this one.
        eng::setHttpClient(eng::makeCurlHttpClient(bwtest::fastTestOptions(server->caFile())));
        content::setContentServer(server->base());
        // Installed ids survive start(), so without this a game marked by one test would show up
        // as installed in the next.
        more()->installed.clear();
        // A save file as a game run leaves it, to show nothing from the server touches it.
        bwtest::writeText(writable.path + "playerInfomation.json", kSave);
    }
    void TearDown() override {
        // The client goes first: dropping it ends its transfers without calling them back, so no
        // completion arrives while the rest is taken down.
        eng::setHttpClient(nullptr);
        content::setContentServer("");
        bwtest::EngineTest::TearDown();
    }
    static MoreManager* more() { return MoreManager::getInstance(); }
    // Only begins the downloads. Results such as ready and iconList are to be checked after
    // settle().
    void start(const std::string& own, const std::string& country = "kr", QUOV_SCREEN screen = QUOV_SCREEN_COL,
               bool noPage = false) {
        more()->connect_cdn(QUOV_OS_AOS, QUOV_IMGTYPE_PNG, screen, own, country, "", noPage);
    }
    void settle() {
        // A failed ASSERT leaves only this helper. The calling test goes on and reports its own
        // checks as well.
        ASSERT_TRUE(bwtest::settleFrames([this] { step(1); }));
    }
    // Takes the log size noted earlier as its start index and counts the paths under /pics/.
    // Requests for documents and for /anypic/ names are left out.
    int pictureRequestsSince(size_t from) const {
        auto r = server->requests();
        int n = 0;
        for (size_t i = from; i < r.size(); ++i) n += r[i].find("/pics/") != std::string::npos;
        return n;
    }
    std::vector<std::string> listedIds() const {
        std::vector<std::string> ids;
        for (auto& e : more()->iconList) ids.push_back(e.id);
        return ids;
    }
    // Everything written lies in the cache folder under a derived name, and the save file is as it was.
    void expectConfined() const {
        // A cached name is exactly 16 lower-case hex digits and .png, so no part of a server's
        // file name can show in it.
        const std::regex cacheName("[0-9a-f]{16}\\.png");
        for (auto& entry : std::filesystem::recursive_directory_iterator(writable.path)) {
            if (!entry.is_regular_file()) continue;
            std::string rel = std::filesystem::relative(entry.path(), writable.path).string();
            // The save file is the one file allowed outside the cache folder; its content is
            // compared after the loop.
            if (rel == "playerInfomation.json") continue;
            // rfind with position 0 looks only at the start of the text, so this is a prefix test.
            EXPECT_EQ(rel.rfind(MoreManager::kCacheFolder, 0), 0u) << rel;
            EXPECT_TRUE(std::regex_match(entry.path().filename().string(), cacheName)) << rel;
        }
        EXPECT_EQ(bwtest::readText(writable.path + "playerInfomation.json"), kSave);
    }

    static constexpr const char* kSave = R"({"gold":123,"stageClearNumber":4})";
    static bwtest::TempDir* tree;
    static bwtest::HttpsServer* server;
    static bool started;
};
bwtest::TempDir* MoreTest::tree = nullptr;
bwtest::HttpsServer* MoreTest::server = nullptr;
bool MoreTest::started = false;

TEST_F(MoreTest, FetchesCachesAndIsReadyFromTheCacheWithoutPictureRequests) {
    start("test.base");
    settle();
    EXPECT_TRUE(more()->ready);
    EXPECT_EQ(more()->iconList.size(), 14u);
    EXPECT_EQ(more()->iconsDone, 14);
    EXPECT_EQ(more()->etcDone, 6);
    for (const auto& e : more()->iconList) {
        EXPECT_EQ(e.path.rfind(MoreManager::cacheDirectory(), 0), 0u) << e.path;
        EXPECT_TRUE(eng::FileUtils::getInstance().isFileExist(e.path));
        EXPECT_EQ(e.flag, 0);  // none installed
        // Compares without regard to case, since the document spells this id in capitals.
        EXPECT_FALSE(content::sameText(e.id, "test.base"));
    }
    expectConfined();

    // The next launch finds every picture cached: ready as soon as the category document is handled.
    size_t before = server->requests().size();
    // The same id again in the same writable folder stands for a second launch, and the manager
    // has to find the cached files by itself.
    start("test.base");
    settle();
    EXPECT_TRUE(more()->ready);
    EXPECT_EQ(pictureRequestsSince(before), 0);
    EXPECT_EQ(server->requests().size(), before + 2);  // main and category documents only
}

TEST_F(MoreTest, CountryRulesAndOwnIdDecideTheList) {
    struct Case {
        std::string country;
        std::vector<std::string> listed, skipped;
    };
    // With kr, two of the six special entries pass, so the list has 12 + 2 = 14. With jp, "JPN"
    // counts as a match too, which gives 15. With us, or with no country, only the twelve open
    // games stay.
    const Case cases[] = {
        {"kr", {"kr.jp", "not.us"}, {"test.filter", "jp.only", "", "no.icon"}},
        {"KR", {"kr.jp", "not.us"}, {"test.filter", "jp.only"}},
        {"jp", {"kr.jp", "not.us", "jp.only"}, {"test.filter"}},
        {"us", {}, {"kr.jp", "not.us", "test.filter", "jp.only"}},
        {"", {}, {"kr.jp", "not.us", "test.filter", "jp.only"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("country '" + c.country + "'");
        // Each case starts the same manager again, so an entry left over from the previous country
        // would break the size check.
        start("test.filter", c.country);
        settle();
        auto ids = listedIds();
        EXPECT_EQ(ids.size(), 12 + c.listed.size());
        for (auto& id : c.listed) EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
        for (auto& id : c.skipped) EXPECT_EQ(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
        EXPECT_TRUE(more()->ready);
    }
}

// isMoreViewOk() changes state: the first call after start() weighs RATE, noPage and readiness,
// and later calls depend on readiness alone. The number and order of the calls in each case are
// therefore part of the test.
TEST_F(MoreTest, OfferDecisionFirstAskAndLaterAsks) {
    struct Case {
        std::string own;
        bool noPage;
        bool askBeforeReady;
        bool first, later;
    };
    const Case cases[] = {
        {"test.twelve", false, false, true, true},  // RATE 100: shown after the logo
        {"test.rate0", false, false, false, true},  // RATE 0: only from the menu
        {"test.twelve", true, false, false, true},  // suppressed after the logo
        {"test.twelve", false, true, false, true},  // the first ask came before the list was ready
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.own + (c.noPage ? " no page" : "") + (c.askBeforeReady ? " early" : ""));
        start(c.own, "kr", QUOV_SCREEN_COL, c.noPage);
        if (c.askBeforeReady) {
            // Uses up the first ask while nothing has been downloaded. The ask after settle() is
            // then a later one and succeeds, although RATE is 100 and no page was opened.
            EXPECT_FALSE(more()->isMoreViewOk());
            EXPECT_FALSE(more()->isMoreViewOk());  // later asks: not before it is ready
            settle();
            EXPECT_EQ(more()->isMoreViewOk(), c.later);
            continue;
        }
        settle();
        ASSERT_TRUE(more()->ready);
        EXPECT_EQ(more()->isMoreViewOk(), c.first);
        EXPECT_EQ(more()->isMoreViewOk(), c.later);
        EXPECT_EQ(more()->isMoreViewOk(), c.later);
    }
    // The menu button's path when the list is ready: the page opens with twelve icons.
    start("test.rate0");
    settle();
    // With RATE 0 the first ask is refused. It has to be spent before the next one can stand for
    // the menu button.
    EXPECT_FALSE(more()->isMoreViewOk());
    ASSERT_TRUE(more()->isMoreViewOk());
    auto page = MoreScene::create();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->iconButtons.size(), 12u);
}

TEST_F(MoreTest, InstalledBeforeTheFinalCheckIsMarkedAfterIsNot) {
    // Added in capitals before the downloads, and still matched to com.test.game03 in the final
    // check.
    more()->addInstalledPackage("COM.TEST.GAME03");
    start("test.twelve");
    settle();
    ASSERT_TRUE(more()->ready);
    // The flags were set when the list became ready, so game07 keeps flag 0 although it is now
    // installed.
    more()->addInstalledPackage("com.test.game07");
    for (const auto& e : more()->iconList) {
        EXPECT_EQ(e.flag, e.id == "com.test.game03" ? 1 : 0) << e.id;
    }
    auto page = MoreScene::create();
    ASSERT_TRUE(page);
    int badges = 0;
    for (size_t k = 0; k < page->iconButtons.size(); ++k) {
        // A button shows one image at rest and another while pressed, so the badge and the dimmed
        // icon must be on both.
        auto normal = page->iconButtons[k]->getNormalImage();
        auto pressed = page->iconButtons[k]->getSelectedImage();
        bool installed = page->icons[k].id == "com.test.game03";
        SCOPED_TRACE(page->icons[k].id);
        EXPECT_EQ(static_cast<bool>(normal->getChildByName("badge")), installed);
        EXPECT_EQ(static_cast<bool>(pressed->getChildByName("badge")), installed);
        if (installed) {
            ++badges;
            EXPECT_EQ(normal->getChildByName("icon")->getOpacity(), 75);
            EXPECT_EQ(pressed->getChildByName("icon")->getOpacity(), 75);
            EXPECT_EQ(normal->getChildByName("badge")->getAnchorPoint(), eng::Vec2(0.5f, 0));
        }
    }
    // Guards the loop itself: without this count the test would pass if game03 were missing from
    // the page.
    EXPECT_EQ(badges, 1);
}

TEST_F(MoreTest, StuckCasesNeverBecomeReady) {
    struct Case {
        std::string own;
        int pictureRequests;  // -1: any
    };
    const Case cases[] = {
        {"test.deny", 0},     // this game in DENY_APPID: stops before any picture
        {"test.nocat", 0},    // a category the main document does not map
        {"test.unknown", 0},  // not in "APPS"
        {"test.nodeco", -1},  // an "empty" decoration: the ones before it still download
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.own);
        // The log covers the whole suite, so each case counts only from its own start.
        size_t before = server->requests().size();
        start(c.own);
        // Returns normally even though the list is stuck, because it waits for requests to end and
        // not for ready.
        settle();
        EXPECT_FALSE(more()->ready);
        EXPECT_FALSE(more()->isMoreViewOk());
        EXPECT_FALSE(more()->isMoreViewOk());
        if (c.pictureRequests >= 0) {
            EXPECT_EQ(pictureRequestsSince(before), c.pictureRequests);
        }
    }
    // The last case left the manager without a ready list, and then no page can be made.
    EXPECT_FALSE(MoreScene::create());
}

TEST_F(MoreTest, APictureThatDoesNotLoadIsDeletedAndFetchedAgainNextLaunch) {
    start("test.badpic");
    settle();
    EXPECT_FALSE(more()->ready);
    // localFileFor() takes the full URL including the extension, the same text the manager builds
    // from the document.
    const std::string bad = more()->localFileFor(server->base() + "/pics/bad.png");
    EXPECT_FALSE(eng::FileUtils::getInstance().isFileExist(bad));
    size_t before = server->requests().size();
    start("test.badpic");
    settle();
    EXPECT_FALSE(more()->ready);
    // The other icons and the decorations come from the cache, so the one request shows that only
    // the broken file was removed.
    EXPECT_EQ(pictureRequestsSince(before), 1);  // only the deleted one
    expectConfined();
}

TEST_F(MoreTest, HostileServersLeaveNothingButTheCache) {
    struct Case {
        std::string server;  // the content server's base, relative to the real one
        std::string own;
    };
    // The first six cases put the whole content server behind a hostile route, so the main
    // document itself fails. The others load a good main document and fail at the category, or in
    // hpics at the pictures.
    const Case cases[] = {
        {"/hostile/status500", "test.base"},
        {"/hostile/endless", "test.base"},
        {"/hostile/trickle", "test.base"},
        {"/hostile/loop", "test.base"},
        {"/hostile/to-http", "test.base"},
        {"/hostile/to-file", "test.base"},
        {"", "test.h500"},
        {"", "test.hendless"},
        {"", "test.htrickle"},
        {"", "test.hloop"},
        {"", "test.hhttp"},
        {"", "test.hfile"},
        {"", "test.hnotjson"},
        {"", "test.hdeep"},
        {"", "test.hpics"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server + " " + c.own);
        // The route becomes part of the base, so the manager's own document paths are appended to
        // it.
        content::setContentServer(server->base() + c.server);
        start(c.own);
        settle();
        EXPECT_FALSE(more()->ready);
        EXPECT_FALSE(more()->isMoreViewOk());
        EXPECT_FALSE(more()->isMoreViewOk());
        // Checked after each case, so a stray file is reported under the case that wrote it.
        expectConfined();
    }
    // Picture names the server chooses ("..", "%2F", the save file's name, 300 letters) name nothing here.
    content::setContentServer(server->base());
    start("test.hnames");
    settle();
    EXPECT_TRUE(more()->ready);
    EXPECT_EQ(more()->iconList.size(), 14u);
    expectConfined();
    // The path ends in a slash, so the first parent_path() only removes that and the second gives
    // the folder above. That is where the name with %2F..%2F.. could have put its file.
    EXPECT_FALSE(
        std::filesystem::exists(std::filesystem::path(writable.path).parent_path().parent_path() / "escape.png"));
}

TEST_F(MoreTest, PlatformStartChecksItsArguments) {
    start("test.twelve");
    settle();
    ASSERT_TRUE(more()->ready);
    struct Case {
        const char *key, *type, *country, *own, *fifth;
    };
    // Each row breaks one rule: a null fifth text, own id, key or type, a key in lower case, or a
    // type other than those accepted. Such a call must leave the finished list as it is.
    const Case ignored[] = {
        {"AOS_PACKAGE", "png", "kr", "test.twelve", nullptr}, {"AOS_PACKAGE", "png", "kr", nullptr, "x"},
        {"aos_package", "png", "kr", "test.twelve", "x"},     {"AOS_PACKAGE", "jpg", "kr", "test.twelve", "x"},
        {nullptr, "png", "kr", "test.twelve", "x"},           {"AOS_PACKAGE", nullptr, "kr", "test.twelve", "x"},
    };
    for (const auto& c : ignored) {
        MoreManager::platformMoreSet(c.key, c.type, c.country, c.own, c.fifth, 1, 0);
        EXPECT_TRUE(more()->ready);
        EXPECT_EQ(more()->iconList.size(), 12u);
    }
    // An accepted call starts over at once, so ready is false before any frame runs. A null
    // country turns into an empty one, an empty fifth text is allowed where null is not, and flags
    // other than 0 count as set.
    MoreManager::platformMoreSet("iOS_APPID", "webp", nullptr, "123", "", 7, 1);
    EXPECT_FALSE(more()->ready);
    EXPECT_EQ(more()->system, QUOV_OS_IOS);
    EXPECT_EQ(more()->layout, QUOV_SCREEN_COL);
    EXPECT_EQ(more()->imgExt, ".webp");
    EXPECT_EQ(more()->country, "");
    EXPECT_TRUE(more()->noPageAfterLogo);
    // Lets the requests of the accepted call finish before the test is taken down.
    settle();
}

// GoogleTest treats this as a suite of its own and runs the inherited suite setup again. The
// static tree and server are thus built anew after MoreTest has deleted its own.
class MorePageTest : public MoreTest {};

TEST_F(MorePageTest, LayoutButtonsAndBackKey) {
    bwtest::RecordingPlatform platform;
    for (QUOV_SCREEN screen : {QUOV_SCREEN_ROW, QUOV_SCREEN_COL}) {
        SCOPED_TRACE(screen == QUOV_SCREEN_COL ? "tall" : "wide");
        start("test.twelve", "kr", screen);
        settle();
        ASSERT_TRUE(more()->ready);
        // A value the page must replace, so the check for -999 cannot pass on something left by an
        // earlier round.
        GameManager::getInstance()->sceneCode = 1001;
        auto page = MoreScene::create();
        ASSERT_TRUE(page);
        EXPECT_EQ(GameManager::getInstance()->sceneCode, -999);
        const MoreScene::Grid& g = MoreScene::gridFor(screen);
        const float W = 720, H = 1280;
        auto bg = page->background->getContentSize();
        // The smaller ratio keeps the whole background in view. Here it is min(720/360, 1280/640)
        // = 2. The background itself is stretched by each ratio separately.
        const float F = std::min(W / bg.width, H / bg.height);
        EXPECT_FLOAT_EQ(page->fit, F);
        EXPECT_FLOAT_EQ(F, 2.0f);
        EXPECT_FLOAT_EQ(page->background->getScaleX(), W / bg.width);
        EXPECT_FLOAT_EQ(page->background->getScaleY(), H / bg.height);
        ASSERT_EQ(page->backdrops.size(), 12u);
        for (int k = 0; k < 12; ++k) {
            // Icons fill the grid row by row: k / cols is the row and k % cols the column.
            int r = k / g.cols, c = k % g.cols;
            auto bs = page->backdrops[k]->getContentSize();
            // Grid values are fractions of the screen and give a cell's lower left corner. Half
            // the scaled picture is added because positions are centres: a picture 50 wide at
            // scale 2 adds 50.
            EXPECT_NEAR(page->backdrops[k]->getPositionX(), W * g.ax + W * g.bx * c + bs.width * F / 2, 0.01);
            EXPECT_NEAR(page->backdrops[k]->getPositionY(), H * g.ay + H * g.by * r + bs.height * F / 2, 0.01);
            EXPECT_EQ(page->iconButtons[k]->getPosition(), page->backdrops[k]->getPosition());
        }
        auto cs = page->closeButton->getContentSize();
        // The button sizes are used without F, unlike the backdrops. Half of each size puts the
        // button flush in the upper right corner.
        EXPECT_EQ(page->closeButton->getPosition(), eng::Vec2(W - cs.width / 2, H - cs.height / 2));
        auto ms = page->moreButton->getContentSize();
        EXPECT_EQ(page->moreButton->getPosition(), eng::Vec2(W * g.mx + ms.width / 2, H * g.my + ms.height / 2));
        auto ss = page->startButton->getContentSize();
        // Mirrors the more button: the same margin mx, measured from the right edge.
        EXPECT_EQ(page->startButton->getPosition(), eng::Vec2(W - W * g.mx - ss.width / 2, H * g.my + ss.height / 2));
        EXPECT_EQ(page->startButton->getSelectedImage()->getNumberOfRunningActions(), 1);
    }

    // Real touches on the running page: an icon, the more-games button, then the back key.
    auto scene = MoreScene::createScene();
    eng::Director::getInstance().runWithScene(scene);
    step(1);
    auto page = std::dynamic_pointer_cast<MoreScene>(scene->getChildren().at(0));
    ASSERT_TRUE(page);
    bwtest::LogCapture log;
    auto tapAt = [this](const std::shared_ptr<eng::Node>& n) {
        // A node's position is relative to its parent, while touches use world coordinates, so it
        // is converted through the parent.
        eng::Vec2 p = n->getParent()->convertToWorldSpace(n->getPosition());
        eng::EventDispatcher::getInstance().touchBegan(0, p);
        step(1);
        eng::EventDispatcher::getInstance().touchEnded(0, p);
        step(1);
    };
    tapAt(page->iconButtons[4]);
    EXPECT_TRUE(log.has("packName: " + page->icons[4].id));
    // Stops the test here if nothing was recorded, because back() on an empty vector is undefined.
    ASSERT_GE(platform.calls.size(), 1u);
    EXPECT_EQ(platform.calls.back().first, "sendAll");
    EXPECT_EQ(platform.calls.back().second, (eng::PlatformArgs{6, page->icons[4].id}));
    tapAt(page->moreButton);
    EXPECT_EQ(platform.calls.back().first, "sendInt");
    EXPECT_EQ(platform.calls.back().second, (eng::PlatformArgs{7}));
    // Neither tap may leave the page; only the back key below does.
    EXPECT_EQ(eng::Director::getInstance().getRunningScene(), scene);

    eng::EventDispatcher::getInstance().keyPressed(eng::KeyCode::BACK);
    // The scene change takes time, so half a second of frames runs before checking that another
    // scene is in place and the transition is over.
    seconds(0.5);
    EXPECT_NE(eng::Director::getInstance().getRunningScene(), scene);
    EXPECT_FALSE(eng::Director::getInstance().isInTransition());
}

}  // namespace
