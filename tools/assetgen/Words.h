// The words drawn into language pictures, per shipped language.
#pragma once
#include <string>

namespace ag {

// The word or phrase for `key` in `lang` (any of the sixteen suffixes); English when unknown.
std::string word(const std::string& key, const std::string& lang);

}  // namespace ag
