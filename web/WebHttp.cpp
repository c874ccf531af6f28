// Requests leave through the page's fetch bridge; answers come back through bw_fetch_done and reach
// their call-backs at the next poll, inside the frame loop, as with the curl client.
#include "web/WebHttp.h"

#include <emscripten/emscripten.h>

#include <map>
#include <string>
#include <utility>

namespace {

// Module.bwFetch(id, url, time limit in ms, byte cap): answers with bw_fetch_done(id, ...).
EM_JS(void, bw_js_fetch, (int id, const char* url, double timeoutMs, double maxBytes),
      { Module.bwFetch(id, UTF8ToString(url), timeoutMs, maxBytes); });

class FetchHttpClient : public eng::HttpClient {
public:
    void get(const eng::HttpRequest& request, eng::HttpCallback done) override {
        const int id = ++lastId;
        Pending& p = pending[id];
        p.response.tag = request.tag;
        p.done = std::move(done);
        if (!eng::isHttpsUrl(request.url)) {
            finish(id, 0, {}, "only https:// addresses are fetched");
            return;
        }
        bw_js_fetch(id, request.url.c_str(), static_cast<double>(request.totalTimeoutSeconds) * 1000.0,
                    static_cast<double>(request.maxBytes));
    }

    void poll() override {
        // Only what had finished before this poll: a call-back that starts a request waits a frame.
        std::vector<int> ready;
        for (const auto& [id, p] : pending) {
            if (p.finished) ready.push_back(id);
        }
        for (int id : ready) {
            auto it = pending.find(id);
            Pending p = std::move(it->second);
            pending.erase(it);
            if (p.done) p.done(p.response);
        }
    }

    int inFlight() const override { return static_cast<int>(pending.size()); }

    // The bridge's answer. An error text means the transfer failed (refused, too large, timed out).
    void finish(int id, long status, std::vector<uint8_t> body, const std::string& error) {
        auto it = pending.find(id);
        if (it == pending.end() || it->second.finished) return;
        eng::HttpResponse& r = it->second.response;
        r.status = status;
        if (error.empty() && status >= 200 && status < 300) {
            r.succeeded = true;
            r.body = std::move(body);
        } else {
            r.error = !error.empty() ? error : "HTTP status " + std::to_string(status);
            if (error.empty()) r.body = std::move(body);
        }
        it->second.finished = true;
    }

private:
    struct Pending {
        eng::HttpResponse response;
        eng::HttpCallback done;
        bool finished = false;
    };
    std::map<int, Pending> pending;
    int lastId = 0;
};

std::weak_ptr<FetchHttpClient> gClient;

}  // namespace

std::shared_ptr<eng::HttpClient> makeFetchHttpClient() {
    auto client = std::make_shared<FetchHttpClient>();
    gClient = client;
    return client;
}

extern "C" EMSCRIPTEN_KEEPALIVE void bw_fetch_done(int id, int status, const uint8_t* body, int length,
                                                   const char* error) {
    auto client = gClient.lock();
    if (!client) return;
    std::vector<uint8_t> bytes;
    if (body && length > 0) bytes.assign(body, body + length);
    client->finish(id, status, std::move(bytes), error ? error : "");
}
