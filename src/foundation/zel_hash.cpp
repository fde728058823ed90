// SipHash-1-3 under a key drawn once per process.
#include "foundation/zel_hash.h"

#include <time.h>

#include <array>
#include <random>

namespace {

constexpr int kCompressionRounds = 1;
constexpr int kFinalRounds = 3;

struct Key {
    std::uint64_t k0;
    std::uint64_t k1;
};

Key drawKey() {
    try {
        std::random_device device;
        auto word = [&] { return (static_cast<std::uint64_t>(device()) << 32) | device(); };
        return {word(), word()};
    } catch (...) {
        // Without a random source the clock and an address still keep the key from being known in advance.
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const auto address = reinterpret_cast<std::uintptr_t>(&now);
        return {static_cast<std::uint64_t>(now.tv_nsec) ^ (static_cast<std::uint64_t>(now.tv_sec) << 32),
                static_cast<std::uint64_t>(address) * 0x9E3779B97F4A7C15ULL};
    }
}

const Key& processKey() {
    static const Key key = drawKey();
    return key;
}

constexpr std::uint64_t rotl(std::uint64_t x, int bits) {
    return (x << bits) | (x >> (64 - bits));
}

struct State {
    std::array<std::uint64_t, 4> v;

    void rounds(int count) {
        for (int i = 0; i < count; ++i) {
            v[0] += v[1];
            v[1] = rotl(v[1], 13) ^ v[0];
            v[0] = rotl(v[0], 32);
            v[2] += v[3];
            v[3] = rotl(v[3], 16) ^ v[2];
            v[0] += v[3];
            v[3] = rotl(v[3], 21) ^ v[0];
            v[2] += v[1];
            v[1] = rotl(v[1], 17) ^ v[2];
            v[2] = rotl(v[2], 32);
        }
    }

    void absorb(std::uint64_t word) {
        v[3] ^= word;
        rounds(kCompressionRounds);
        v[0] ^= word;
    }
};

// Little-endian, read by shifts, so that a big-endian host hashes alike.
std::uint64_t wordAt(const unsigned char* bytes, std::size_t count) {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < count; ++i) word |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    return word;
}

}  // namespace

namespace zel::hash {

std::uint64_t keyed(const void* data, std::size_t size) {
    const Key& key = processKey();
    State state{{key.k0 ^ 0x736f6d6570736575ULL, key.k1 ^ 0x646f72616e646f6dULL,
                 key.k0 ^ 0x6c7967656e657261ULL, key.k1 ^ 0x7465646279746573ULL}};
    const auto* bytes = static_cast<const unsigned char*>(data);
    const std::size_t whole = size - size % 8;
    for (std::size_t at = 0; at < whole; at += 8) state.absorb(wordAt(bytes + at, 8));
    state.absorb(wordAt(bytes + whole, size - whole) | (static_cast<std::uint64_t>(size) << 56));
    state.v[2] ^= 0xff;
    state.rounds(kFinalRounds);
    return state.v[0] ^ state.v[1] ^ state.v[2] ^ state.v[3];
}

}  // namespace zel::hash
