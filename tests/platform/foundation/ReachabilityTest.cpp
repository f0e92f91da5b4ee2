#include "platform/foundation/Reachability.h"

#include <gtest/gtest.h>

#include <cstdlib>

using tavix::platform::Reachability;

TEST(Reachability, OfflineSwitchAndOverrideDecideBothAnswers) {
    ::setenv("TAVIX_OFFLINE", "1", 1);
    EXPECT_FALSE(Reachability::internetReachable());
    EXPECT_FALSE(Reachability::localWifiReachable());

    Reachability::setOverride(true);  // a test's word beats the environment
    EXPECT_TRUE(Reachability::internetReachable());
    EXPECT_TRUE(Reachability::localWifiReachable());

    Reachability::setOverride(std::nullopt);
    ::unsetenv("TAVIX_OFFLINE");
    Reachability::internetReachable();  // asks the system; whatever the machine has, it must not fail
    Reachability::localWifiReachable();
}
