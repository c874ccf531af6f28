// The content server's and policy web server's addresses, and safe reading of their JSON documents.
#pragma once
#include <json/json.h>

#include <string>
#include <vector>

namespace content {

// Base addresses ("https://host[:port]", no trailing '/'); empty means not configured: nothing is fetched.
void setContentServer(const std::string& base);
const std::string& getContentServer();
void setPolicyServer(const std::string& base);
const std::string& getPolicyServer();
// True for an https:// address with a host; the check the configuration setters apply.
bool isServerAddress(const std::string& base);

// Parses a document; false when it is not JSON or nests too deep. Never throws.
bool parseDocument(const std::string& text, Json::Value& out);
// A member as text: strings as they are, numbers and booleans written out; `def` when missing or
// not convertible (objects, arrays) or when `obj` is not an object.
std::string textMember(const Json::Value& obj, const char* key, const std::string& def);
// A member as an int: whole numbers in range, decimal texts; `def` otherwise.
int intMember(const Json::Value& obj, const char* key, int def);
// Letter case ignored (ASCII).
bool sameText(const std::string& a, const std::string& b);
// Splits at '|'; empty parts are kept.
std::vector<std::string> splitBars(const std::string& s);
// Percent-encodes everything except letters, digits and "-._~" (for query values).
std::string urlEncode(const std::string& s);

}  // namespace content
