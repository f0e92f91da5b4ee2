#pragma once
// MD5 digests, as the downloaded-file cache names them.

#include <string>
#include <string_view>

namespace tavix::platform {

class Md5 {
public:
    static std::string hexUpper(std::string_view text);  // 32 upper-case hex digits of the MD5 of the bytes
};

}  // namespace tavix::platform
