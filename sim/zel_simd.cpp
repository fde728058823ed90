// Serves a simulated fabric on one address for the demo and the benchmarks:
//   zel_simd ADDRESS [IN-BAND-SWITCHES] [--user NAME --password WORD]
// It prints the address, the gateway's WWN and domain and those of the in-band switches, then "ready",
// and serves until it is killed or its standard input closes.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "sim/sim.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: zel_simd ADDRESS [IN-BAND-SWITCHES] [--user NAME --password WORD]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    std::string address = argv[1];
    int inband = 0;
    std::string user;
    std::string password;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--user") == 0 && i + 1 < argc) {
            user = argv[++i];
        } else if (std::strcmp(argv[i], "--password") == 0 && i + 1 < argc) {
            password = argv[++i];
        } else {
            char* end = nullptr;
            long count = std::strtol(argv[i], &end, 10);
            if (*end != '\0' || count < 0 || count > 200) return usage();
            inband = static_cast<int>(count);
        }
    }
    try {
        zel::sim::Fabric fabric(address, inband);
        fabric.setLogging(false);
        std::printf("address %s\n", address.c_str());
        for (int i = 0; i < fabric.size(); ++i) {
            zel::sim::Switch sw = fabric.at(i);
            if (!user.empty()) sw.addAccount(user, password);
            std::printf("%s %s domain %u\n", i == 0 ? "gateway" : "inband",
                        zel::sim::wwnText(sw.wwn()).c_str(), sw.domain());
        }
        std::printf("ready\n");
        std::fflush(stdout);
        char buffer[256];
        while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zel_simd: %s\n", e.what());
        return 1;
    }
    return 0;
}
