#pragma once
// The lists a server message carries, read within bounds (core/model/ServerBounds.h): records
// until the message ends, or a count followed by its records. Reader thread; a bad record or
// a count the message cannot hold throws like a read past the end, so nothing is handed over.

#include "net/Message.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace tavix::wire_lists {

// The records an announced count stands for: none when it is negative; a count the rest of the
// message cannot hold at minRecordBytes a record is a range error (MessageRangeError).
int fitCount(const Message& message, std::int64_t announced, std::size_t minRecordBytes);

// Records until the message ends, each read by readOne(message). Every record is read (a bad
// one refuses the message); the first `most` are kept, in wire order.
template <class ReadOne>
auto readToEnd(Message& message, std::size_t most, ReadOne&& readOne) {
    std::vector<decltype(readOne(message))> records;
    while (message.available()) {
        auto record = readOne(message);
        if (records.size() < most) records.push_back(std::move(record));
    }
    return records;
}

// `count` records (from fitCount), each read by readOne(message); the first `most` are kept.
template <class ReadOne>
auto readCounted(Message& message, int count, std::size_t most, ReadOne&& readOne) {
    std::vector<decltype(readOne(message))> records;
    for (int i = 0; i < count; ++i) {
        auto record = readOne(message);
        if (records.size() < most) records.push_back(std::move(record));
    }
    return records;
}

}  // namespace tavix::wire_lists
