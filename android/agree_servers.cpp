// The JNI library's HTTPS set-up for the agreement and cross-promotion: servers from the environment.
#include "android/agree_servers.h"

#include <cstdlib>
#include <string>

#include "engine/Http.h"
#include "engine/HttpCurl.h"
#include "game/platform/ContentServer.h"

namespace {
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}
}  // namespace

// Called from JNI_OnLoad, before the platform side calls in: a static constructor here would run
// before the other translation units' statics exist. The client starts its worker thread only with
// its first request.
void configureServers() {
    content::setContentServer(env("BRINDLEWICK_CONTENT_SERVER"));
    content::setPolicyServer(env("BRINDLEWICK_POLICY_SERVER"));
    eng::CurlHttpOptions options;
    options.caFile = env("BRINDLEWICK_CA_FILE");
    eng::setHttpClient(eng::makeCurlHttpClient(options));
}
