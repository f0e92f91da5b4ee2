#pragma once
// Keys of the saved settings. The credential keys live only in the secure credential store.

namespace tavix::settings_keys {

// settings store
inline constexpr const char* LANGUAGE = "LANGUAGE";                          // text table file name
inline constexpr const char* DEVICE_LANGUAGE = "language";                    // "en" or "vi" (Resources)
inline constexpr const char* SOUND = "SOUND";
inline constexpr const char* VIBRATE = "VIBRATE";
inline constexpr const char* ACCEPT_INVITATION = "ACCEPT_INVITATION";
inline constexpr const char* IS_NOT_FIRST_TIME = "IS_NOT_FIRST_TIME";
inline constexpr const char* WELCOME_STRING = "WELCOME_STRING";
inline constexpr const char* GLOBALMESS = "GLOBALMESS";                      // world-chat banners
inline constexpr const char* USERNAME = "USERNAME";                          // last successful login
inline constexpr const char* TAVIX_LOGIN_USERNAME = "TAVIX_LOGIN_USERNAME";  // last login request
inline constexpr const char* UNAME = "uname";                                // last registration request
inline constexpr const char* SIM_COUNTRY_CODE = "SIM_COUNTRY_CODE";          // mobile country code; none without a SIM

// secure credential store
inline constexpr const char* PASSWORD = "PASSWORD";
inline constexpr const char* TAVIX_LOGIN_OLDPASS = "TAVIX_LOGIN_OLDPASS";
inline constexpr const char* REGISTER_PASSWORD_LOWER = "password";
inline constexpr const char* TAVIX_REGISTER_PASSWORD = "TAVIX_REGISTER_PASSWORD";

}  // namespace tavix::settings_keys
