// The printable column of the message dump in a trace, for tests that look for texts in it.
#pragma once

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace zel::test {

// The printable column of every dumped message line, joined, so that a text is found across line ends.
inline std::string dumpedText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        std::size_t at = line.find(" O> ");
        if (at == std::string::npos) at = line.find(" I> ");
        if (at == std::string::npos) continue;
        std::istringstream tokens(line.substr(at + 4));
        std::string token;
        tokens >> token;  // the offset
        std::size_t bytes = 0;
        for (int group = 0; group < 8 && tokens >> token; ++group) {
            if (token.size() > 8 || token.size() % 2 != 0 ||
                token.find_first_not_of("0123456789abcdef") != std::string::npos) {
                break;
            }
            bytes += token.size() / 2;
        }
        text += line.substr(line.size() - std::min(bytes, line.size()));
    }
    return text;
}

}  // namespace zel::test
