/*
 * Turns a caught failure into its demangled C++ type name, falling back to the mangled name when
 * demangling fails.
 */
#include "net/ExceptionName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace tavix {

std::string exceptionName(const std::exception& failure) {
    const char* mangled = typeid(failure).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(mangled);
}

std::string currentExceptionName() {
    try {
        // Rethrows the failure being handled to recover its type; with none being handled, this
        // ends the program through std::terminate.
        throw;
    } catch (const std::exception& failure) {
        return exceptionName(failure);
    } catch (...) {
        return "unknown";
    }
}

}  // namespace tavix
