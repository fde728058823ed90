#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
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

// A message start declaring `total` bytes whose checksum does not match, filled with `fill`.
Bytes badStart(std::size_t total, unsigned char fill = 0x41) {
    Bytes bytes = message(total, fill);
    bytes[total - 1] ^= 1;
    return bytes;
}

Bytes joined(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The checksum test adds up each byte once for all candidates that cover it: what it finds must be what a
// sum of every candidate's own bytes finds, also where candidates overlap, one lies inside another, or
// they lie further apart than the longest message.
TEST(Framing, ChecksumsOfOverlappingAndDistantCandidates) {
    Bytes starts(1464, 0);  // a start every four bytes, each declaring a message to the block's end
    for (std::size_t at = 0; at < starts.size(); at += 4) {
        starts[at] = 0x11;
        if (at + 20 > starts.size()) continue;
        starts[at + 10] = static_cast<unsigned char>((1448 - at) >> 8);
        starts[at + 11] = static_cast<unsigned char>(1448 - at);
    }
    // The longest candidate first: the short message inside it is tested after sums far beyond its end.
    Bytes inside = badStart(1464);
    const Bytes shortOne = message(20, 0x42);
    std::copy(shortOne.begin(), shortOne.end(), inside.begin() + 12);
    const Bytes longOne = message(1468);
    const Bytes firstHalf(longOne.begin(), longOne.begin() + 700);
    const struct {
        const char* what;
        Bytes bytes;
        Scan expected;
    } cases[] = {
        {"junk of message starts before a message", joined({starts, message(24)}), {1, 24, 1464}},
        // The last two starts have no room for a length field yet.
        {"only message starts", starts, {0, 0, 1456}},
        {"a message inside a longer candidate", inside, {1, 20, 12}},
        {"a bad checksum, then a message", joined({badStart(1468), message(28, 0x42)}), {1, 28, 1468}},
        {"candidates further apart than the longest message",
         joined({badStart(24), Bytes(5000, 0xAA), badStart(1468, 0xFF), Bytes(4000, 0), message(1468, 0xFF)}),
         {1, 1468, 24 + 5000 + 1468 + 4000}},
        {"the first read of a message split across reads", joined({Bytes(6, 0), firstHalf}), {0, 0, 6}},
        {"the same message once all of it has come", joined({Bytes(6, 0), longOne}), {1, 1468, 6}},
    };
    for (const auto& c : cases) {
        const Scan result = scan(c.bytes);
        EXPECT_EQ(result.found, c.expected.found) << c.what;
        EXPECT_EQ(result.length, c.expected.length) << c.what;
        EXPECT_EQ(result.offset, c.expected.offset) << c.what;
    }
}

// Blocks of 1,464 bytes with a message start every 4 bytes, each declaring a message that ends with its
// block and none with a right checksum: the junk that makes a scan test the most candidates.
Bytes messageStarts(std::size_t blocks) {
    Bytes starts(1464 * blocks, 0);
    for (std::size_t block = 0; block < starts.size(); block += 1464) {
        for (std::size_t at = 0; at < 1464; at += 4) {
            starts[block + at] = 0x11;
            if (at + 20 > 1464) continue;
            starts[block + at + 10] = static_cast<unsigned char>((1448 - at) >> 8);
            starts[block + at + 11] = static_cast<unsigned char>(1448 - at);
        }
    }
    return starts;
}

// However many message starts the bytes hold, a scan adds up each byte it looks at once at most: a
// receiver's buffer of 8 KiB costs the same whether it holds zeros, junk or messages.
TEST(Framing, AScanAddsUpEachByteOnceAtMost) {
    Bytes messages;
    for (std::size_t total : {1468u, 20u, 700u, 1468u, 1468u, 1468u, 1468u, 1468u}) {
        const Bytes one = message(total);
        messages.insert(messages.end(), one.begin(), one.end());
    }
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"zeros", Bytes(1464 * 64, 0)},
        {"message starts", messageStarts(64)},
        {"messages", messages},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t at = 0;
        while (at < c.bytes.size()) {
            const int window = static_cast<int>(std::min<std::size_t>(c.bytes.size() - at, 8192));
            const zel::framing::Scan scan = zel::framing::find(c.bytes.data() + at, window);
            ASSERT_LE(scan.summed, static_cast<std::size_t>(window));
            at += static_cast<std::size_t>(scan.found        ? scan.offset + scan.length
                                           : scan.offset > 0 ? scan.offset
                                                             : window);
        }
    }
}

}  // namespace
