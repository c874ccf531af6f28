// The libcurl client against a real HTTPS server on loopback, hostile routes included.
#include <gtest/gtest.h>

#include <thread>

#include "promo/https_fixture.h"

namespace {

class CurlClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        tree = new bwtest::TempDir();
        bwtest::writeText(tree->path + "doc.json", R"({"self":"{BASE}/doc.json"})");
        server = new bwtest::HttpsServer();
        started = server->start(tree->path, true);
    }
    static void TearDownTestSuite() {
        delete server;
        delete tree;
    }
    void SetUp() override { ASSERT_TRUE(started) << server->error; }

    // Fetches one URL and polls on this thread until its completion arrives (bounded).
    static eng::HttpResponse fetch(eng::HttpClient& http, const std::string& url, size_t maxBytes = 1 << 20,
                                   double* seconds = nullptr) {
        eng::HttpRequest r;
        r.url = url;
        r.maxBytes = maxBytes;
        eng::HttpResponse got;
        bool done = false;
        std::thread::id where;
        auto t0 = std::chrono::steady_clock::now();
        http.get(r, [&](const eng::HttpResponse& resp) {
            got = resp;
            done = true;
            where = std::this_thread::get_id();
        });
        auto until = t0 + std::chrono::seconds(20);
        while (!done && std::chrono::steady_clock::now() < until) {
            http.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(done) << url;
        if (done) {
            EXPECT_EQ(where, std::this_thread::get_id());
        }
        if (seconds) *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        return got;
    }

    static bwtest::TempDir* tree;
    static bwtest::HttpsServer* server;
    static bool started;
};
bwtest::TempDir* CurlClientTest::tree = nullptr;
bwtest::HttpsServer* CurlClientTest::server = nullptr;
bool CurlClientTest::started = false;

TEST_F(CurlClientTest, FetchesAndRefusesByTheRules) {
    auto http = eng::makeCurlHttpClient(bwtest::fastTestOptions(server->caFile()));
    const std::string b = server->base();
    const std::string httpBase = "http://127.0.0.1" + b.substr(b.rfind(':'));
    struct Case {
        std::string url;
        bool ok;
        long status;
        std::string error;  // a part of the error text, "" for any
    };
    const Case cases[] = {
        {b + "/doc.json", true, 200, ""},
        {b + "/missing.json", false, 404, "HTTP status 404"},
        {b + "/hostile/status500", false, 500, "HTTP status 500"},
        // Five redirects are followed, a sixth is not.
        {b + "/hostile/chain?n=4&to=/doc.json", true, 200, ""},
        {b + "/hostile/chain?n=5&to=/doc.json", false, 0, ""},
        {b + "/hostile/loop", false, 0, ""},
        {b + "/hostile/to-http", false, 0, ""},
        {b + "/hostile/to-file", false, 0, ""},
        {httpBase + "/doc.json", false, 0, "only https"},
        {"file:///etc/passwd", false, 0, "only https"},
        {"HTTPS://127.0.0.1" + b.substr(b.rfind(':')) + "/doc.json", true, 200, ""},
        {b + "/doc.json\r\nX: y", false, 0, "only https"},
        {b + "/hostile/endless", false, 200, "too large"},
        {b + "/hostile/big-length", false, 200, "too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        eng::HttpResponse r = fetch(*http, c.url);
        EXPECT_EQ(r.succeeded, c.ok) << r.error;
        if (c.status != 0) {
            EXPECT_EQ(r.status, c.status);
        }
        if (!c.error.empty()) {
            EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        }
        if (c.ok) {
            EXPECT_EQ(std::string(r.body.begin(), r.body.end()), R"({"self":")" + b + R"(/doc.json"})");
        } else if (c.error == "too large") {
            EXPECT_TRUE(r.body.empty());
        }
    }
    // Redirects to other schemes were never followed: the http:// target was not asked for.
    for (const auto& path : server->requests()) EXPECT_EQ(path.find("/policy_ver_check"), std::string::npos);
    EXPECT_EQ(http->inFlight(), 0);
}

TEST_F(CurlClientTest, SlowAndUntrustedServersFail) {
    // A server whose certificate nobody vouches for: the system store does not know it.
    {
        auto untrusted = eng::makeCurlHttpClient(eng::CurlHttpOptions{});
        eng::HttpResponse r = fetch(*untrusted, server->base() + "/doc.json");
        EXPECT_FALSE(r.succeeded);
        EXPECT_EQ(r.status, 0);
    }
    // One byte every 20 s: the low-speed limit (cut to 1 s for the test) ends it.
    {
        auto http = eng::makeCurlHttpClient(bwtest::fastTestOptions(server->caFile()));
        double took = 0;
        eng::HttpResponse r = fetch(*http, server->base() + "/hostile/trickle", 1 << 20, &took);
        EXPECT_FALSE(r.succeeded);
        EXPECT_LT(took, 10.0);
    }
    // With the low-speed check off, the total limit (capped to 1.5 s here) still ends it.
    {
        eng::CurlHttpOptions o = bwtest::fastTestOptions(server->caFile());
        o.lowSpeedBytesPerSecond = 0;
        o.totalTimeoutCapMs = 1500;
        auto http = eng::makeCurlHttpClient(o);
        double took = 0;
        eng::HttpResponse r = fetch(*http, server->base() + "/hostile/trickle", 1 << 20, &took);
        EXPECT_FALSE(r.succeeded);
        EXPECT_LT(took, 10.0);
    }
}

TEST_F(CurlClientTest, CompletionsWaitForPollAndCountInFlight) {
    auto http = eng::makeCurlHttpClient(bwtest::fastTestOptions(server->caFile()));
    int done = 0;
    eng::HttpRequest r;
    r.url = server->base() + "/doc.json";
    for (int i = 0; i < 3; ++i) http->get(r, [&done](const eng::HttpResponse&) { ++done; });
    EXPECT_EQ(http->inFlight(), 3);
    // Transfers finish on the worker, but nothing is delivered without poll().
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(done, 0);
    EXPECT_EQ(http->inFlight(), 3);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (done < 3 && std::chrono::steady_clock::now() < until) {
        http->poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(done, 3);
    EXPECT_EQ(http->inFlight(), 0);

    // A client dropped with a transfer still running neither waits for it nor calls it back.
    bool called = false;
    r.url = server->base() + "/hostile/trickle";
    http->get(r, [&called](const eng::HttpResponse&) { called = true; });
    auto t0 = std::chrono::steady_clock::now();
    http.reset();
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 5.0);
    EXPECT_FALSE(called);
}

}  // namespace
