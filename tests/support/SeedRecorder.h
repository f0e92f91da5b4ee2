#pragma once
// Seeds for the fuzz targets, taken from the tests: with TAVIX_SEED_FOLDER set, every message
// a test hands to the client (delivered to the dispatcher, or sent by the scripted game server)
// is appended, in order, to <folder>/<suite>.<test>.msgs as a 4-byte big-endian length and the
// plaintext (command, then body). `scripts/fuzz --seeds` turns them into the fuzz corpora.

#include <cstdint>
#include <span>

namespace tavix::testing {

void recordSeed(std::span<const std::uint8_t> plaintext);

}  // namespace tavix::testing
