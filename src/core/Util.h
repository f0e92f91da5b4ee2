#pragma once
// Number and date formatting, and a few small services: vibration on request, the internet
// check and the daily greeting.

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
    static std::string getDayMonth();                       // the local time now, "HH:mm"
    static void callRung();                                 // vibrates once when UIController::rung is set
    // v / 10000 as minutes m and m / 6 as hours h: "hh:00" of h (console line of m, h and m - 6h).
    static std::string convertIntToQuotaTime(int value);
    static void setNotificationToUser();                    // the greeting every day at 12:07 local time
    static bool connectedToInternet();                      // the internet is reachable
};

}  // namespace tavix
