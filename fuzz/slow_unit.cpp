// The slow input of scripts/fuzz's own test (tests/scripts/FuzzSlowUnitTest.sh): every input
// takes 20 s, far past the 1 s limit the script gives this target, so a run of it must end as a
// slow unit. scripts/fuzz runs it only when asked for by name (TAVIX_FUZZ_TARGETS).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <thread>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) {
    std::this_thread::sleep_for(std::chrono::seconds(20));
    return 0;
}
