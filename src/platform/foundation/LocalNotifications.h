#pragma once
// Local notifications: reminders the game schedules for later. They are recorded here; while
// the game runs, a due one is shown by the desktop when a notification service exists (the
// `notify-send` program), and silently dropped otherwise: nothing fails without one. A
// repeating one then moves on to its next date. The application's badge number is kept too.
// Main thread.

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tavix::platform {

struct LocalNotification {
    std::chrono::system_clock::time_point fireDate;
    std::string alertBody;
    std::string alertAction;
    bool sound = true;                                // the default notification sound
    int badgeNumber = 0;                              // the application's badge when shown
    std::optional<std::chrono::seconds> repeatInterval;  // nullopt: once
    std::map<std::string, std::string> userInfo;      // kept with it, for whoever reads it
};

class LocalNotifications {
public:
    using Presenter = std::function<void(const LocalNotification&)>;

    static void schedule(LocalNotification notification);
    static std::vector<LocalNotification> pending();
    static void cancelAll();
    static void setBadgeNumber(int number);
    static int badgeNumber();
    static void deliverDue(std::chrono::system_clock::time_point now);  // shows those due (checked every minute)
    static void setPresenter(Presenter presenter);    // tests: see what is shown; empty: the desktop's service
    static void reset();                              // tests: nothing pending, badge 0, desktop presenter
};

}  // namespace tavix::platform
