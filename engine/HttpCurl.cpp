// libcurl client: one worker thread drives a multi handle; finished transfers wait for poll().
#include "engine/HttpCurl.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/Log.h"

namespace eng {
namespace {

struct Transfer {
    HttpRequest request;
    HttpCallback done;
    CURL* easy = nullptr;
    std::vector<uint8_t> body;
    bool overCap = false;
    char errorText[CURL_ERROR_SIZE] = {};
    HttpResponse response;
};

size_t writeBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // Counted as it arrives: a server that never stops sending is cut off at the cap.
    if (t->body.size() + n > t->request.maxBytes) {
        t->overCap = true;
        return 0;
    }
    t->body.insert(t->body.end(), data, data + n);
    return n;
}

class CurlHttpClient : public HttpClient {
public:
    explicit CurlHttpClient(CurlHttpOptions o) : options(std::move(o)) {}

    ~CurlHttpClient() override {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        if (multi) curl_multi_wakeup(multi);
        if (worker.joinable()) worker.join();
        for (Transfer* t : incoming) delete t;
        for (Transfer* t : finished) delete t;
        if (multi) curl_multi_cleanup(multi);
    }

    void get(const HttpRequest& request, HttpCallback done) override {
        ++inFlightCount;
        auto* t = new Transfer();
        t->request = request;
        t->done = std::move(done);
        t->response.tag = request.tag;
        if (!isHttpsUrl(request.url)) {
            fail(t, "only https:// addresses are fetched");
            return;
        }
        if (!startWorker()) {
            fail(t, "the http client could not start");
            return;
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            incoming.push_back(t);
        }
        curl_multi_wakeup(multi);
    }

    void poll() override {
        std::deque<Transfer*> ready;
        {
            std::lock_guard<std::mutex> lock(mutex);
            ready.swap(finished);
        }
        for (Transfer* t : ready) {
            HttpCallback done = std::move(t->done);
            HttpResponse response = std::move(t->response);
            delete t;
            // Counted down before the call-back, so a call-back that asks again is counted anew.
            --inFlightCount;
            if (done) done(response);
        }
    }

    int inFlight() const override { return inFlightCount.load(); }

private:
    void fail(Transfer* t, const std::string& why) {
        t->response.succeeded = false;
        t->response.error = why;
        std::lock_guard<std::mutex> lock(mutex);
        finished.push_back(t);
    }

    bool startWorker() {
        if (worker.joinable()) return true;
        if (!multi) multi = curl_multi_init();
        if (!multi) return false;
        worker = std::thread([this] { run(); });
        return true;
    }

    void configure(Transfer* t) {
        CURL* e = t->easy;
        const HttpRequest& r = t->request;
        curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(e, CURLOPT_PRIVATE, static_cast<void*>(t));
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, writeBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, options.maxRedirects);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!options.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, options.caFile.c_str());
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, std::max(1L, r.connectTimeoutSeconds));
        long totalMs = std::max(1L, r.totalTimeoutSeconds) * 1000;
        if (options.totalTimeoutCapMs > 0) totalMs = std::min(totalMs, options.totalTimeoutCapMs);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, totalMs);
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, options.lowSpeedBytesPerSecond);
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, options.lowSpeedSeconds);
        // A length announced over the cap is refused before any byte of the body.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBytes));
        curl_easy_setopt(e, CURLOPT_USERAGENT, "brindlewick/" BW_VERSION);
    }

    void complete(Transfer* t, CURLcode code) {
        long status = 0;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
        curl_multi_remove_handle(multi, t->easy);
        curl_easy_cleanup(t->easy);
        t->easy = nullptr;
        HttpResponse& r = t->response;
        r.status = status;
        if (code == CURLE_OK && status >= 200 && status < 300) {
            r.succeeded = true;
            r.body = std::move(t->body);
        } else {
            r.succeeded = false;
            if (t->overCap || code == CURLE_FILESIZE_EXCEEDED) {
                r.error = "response too large";
            } else if (code != CURLE_OK) {
                r.error = t->errorText[0] ? t->errorText : curl_easy_strerror(code);
            } else {
                r.error = "HTTP status " + std::to_string(status);
                r.body = std::move(t->body);
            }
        }
        t->body.clear();
        std::lock_guard<std::mutex> lock(mutex);
        finished.push_back(t);
    }

    void run() {
        std::vector<Transfer*> active;
        for (;;) {
            std::deque<Transfer*> take;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (stopping) break;
                take.swap(incoming);
            }
            for (Transfer* t : take) {
                t->easy = curl_easy_init();
                if (!t->easy) {
                    fail(t, "curl_easy_init failed");
                    continue;
                }
                configure(t);
                if (curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
                    curl_easy_cleanup(t->easy);
                    t->easy = nullptr;
                    fail(t, "curl_multi_add_handle failed");
                    continue;
                }
                active.push_back(t);
            }
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
                if (m->msg != CURLMSG_DONE) continue;
                char* priv = nullptr;
                curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &priv);
                auto* t = reinterpret_cast<Transfer*>(priv);
                if (!t) continue;
                CURLcode code = m->data.result;
                active.erase(std::remove(active.begin(), active.end(), t), active.end());
                complete(t, code);
            }
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // Shutting down: transfers still running are dropped without their call-backs.
        for (Transfer* t : active) {
            curl_multi_remove_handle(multi, t->easy);
            curl_easy_cleanup(t->easy);
            delete t;
        }
    }

    CurlHttpOptions options;
    CURLM* multi = nullptr;
    std::thread worker;
    std::mutex mutex;
    bool stopping = false;
    std::deque<Transfer*> incoming;
    std::deque<Transfer*> finished;
    std::atomic<int> inFlightCount{0};
};

}  // namespace

std::shared_ptr<HttpClient> makeCurlHttpClient(const CurlHttpOptions& options) {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] {
        ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        if (!ready) log("<ERROR > makeCurlHttpClient: curl_global_init failed");
    });
    return std::make_shared<CurlHttpClient>(options);
}

}  // namespace eng
