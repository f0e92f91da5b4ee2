#pragma once
// The name of a caught failure for the console: its type, never its text (which might
// carry message contents).

#include <exception>
#include <string>

namespace tavix {

std::string exceptionName(const std::exception& failure);

}  // namespace tavix
