// Every seed and every saved finding of the fuzz targets, run through its target once: a fault the fuzzer
// found stays mended. Under the sanitizers of ./run check the run catches what the fuzzer caught.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "fuzz_target.h"

namespace {

namespace fs = std::filesystem;

const std::map<std::string, zel::fuzz::Entry>& targets() {
    static const std::map<std::string, zel::fuzz::Entry> table = {
        {"framing", zel::fuzz::framing},   {"smlreply", zel::fuzz::smlreply},
        {"ftpreply", zel::fuzz::ftpreply}, {"zonesetxml", zel::fuzz::zonesetxml},
        {"firmware", zel::fuzz::firmware}, {"convert", zel::fuzz::convert},
        {"services", zel::fuzz::services},
    };
    return table;
}

std::vector<std::uint8_t> contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs every file under fuzz/<kind>/<target>/ and returns how many there were.
int replay(const std::string& kind) {
    int inputs = 0;
    const fs::path root = fs::path(ZEL_FUZZ_DIR) / kind;
    if (!fs::exists(root)) return 0;
    for (const fs::directory_entry& folder : fs::directory_iterator(root)) {
        if (!folder.is_directory()) continue;
        const std::string name = folder.path().filename().string();
        const auto target = targets().find(name);
        EXPECT_NE(target, targets().end()) << "no fuzz target for " << folder.path();
        if (target == targets().end()) continue;
        for (const fs::directory_entry& file : fs::directory_iterator(folder)) {
            if (!file.is_regular_file() || file.path().filename().string().starts_with(".")) continue;
            SCOPED_TRACE(file.path().string());
            const std::vector<std::uint8_t> bytes = contents(file.path());
            EXPECT_EQ(target->second(bytes.data(), bytes.size()), 0);
            ++inputs;
        }
    }
    return inputs;
}

TEST(FuzzReplay, EverySeedRunsCleanly) {
    const int seeds = replay("corpus");
    EXPECT_GT(seeds, 0);
}

TEST(FuzzReplay, EveryFindingStaysMended) {
    replay("findings");
}

TEST(FuzzReplay, EveryTargetHasSeeds) {
    for (const auto& [name, entry] : targets()) {
        EXPECT_TRUE(fs::is_directory(fs::path(ZEL_FUZZ_DIR) / "corpus" / name)) << name;
    }
}

}  // namespace
