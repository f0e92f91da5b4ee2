#pragma once
// The name of a caught failure for the console: its type, never its text (which might
// carry message contents).

#include <exception>
#include <string>

namespace tavix {

std::string exceptionName(const std::exception& failure);
// Inside a catch block: the name of the failure being handled; "unknown" for one that is no
// std::exception.
std::string currentExceptionName();

}  // namespace tavix
