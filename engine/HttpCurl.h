// The HTTPS client over libcurl: transfers on a worker thread, completions handed out by poll().
#pragma once
#include <memory>
#include <string>

#include "engine/Http.h"

namespace eng {

// Limits shared by every request of one client; per-request limits travel in HttpRequest.
struct CurlHttpOptions {
    // Extra certificate authorities (PEM) trusted besides the system's; a test or local server's.
    std::string caFile;
    // A transfer slower than this many bytes a second for lowSpeedSeconds is aborted.
    long lowSpeedBytesPerSecond = 1024;
    long lowSpeedSeconds = 15;
    long maxRedirects = 5;
    // When above 0, caps every request's total time in milliseconds (tests; the real limits are minutes).
    long totalTimeoutCapMs = 0;
};

// Makes a client that fetches https:// only (redirects too), verifying certificates and host names.
std::shared_ptr<HttpClient> makeCurlHttpClient(const CurlHttpOptions& options = {});

}  // namespace eng
