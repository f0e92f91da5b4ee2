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
    // Formats a moment with a date pattern of letters: yyyy yy MM M dd d HH H hh h mm m ss s a zzz,
    // with 'quoted' literal text; other characters stand as they are. Local time.
    static std::string formatDate(std::string_view pattern, std::time_t seconds);

    // The part of this class's interface that only the tests use.
    // Decimal with the device locale's grouping (LC_ALL, LC_NUMERIC, LANG): "1,234,567" in English,
    // "1.234.567" in Vietnamese or German; a locale without grouping of its own (C, POSIX) groups
    // thousands with ",".
    static std::string formatNumber(std::int64_t value);
    // The same in a given style: the separator and the group sizes as a locale gives them (one
    // byte each from the right, the last repeating; empty: none, 127 or below 1: no further grouping).
    static std::string formatNumber(std::int64_t value, std::string_view separator, std::string_view grouping);
    // v / 10000 as minutes m and m / 6 as hours h: "hh:00" of h (console line of m, h and m - 6h).
    static std::string convertIntToQuotaTime(int value);

    // The rest of this class's interface, which the game does not use.
    static std::string getDateString(std::time_t seconds);  // "dd/MM/yyyy"
    static std::string getDayMonth();                       // despite its name, the time of day now, "HH:mm"
    static void callRung();                                 // vibrates once when UIController::rung is set
    static void setNotificationToUser();                    // the greeting every day at 12:07 local time
    static bool connectedToInternet();                      // the internet is reachable
};

}  // namespace tavix
