// Asynchronous HTTP GET; completions are delivered on the game thread by poll() in the frame loop.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// Request limits the game uses for the two kinds of downloads.
constexpr long kConnectTimeoutSeconds = 10;
constexpr long kDocumentTimeoutSeconds = 30;
constexpr long kPictureTimeoutSeconds = 60;
constexpr size_t kDocumentMaxBytes = size_t{1} << 20;
constexpr size_t kPictureMaxBytes = size_t{8} << 20;

struct HttpRequest {
    std::string url;
    long connectTimeoutSeconds = kConnectTimeoutSeconds;
    long totalTimeoutSeconds = kDocumentTimeoutSeconds;
    size_t maxBytes = kDocumentMaxBytes;
    std::string tag;  // the caller's own label
};

struct HttpResponse {
    bool succeeded = false;  // transfer finished and status 2xx
    long status = 0;
    std::vector<uint8_t> body;
    std::string error;
    std::string tag;
};

using HttpCallback = std::function<void(const HttpResponse&)>;

class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual void get(const HttpRequest& request, HttpCallback done) = 0;
    // Runs the call-backs of finished requests; called once a frame on the game thread.
    virtual void poll() = 0;
    // Requests started whose call-back has not run yet.
    virtual int inFlight() const = 0;
};

// An https:// address with no space or control character in it: the only kind a client fetches.
bool isHttpsUrl(const std::string& url);

// The client the game uses; none set means requests fail at once (delivered on the next poll).
void setHttpClient(std::shared_ptr<HttpClient> client);
HttpClient& getHttpClient();

// For tests: answers from a table of URLs; unknown URLs fail with status 404.
class FakeHttpClient : public HttpClient {
public:
    void respond(const std::string& url, long status, const std::string& body);
    void get(const HttpRequest& request, HttpCallback done) override;
    void poll() override;
    int inFlight() const override { return static_cast<int>(pending.size()); }
    std::vector<std::string> requested;

private:
    std::map<std::string, std::pair<long, std::string>> answers;
    std::deque<std::pair<HttpResponse, HttpCallback>> pending;
};

}  // namespace eng
