// The property-list reader (the bundle's text tables, layout tables and information list) fed
// arbitrary bytes.
#include "platform/foundation/PropertyList.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tavix::platform::PropertyList::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
