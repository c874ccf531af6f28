// HTTP: completions arrive only in poll(), in order, including requests made from a call-back.
#include "engine/Http.h"

#include <gtest/gtest.h>

#include "engine/Director.h"
#include "support/test_env.h"

namespace {

std::string text(const eng::HttpResponse& r) { return std::string(r.body.begin(), r.body.end()); }

eng::HttpRequest request(const std::string& url, const std::string& tag = "") {
    eng::HttpRequest r;
    r.url = url;
    r.tag = tag;
    return r;
}

TEST(FakeHttpClient, AnswersArriveOnlyInPollAndInOrder) {
    eng::FakeHttpClient http;
    http.respond("https://a.test/ok", 200, "first body");
    http.respond("https://a.test/empty", 204, "");
    http.respond("https://a.test/moved", 301, "elsewhere");
    http.respond("https://a.test/broken", 500, "oops");

    struct Case {
        const char* url;
        long status;
        bool succeeded;
        const char* body;
    };
    const Case cases[] = {
        {"https://a.test/ok", 200, true, "first body"}, {"https://a.test/unknown", 404, false, ""},
        {"https://a.test/empty", 204, true, ""},        {"https://a.test/moved", 301, false, "elsewhere"},
        {"https://a.test/broken", 500, false, "oops"},
    };
    std::vector<eng::HttpResponse> got;
    for (const auto& c : cases) {
        http.get(request(c.url, std::string("tag:") + c.url), [&got](const eng::HttpResponse& r) { got.push_back(r); });
    }
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(http.inFlight(), static_cast<int>(std::size(cases)));
    ASSERT_EQ(http.requested.size(), std::size(cases));

    http.poll();
    ASSERT_EQ(got.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].url);
        EXPECT_EQ(http.requested[i], cases[i].url);
        EXPECT_EQ(got[i].status, cases[i].status);
        EXPECT_EQ(got[i].succeeded, cases[i].succeeded);
        EXPECT_EQ(text(got[i]), cases[i].body);
        EXPECT_EQ(got[i].tag, std::string("tag:") + cases[i].url);
        EXPECT_EQ(got[i].error.empty(), cases[i].succeeded);
    }
    EXPECT_EQ(http.inFlight(), 0);
    http.poll();
    EXPECT_EQ(got.size(), std::size(cases));  // each answer once
}

TEST(FakeHttpClient, BodiesOverTheSizeCapFail) {
    eng::FakeHttpClient http;
    http.respond("https://a.test/big", 200, std::string(100, 'b'));
    std::vector<eng::HttpResponse> got;
    for (size_t cap : {100u, 99u}) {
        auto r = request("https://a.test/big");
        r.maxBytes = cap;
        http.get(r, [&got](const eng::HttpResponse& resp) { got.push_back(resp); });
    }
    http.poll();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(got[0].succeeded);
    EXPECT_EQ(got[0].body.size(), 100u);
    EXPECT_FALSE(got[1].succeeded);
    EXPECT_TRUE(got[1].body.empty());
}

TEST(FakeHttpClient, ACallBackMayRequestAgainDuringPoll) {
    eng::FakeHttpClient http;
    http.respond("https://a.test/list", 200, "page2");
    http.respond("https://a.test/page2", 200, "done");
    std::vector<std::string> order;
    int retries = 0;
    std::function<void(const eng::HttpResponse&)> onList = [&](const eng::HttpResponse& r) {
        order.push_back("list:" + text(r));
        // Several follow-ups from inside the call-back grow the queue while poll walks it.
        for (int i = 0; i < 40; ++i) {
            http.get(request("https://a.test/" + text(r)), [&order, i](const eng::HttpResponse& r2) {
                if (i == 0) order.push_back("page2:" + std::string(r2.body.begin(), r2.body.end()));
            });
        }
    };
    std::function<void(const eng::HttpResponse&)> retry = [&](const eng::HttpResponse& r) {
        ++retries;
        order.push_back("missing:" + std::to_string(r.status));
        if (retries < 3) http.get(request("https://a.test/missing"), retry);
    };
    http.get(request("https://a.test/list"), onList);
    http.get(request("https://a.test/missing"), retry);
    http.get(request("https://a.test/page2"),
             [&](const eng::HttpResponse& r) { order.push_back("direct:" + text(r)); });

    // What a call-back asks for waits for the next poll, so a retry loop cannot spin inside one.
    http.poll();
    EXPECT_EQ(order, (std::vector<std::string>{"list:page2", "missing:404", "direct:done"}));
    EXPECT_EQ(http.inFlight(), 41);
    http.poll();
    EXPECT_EQ(order.size(), 5u);
    EXPECT_EQ(order[3], "page2:done");
    EXPECT_EQ(order[4], "missing:404");
    http.poll();
    EXPECT_EQ(retries, 3);
    EXPECT_EQ(http.inFlight(), 0);
    EXPECT_EQ(http.requested.size(), 3u + 40u + 2u);
}

class HttpClientInUse : public bwtest::EngineTest {
protected:
    void TearDown() override {
        eng::setHttpClient(nullptr);
        EngineTest::TearDown();
    }
};

TEST_F(HttpClientInUse, WithoutAClientRequestsFailOnTheNextPoll) {
    eng::setHttpClient(nullptr);
    auto& http = eng::getHttpClient();
    std::vector<eng::HttpResponse> got;
    http.get(request("https://a.test/x", "t"), [&](const eng::HttpResponse& r) {
        got.push_back(r);
        if (got.size() == 1)
            eng::getHttpClient().get(request("https://a.test/again"),
                                     [&](const eng::HttpResponse& r2) { got.push_back(r2); });
    });
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(http.inFlight(), 1);
    http.poll();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FALSE(got[0].succeeded);
    EXPECT_EQ(got[0].error, "no http client");
    EXPECT_EQ(got[0].tag, "t");
    EXPECT_EQ(http.inFlight(), 1);
    http.poll();
    EXPECT_EQ(got.size(), 2u);
    EXPECT_EQ(http.inFlight(), 0);
}

TEST_F(HttpClientInUse, TheFrameLoopDeliversCompletions) {
    auto fake = std::make_shared<eng::FakeHttpClient>();
    fake->respond("https://a.test/doc", 200, "{}");
    eng::setHttpClient(fake);
    EXPECT_EQ(&eng::getHttpClient(), fake.get());
    int calls = 0;
    eng::getHttpClient().get(request("https://a.test/doc"), [&](const eng::HttpResponse& r) {
        ++calls;
        EXPECT_TRUE(r.succeeded);
    });
    EXPECT_EQ(calls, 0);
    step();
    EXPECT_EQ(calls, 1);
    step();
    EXPECT_EQ(calls, 1);
}

}  // namespace
