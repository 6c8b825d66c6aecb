#pragma once
#include <map>
#include <string>
#include <string_view>

namespace murko_server {

using Values = std::map<std::string, std::string>;

// Fills a page template: "{{name}}" becomes the value HTML-escaped, "{{{name}}}"
// the value as it is (for parts already made by render). A name without a
// value throws std::out_of_range: a slip in a template, caught by the tests.
std::string render(std::string_view tmpl, const Values& values);
std::string escapeHtml(std::string_view text);

}  // namespace murko_server
