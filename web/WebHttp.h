// The HTTP client of the browser build: the page's fetch(), streamed, through web/js/10-fetch.js.
#pragma once
#include <memory>

#include "engine/Http.h"

std::shared_ptr<eng::HttpClient> makeFetchHttpClient();
