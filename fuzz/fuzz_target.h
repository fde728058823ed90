// One fuzz target: a function of the bytes of one input, named zel::fuzz::<name>. Built for the fuzzing
// engine, the file also gives the engine's entry point; built into the replay test, it gives only the
// function, so that every saved input runs through it with the project's own compiler.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zel::fuzz {

using Entry = int (*)(const std::uint8_t* data, std::size_t size);

int framing(const std::uint8_t* data, std::size_t size);
int smlreply(const std::uint8_t* data, std::size_t size);
int ftpreply(const std::uint8_t* data, std::size_t size);
int zonesetxml(const std::uint8_t* data, std::size_t size);
int firmware(const std::uint8_t* data, std::size_t size);
int convert(const std::uint8_t* data, std::size_t size);
int services(const std::uint8_t* data, std::size_t size);

}  // namespace zel::fuzz

#ifdef ZEL_FUZZ_ENGINE
#define ZEL_FUZZ_TARGET(name)                                                           \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
        return zel::fuzz::name(data, size);                                             \
    }                                                                                   \
    int zel::fuzz::name(const std::uint8_t* data, std::size_t size)
#else
#define ZEL_FUZZ_TARGET(name) int zel::fuzz::name(const std::uint8_t* data, std::size_t size)
#endif
