// Key-value settings store, kept as a JSON file in the writable directory and written atomically.
#pragma once
#include <cstddef>
#include <map>
#include <string>

namespace eng {

class UserDefault {
public:
    static UserDefault& getInstance();
    std::string getStringForKey(const std::string& key, const std::string& def = "");
    int getIntegerForKey(const std::string& key, int def = 0);
    void setStringForKey(const std::string& key, const std::string& value);
    void setIntegerForKey(const std::string& key, int value);
    // Writes the file now (setters write through too).
    void flush();
    // Forgets what is in memory, so the next read loads the file again (tests, writable dir changes).
    void reset();
    static constexpr const char* kFileName = "UserDefault.json";
    // The store holds a handful of short values; a larger file is not read.
    static constexpr size_t kMaxFileBytes = size_t{1} << 20;

private:
    void load();
    bool loaded = false;
    std::map<std::string, std::string> strings;
    std::map<std::string, int> ints;
};

}  // namespace eng
