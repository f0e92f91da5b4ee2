/*
 * Turns dates and numbers into text and offers a few device services. The date helpers all go
 * through formatDate, which walks a pattern and writes local time. The one-argument formatNumber
 * finds the device's grouping style once and hands it to the three-argument overload, which does
 * the cutting. The services hold no state here: the vibration depends on UIController's flag, and
 * the greeting is handed to the platform's scheduler.
 */
#include "core/Util.h"

#include "core/CoreServices.h"
#include "core/UIController.h"
#include "platform/foundation/LocalNotifications.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Reachability.h"

#include <chrono>
#include <climits>
#include <clocale>
#include <cstdio>
#include <vector>

#include <langinfo.h>
#include <locale.h>

namespace tavix {

std::string Util::formatDate(std::string_view pattern, std::time_t seconds) {
    std::tm local{};
    localtime_r(&seconds, &local);
    std::string out;
    // Pads with zeros to at least the width and never shortens: 7 at width 2 gives "07", 2024 at
    // width 1 stays "2024".
    const auto number = [&](int value, int width) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
        out += buffer;
    };
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '\'') {  // quoted literal; '' is a quote
            std::size_t end = pattern.find('\'', i + 1);
            // An unclosed quote makes the rest of the pattern literal; i then passes the end and
            // the loop stops.
            if (end == std::string_view::npos) end = pattern.size();
            if (end == i + 1) out += '\'';
            out += pattern.substr(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        // The length of a run of one letter picks the form: on the 5th, "d" gives "5" and "dd"
        // gives "05".
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        switch (c) {
            case 'y':
                // Only "yy" drops the century; other lengths write the whole year, padded to the
                // run.
                if (run == 2)
                    number((local.tm_year + 1900) % 100, 2);
                else
                    number(local.tm_year + 1900, static_cast<int>(run));
                break;
            case 'M': number(local.tm_mon + 1, run >= 2 ? 2 : 1); break;
            case 'd': number(local.tm_mday, run >= 2 ? 2 : 1); break;
            case 'H': number(local.tm_hour, run >= 2 ? 2 : 1); break;
            // Midnight and noon both read 12, and 13 reads 1.
            case 'h': number(local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12, run >= 2 ? 2 : 1); break;
            case 'm': number(local.tm_min, run >= 2 ? 2 : 1); break;
            case 's': number(local.tm_sec, run >= 2 ? 2 : 1); break;
            case 'a': out += local.tm_hour < 12 ? "AM" : "PM"; break;
            case 'z': {
                char zone[64];
                // strftime returns 0 when nothing was written, and the buffer must not be read
                // then.
                out += std::strftime(zone, sizeof zone, "%Z", &local) > 0 ? zone : "";
                break;
            }
            default: out.append(run, c); break;
        }
        i += run;
    }
    return out;
}

// The part of this class's interface that only the tests use.

std::string Util::formatNumber(std::int64_t value) {
    struct Style {
        std::string separator = ",";
        std::string grouping = "\3";
    };
    // Worked out on the first call and kept, so a later change of the locale environment has no
    // effect.
    static const Style device = [] {
        Style style;
        // A separate locale object leaves the process's own locale alone; its texts are copied
        // into strings before it is freed.
        const locale_t locale = ::newlocale(LC_NUMERIC_MASK, "", locale_t(nullptr));
        if (locale == locale_t(nullptr)) return style;  // a locale the system does not have
        const std::string separator = ::nl_langinfo_l(THOUSEP, locale);
        const std::string grouping = ::nl_langinfo_l(GROUPING, locale);
        ::freelocale(locale);
        const int first = grouping.empty() ? 0 : static_cast<signed char>(grouping[0]);
        // Without both a separator and a usable first group size, the default of "," and threes
        // stays.
        const bool groups = !separator.empty() && first > 0 && first != SCHAR_MAX;
        if (groups) style = {separator, grouping};
        return style;
    }();
    return formatNumber(value, device.separator, device.grouping);
}

std::string Util::formatNumber(std::int64_t value, std::string_view separator, std::string_view grouping) {
    const bool negative = value < 0;
    // Work on the magnitude as unsigned so the smallest value has a magnitude too.
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    // The groups are views into this string, so it must outlive them.
    const std::string digits = std::to_string(magnitude);
    // Cut the digits from the right into groups of the style's sizes.
    std::vector<std::string_view> groups;
    std::string_view rest = digits;
    std::size_t index = 0;
    int size = 0;
    while (!rest.empty()) {
        // Once the sizes run out, the last one repeats. With sizes 3 and 2, 1234567 is cut into
        // "567", then "34", leaving "12": "12,34,567".
        if (index < grouping.size()) size = static_cast<signed char>(grouping[index++]);
        // Stopping when the size equals what is left keeps a separator from leading the text:
        // 123456 in threes ends as "123,456".
        if (size <= 0 || size == SCHAR_MAX || std::size_t(size) >= rest.size()) break;
        groups.push_back(rest.substr(rest.size() - size));
        rest.remove_suffix(size);
    }
    std::string text = negative ? "-" : "";
    text += rest;
    // The groups were collected from the right, so they are joined in reverse.
    for (auto group = groups.rbegin(); group != groups.rend(); ++group) {
        text += separator;
        text += *group;
    }
    return text;
}

std::string Util::convertIntToQuotaTime(int value) {
    const int minutes = value / 10000;
    // Both divisions drop the remainder: 1230000 gives 123, then 20, so the text is "20:00" and
    // the leftover 3 goes only to the console.
    const int hours = minutes / 6;
    platform::consoleDebug(std::to_string(minutes) + " " + std::to_string(hours) + " " +
                           std::to_string(minutes - 6 * hours));
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", hours, 0);
    return text;
}

// The rest of this class's interface, which the game does not use.

std::string Util::getDateString(std::time_t seconds) { return formatDate("dd/MM/yyyy", seconds); }

std::string Util::getDayMonth() { return formatDate("HH:mm", std::time(nullptr)); }

void Util::callRung() {
    if (!UIController::rung()) return;
    // With no sound output the request is dropped silently.
    if (auto sound = CoreServices::soundOutput()) sound->vibrate();
}

void Util::setNotificationToUser() {
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    platform::consoleDebug(std::to_string(today.tm_mday) + ", " + std::to_string(today.tm_mon + 1) + ", " +
                           std::to_string(today.tm_year + 1900));
    today.tm_hour = 12;
    today.tm_min = 7;
    today.tm_sec = 0;
    // Lets mktime decide whether daylight saving applies at 12:07, rather than reuse the flag of
    // the current moment.
    today.tm_isdst = -1;
    platform::LocalNotification greeting;
    greeting.fireDate = std::chrono::system_clock::from_time_t(std::mktime(&today));
    greeting.alertBody = "Tavix Online goi loi chao den ban! Ban co khoe ko?";
    greeting.alertAction = "Open";
    greeting.sound = true;
    greeting.badgeNumber = 1;
    greeting.repeatInterval = std::chrono::hours(24);
    greeting.userInfo = {{"someKey", "someValue"}};
    platform::LocalNotifications::schedule(std::move(greeting));
}

bool Util::connectedToInternet() { return platform::Reachability::internetReachable(); }

}  // namespace tavix
