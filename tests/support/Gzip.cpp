/*
 * Deflates a run of zero bytes in a single zlib call and returns it as a gzip stream.
 */
#include "support/Gzip.h"

#include <zlib.h>

namespace tavix::testing {

std::string gzipOfZeros(std::size_t size) {
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, 31, 9, Z_DEFAULT_STRATEGY);  // 31: the gzip wrapper
    const std::string zeros(size, '\0');
    // deflateBound allows for the worst case under these settings, so one Z_FINISH call has room
    // to end the stream.
    std::string out(deflateBound(&stream, zeros.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
    stream.avail_in = static_cast<uInt>(zeros.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

}  // namespace tavix::testing
