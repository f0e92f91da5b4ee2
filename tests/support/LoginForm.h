#pragma once
// The login form in end-to-end input scripts: the lines that fill it in and log in. The form
// stays where it is while a field is edited (a desktop has no on-screen keyboard to lift it
// above), so its fields are tapped where they stand.

#include <string>

namespace tavix::testing {

// Taps the name field and types the name, taps the password field and types the password, and
// logs in with Return in the password, the form's last field (no tap on Go). The fields start
// empty.
inline std::string typeLogin(const std::string& name, const std::string& password) {
    return "tap 230 133\ntype " + name + "\ntap 230 163\ntype " + password + "\nkey return\n";
}

}  // namespace tavix::testing
