// The connection cipher on a largest frame body (2,000,000 bytes), the many-blocks path
// against the plain one-block path taking turns in one loop, and a typical battle message
// written and read back.
#include "net/Frames.h"
#include "net/Message.h"
#include "net/TEA.h"

#include "TakeTurns.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

using namespace tavix;

constexpr std::size_t bodyBytes = 2'000'000;

std::vector<std::uint8_t> randomBytes(std::size_t size) {
    std::mt19937 random(11);
    std::vector<std::uint8_t> bytes(size);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    return bytes;
}

const TEA cipher(1700000000123);

// The many-blocks path and the one-block path on their own copies of the same body, taking turns
// in one loop: throughput of each and how many times faster the many-blocks path is.
template <class ManyBlocks, class OneAtATime>
void compareCipherPaths(benchmark::State& state, ManyBlocks manyBlocks, OneAtATime oneAtATime) {
    auto many = randomBytes(bodyBytes);
    auto one = many;
    const auto times = bench::takeTurns(
        state,
        [&] {
            manyBlocks(many);
            benchmark::ClobberMemory();
        },
        [&] {
            oneAtATime(one);
            benchmark::ClobberMemory();
        });
    const auto megabytesPerSecond = [](double ns) { return ns > 0 ? double(bodyBytes) / ns * 1e3 : 0; };
    state.counters["many-blocks MB/s"] = megabytesPerSecond(times.firstNs);
    state.counters["one-block MB/s"] = megabytesPerSecond(times.secondNs);
    state.counters["ratio"] = times.firstNs > 0 ? times.secondNs / times.firstNs : 0;
}

void BM_EncipherBlocksManyAgainstOne(benchmark::State& state) {
    compareCipherPaths(
        state, [](std::vector<std::uint8_t>& blocks) { cipher.encipherBlocks(blocks); },
        [](std::vector<std::uint8_t>& blocks) { cipher.encipherBlocksOneAtATime(blocks); });
}
BENCHMARK(BM_EncipherBlocksManyAgainstOne)->Unit(benchmark::kMillisecond);

void BM_DecipherBlocksManyAgainstOne(benchmark::State& state) {
    compareCipherPaths(
        state, [](std::vector<std::uint8_t>& blocks) { cipher.decipherBlocks(blocks); },
        [](std::vector<std::uint8_t>& blocks) { cipher.decipherBlocksOneAtATime(blocks); });
}
BENCHMARK(BM_DecipherBlocksManyAgainstOne)->Unit(benchmark::kMillisecond);

// What the reader does with a largest frame: decipher into a new plaintext.
void BM_DecryptLargestFrame(benchmark::State& state) {
    const auto cipherText = cipher.encrypt(randomBytes(bodyBytes - 4));  // 2,000,000 bytes of cipher text
    for (auto _ : state) benchmark::DoNotOptimize(cipher.decrypt(cipherText));
    state.SetBytesProcessed(state.iterations() * cipherText.size());
}
BENCHMARK(BM_DecryptLargestFrame)->Unit(benchmark::kMillisecond);

Message battleMessage() {
    Message fire(104);
    fire.writeByte(4);
    fire.writeInt(3);
    fire.writeInt(5);
    for (int bullet = 0; bullet < 4; ++bullet) {
        fire.writeInt(1000 + bullet);
        for (int f = 0; f < 6; ++f) fire.writeFloat(1.25f * f);
        fire.writeInt(-40 * bullet);
        fire.writeBool(1);
    }
    fire.writeUTF("fire");
    return fire;
}

void BM_WriteBattleMessageFrame(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(buildFrame(cipher, battleMessage()));
}
BENCHMARK(BM_WriteBattleMessageFrame);

void BM_ReadBattleMessageFrame(benchmark::State& state) {
    const auto frame = buildFrame(cipher, battleMessage());
    for (auto _ : state) {
        std::size_t cursor = 0;
        auto received = readFrame(
            [&](std::uint8_t* into, std::size_t count) {
                std::copy_n(frame.begin() + cursor, count, into);
                cursor += count;
                return true;
            },
            cipher);
        Message& m = *received.received;
        m.readByte();
        m.readInt();
        m.readInt();
        for (int bullet = 0; bullet < 4; ++bullet) {
            m.readInt();
            for (int f = 0; f < 6; ++f) m.readFloat();
            m.readInt();
            m.readBool();
        }
        benchmark::DoNotOptimize(m.readUTF());
    }
}
BENCHMARK(BM_ReadBattleMessageFrame);

}  // namespace
