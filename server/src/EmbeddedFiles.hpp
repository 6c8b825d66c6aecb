#pragma once
#include <map>
#include <string_view>

namespace murko_server {

// The pages, style sheet and pictures of server/pages, built into the program
// and named by their path under that folder ("footer.html", "img/Ghost.svg").
const std::map<std::string_view, std::string_view>& embeddedFiles();

}  // namespace murko_server
