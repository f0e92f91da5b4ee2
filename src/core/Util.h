#pragma once
// Number and date formatting.

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace tavix {

class Util {
public:
    static std::string formatNumber(std::int64_t value);  // decimal with grouping separators ("1,234,567")
    // Formats a moment with a date pattern of letters: yyyy yy MM M dd d HH H hh h mm m ss s a zzz,
    // with 'quoted' literal text; other characters stand as they are. Local time.
    static std::string formatDate(std::string_view pattern, std::time_t seconds);
    static std::string getDateString(std::time_t seconds);  // "dd/MM/yyyy"
};

}  // namespace tavix
