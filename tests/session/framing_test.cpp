#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "session/zel_comagent.h"
#include "support/zel_test.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A util message of `total` bytes with a correct checksum.
Bytes message(std::size_t total, unsigned char fill = 0x41) {
    Bytes bytes(total, fill);
    bytes[0] = 0x11;
    bytes[1] = 0x00;
    bytes[10] = static_cast<unsigned char>((total - 16) >> 8);
    bytes[11] = static_cast<unsigned char>(total - 16);
    uint32_t sum = 0;
    for (std::size_t i = 0; i + 4 < total; ++i) sum += bytes[i];
    for (int i = 0; i < 4; ++i) bytes[total - 4 + i] = static_cast<unsigned char>(sum >> (24 - 8 * i));
    return bytes;
}

struct Scan {
    int found;
    int length;
    int offset;
};

Scan scan(const Bytes& bytes) {
    Scan result{};
    result.found =
        zel_FindUtilMsgInBuffer(bytes.data(), static_cast<int>(bytes.size()), &result.length, &result.offset);
    return result;
}

TEST(Framing, FindsAMessageBehindGarbage) {
    zel::test::TraceCapture trace(ZEL_TRACE_WARNINGS);
    Bytes bytes = {0xde, 0xad, 0xbe, 0xef};
    const Bytes real = message(24);
    bytes.insert(bytes.end(), real.begin(), real.end());
    const Scan result = scan(bytes);
    EXPECT_EQ(result.found, 1);
    EXPECT_EQ(result.length, 24);
    EXPECT_EQ(result.offset, 4);
    EXPECT_TRUE(trace.has("Invalid util msg found on wire"));
}

TEST(Framing, SkipsAWrongChecksumAndFindsTheMessageBehindIt) {
    Bytes bytes = message(20);
    bytes[19] ^= 1;
    const Bytes real = message(28, 0x42);
    bytes.insert(bytes.end(), real.begin(), real.end());
    const Scan result = scan(bytes);
    EXPECT_EQ(result.found, 1);
    EXPECT_EQ(result.offset, 20);
    EXPECT_EQ(result.length, 28);
}

TEST(Framing, KeepsTheStartOfAnIncompleteMessage) {
    const Bytes whole = message(40);
    for (std::size_t cut : {1u, 2u, 11u, 12u, 39u}) {
        Bytes bytes = {0x00, 0x00};
        bytes.insert(bytes.end(), whole.begin(), whole.begin() + static_cast<long>(cut));
        const Scan result = scan(bytes);
        EXPECT_EQ(result.found, 0) << cut;
        // Only the two bytes in front may be dropped: the lone 0x11 of a message begun is kept.
        EXPECT_EQ(result.offset, 2) << cut;
    }
}

TEST(Framing, RefusesImpossibleLengths) {
    // A bare header whose length field is 0 and whose sequence word happens to be the sum of the bytes
    // before it would pass the checksum test as a 16-byte message.
    Bytes bare = {0x11, 0x00, 0, 0, 0, 0xff, 0xff, 0xfd, 0x04, 0x02, 0x00, 0x00, 0, 0, 0x03, 0x12};
    const Bytes real = message(20);
    bare.insert(bare.end(), real.begin(), real.end());
    const Scan behind = scan(bare);
    EXPECT_EQ(behind.found, 1);
    EXPECT_EQ(behind.offset, 16);
    EXPECT_EQ(behind.length, 20);
    for (std::size_t total : {1472u, 1476u, 26u}) {
        Bytes bytes(total, 0);
        bytes[0] = 0x11;
        bytes[10] = static_cast<unsigned char>((total - 16) >> 8);
        bytes[11] = static_cast<unsigned char>(total - 16);
        EXPECT_EQ(scan(bytes).found, 0) << total;
    }
    EXPECT_EQ(scan(message(1468)).found, 1);
}

TEST(Framing, OnlyEvenOffsetsAndEmptyInput) {
    Bytes bytes = {0x00};
    const Bytes real = message(20);
    bytes.insert(bytes.end(), real.begin(), real.end());
    EXPECT_EQ(scan(bytes).found, 0);
    int length = -1;
    int offset = -1;
    EXPECT_EQ(zel_FindUtilMsgInBuffer(nullptr, 10, &length, &offset), 0);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(offset, 0);
}

}  // namespace
