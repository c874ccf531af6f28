// The HTTP client in use, the stand-in that fails every request, and the table-driven fake.
#include "engine/Http.h"

#include <algorithm>
#include <cctype>

namespace eng {

bool isHttpsUrl(const std::string& url) {
    static const std::string scheme = "https://";
    if (url.size() <= scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    }
    // Control characters and spaces never belong in a URL; curl would reject some, not all.
    return std::none_of(url.begin(), url.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

namespace {

// Used while no client is set, so the game never meets a null client; every request fails.
class NoHttpClient : public HttpClient {
public:
    void get(const HttpRequest& request, HttpCallback done) override {
        HttpResponse r;
        r.error = "no http client";
        r.tag = request.tag;
        pending.emplace_back(std::move(r), std::move(done));
    }
    void poll() override {
        // Only what was queued before this poll: a call-back that retries waits for the next one.
        for (size_t n = pending.size(); n > 0 && !pending.empty(); --n) {
            auto [response, done] = std::move(pending.front());
            pending.pop_front();
            if (done) done(response);
        }
    }
    int inFlight() const override { return static_cast<int>(pending.size()); }

private:
    std::deque<std::pair<HttpResponse, HttpCallback>> pending;
};

std::shared_ptr<HttpClient> gClient;

HttpClient& fallbackClient() {
    static NoHttpClient client;
    return client;
}

}  // namespace

void setHttpClient(std::shared_ptr<HttpClient> client) { gClient = std::move(client); }

HttpClient& getHttpClient() { return gClient ? *gClient : fallbackClient(); }

void FakeHttpClient::respond(const std::string& url, long status, const std::string& body) {
    answers[url] = {status, body};
}

void FakeHttpClient::get(const HttpRequest& request, HttpCallback done) {
    requested.push_back(request.url);
    HttpResponse r;
    r.tag = request.tag;
    auto it = answers.find(request.url);
    r.status = it == answers.end() ? 404 : it->second.first;
    if (it != answers.end()) {
        const std::string& body = it->second.second;
        r.body.assign(body.begin(), body.end());
    }
    r.succeeded = r.status >= 200 && r.status < 300;
    if (!r.succeeded) {
        r.error = "HTTP status " + std::to_string(r.status);
    } else if (r.body.size() > request.maxBytes) {
        // As the real client does: a body over the cap is a failed transfer.
        r.succeeded = false;
        r.body.clear();
        r.error = "response too large";
    }
    pending.emplace_back(std::move(r), std::move(done));
}

void FakeHttpClient::poll() {
    // Only what was queued before this poll: a call-back that asks again is answered next frame,
    // like a real transfer, and a retry loop cannot spin inside one poll.
    for (size_t n = pending.size(); n > 0 && !pending.empty(); --n) {
        auto [response, done] = std::move(pending.front());
        pending.pop_front();
        if (done) done(response);
    }
}

}  // namespace eng
