#include "handlers/WireLists.h"

namespace tavix::wire_lists {

int fitCount(const Message& message, std::int64_t announced, std::size_t minRecordBytes) {
    if (announced <= 0) return 0;
    // Compared as a division, so no product can overflow whatever the count.
    const std::size_t fits = message.remaining() / (minRecordBytes == 0 ? 1 : minRecordBytes);
    if (static_cast<std::uint64_t>(announced) > fits) throw MessageRangeError();
    return static_cast<int>(announced);
}

}  // namespace tavix::wire_lists
