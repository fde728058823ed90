#include "sim/sml.h"

#include <algorithm>
#include <cstdio>

namespace zel::sim::sml {

std::string requestText(std::span<const uint8_t> message) {
    auto data = message.subspan(wire::kHeaderSize, message.size() - wire::kMinMessage);
    auto end = std::find(data.begin(), data.end(), uint8_t{0});
    return std::string(data.begin(), end);
}

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> pieces;
    if (text.empty()) return pieces;
    size_t start = 0;
    for (;;) {
        size_t semicolon = text.find(';', start);
        pieces.push_back(text.substr(start, semicolon - start));
        if (semicolon == std::string::npos) break;
        start = semicolon + 1;
    }
    return pieces;
}

std::string item(const Answer& answer) {
    char error[16];
    std::snprintf(error, sizeof error, "#%x", answer.error);
    bool quote = answer.quoted || answer.value.find_first_of(";#") != std::string::npos;
    if (!quote) return answer.value + error;
    return kMarker + answer.value + kMarker + error;
}

bool Reply::fits(const std::string& item) const {
    size_t separator = count_ == 0 ? 0 : 1;
    return text_.size() + separator + item.size() <= kMaxReplyText;
}

void Reply::add(const std::string& item) {
    if (count_ != 0) text_ += ';';
    text_ += item;
    ++count_;
}

std::string notification(const std::string& tag, uint32_t sequence, const Event& event) {
    std::string text = tag + ';' + std::to_string(sequence) + ';' + std::to_string(event.chassis) + ';' +
                       std::to_string(event.blade) + ';' + std::to_string(event.port);
    if (event.text) text += ';' + *event.text;
    return text;
}

std::vector<std::string> parts(const std::string& key) {
    std::vector<std::string> result;
    size_t start = 0;
    for (;;) {
        size_t dot = key.find('.', start);
        result.push_back(key.substr(start, dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return result;
}

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool hasKey(const std::string& command, const std::string& key) {
    return startsWith(command, key) && (command.size() == key.size() || command[key.size()] == '.');
}

}  // namespace zel::sim::sml
