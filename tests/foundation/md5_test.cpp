/*
 * Hashes known passwords with zel_md5_crypt, tries settings and arguments it must refuse, and runs
 * it on eight threads at once. One table of password, setting and expected hash feeds both the
 * plain and the threaded test. Each call writes into a buffer on its caller's stack and returns
 * that buffer's address, or null on refusal.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "foundation/zel_md5.h"

namespace {

// Computed apart from the library, with `openssl passwd -1 -salt <salt> <password>`.
struct Vector {
    const char* password;
    const char* setting;
    const char* hash;
};

// The threaded test picks rows with % 5, so the first five rows are the ones it covers.
constexpr Vector kVectors[] = {
    {"password", "$1$Vq3kT9zR", "$1$Vq3kT9zR$OaQNn0d5ERnUnP5EMSPQr1"},
    {"Secret-1", "$1$Vq3kT9zR", "$1$Vq3kT9zR$QYvq6TQsZm2BeYjDu4RpT0"},
    {"", "$1$Vq3kT9zR", "$1$Vq3kT9zR$GuVi7zoSSpu4ksF0Q6bvW."},
    {"long password with twenty+ chars", "$1$Vq3kT9zR", "$1$Vq3kT9zR$mzO90SVSQGDzQs.bFpj4N/"},
    {"hunter2", "$1$ab", "$1$ab$YTP8LwpHAEK53FJF7Ni8G/"},
    {"hunter2", "$1$saltsaltxx", "$1$saltsalt$ZliGyAN3DciDHEkDboonh/"},           // the salt ends after 8
    {"hunter2", "$1$ab$YTP8LwpHAEK53FJF7Ni8G/", "$1$ab$YTP8LwpHAEK53FJF7Ni8G/"},  // a hash checks itself
};

TEST(Md5Crypt, KnownHashesInTheCallersBuffer) {
    for (const Vector& v : kVectors) {
        char copy[ZEL_MD5_COPY_SIZE];
        // The fill leaves no terminator, so the comparison below passes only if the call wrote the
        // hash and its closing null itself.
        std::memset(copy, 'x', sizeof copy);
        EXPECT_EQ(zel_md5_crypt(v.password, v.setting, copy), copy) << v.password;
        EXPECT_STREQ(copy, v.hash) << v.password;
    }
    char copy[ZEL_MD5_COPY_SIZE];
    zel_md5_crypt("password", "$1$Vq3kT9zR", copy);
    // 3 characters of "$1$", 8 of salt, one "$" and 22 of hash.
    EXPECT_EQ(std::strlen(copy), 34U);
}

TEST(Md5Crypt, RefusesOtherAlgorithmsAndMissingArguments) {
    char copy[ZEL_MD5_COPY_SIZE];
    for (const char* setting : {"$6$saltsalt", "ab", "", "$1", "*0"}) {
        std::memset(copy, 'x', sizeof copy);
        EXPECT_EQ(zel_md5_crypt("password", setting, copy), nullptr) << setting;
        // A refusal still empties the buffer, so no old content can pass for a hash.
        EXPECT_STREQ(copy, "") << setting;
    }
    std::memset(copy, 'x', sizeof copy);
    EXPECT_EQ(zel_md5_crypt(nullptr, "$1$ab", copy), nullptr);
    EXPECT_STREQ(copy, "");
    EXPECT_EQ(zel_md5_crypt("password", nullptr, copy), nullptr);
    EXPECT_EQ(zel_md5_crypt("password", "$1$ab", nullptr), nullptr);
}

TEST(Md5Crypt, ThreadsHashAtOnceWithoutMixingResults) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 150;
    std::atomic<int> wrong{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            while (!go.load()) std::this_thread::yield();
            for (int round = 0; round < kRounds; ++round) {
                const Vector& v = kVectors[(t + round) % 5];
                char copy[ZEL_MD5_COPY_SIZE];
                const char* hash = zel_md5_crypt(v.password, v.setting, copy);
                // Workers only count mismatches; the one expectation runs after the joins.
                if (hash != copy || std::strcmp(copy, v.hash) != 0) ++wrong;
            }
        });
    }
    // Releasing all threads together makes their calls overlap.
    go = true;
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
