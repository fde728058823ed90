// The XML element reader and writer of the zone set import and export.
#include "foundation/zel_xml.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

constexpr std::string_view kOpenLead = "<";
constexpr std::string_view kCloseLead = "</";

// Where the tag `lead` `name` ">" next begins at or after `from`, or npos.
std::size_t findTag(std::string_view text, std::size_t from, std::string_view lead, std::string_view name) {
    const std::size_t tagLength = lead.size() + name.size() + 1;
    for (std::size_t at = text.find('<', from); at != std::string_view::npos && text.size() - at >= tagLength;
         at = text.find('<', at + 1)) {
        const std::string_view tag = text.substr(at, tagLength);
        if (tag.starts_with(lead) && tag.substr(lead.size(), name.size()) == name && tag.back() == '>') {
            return at;
        }
    }
    return std::string_view::npos;
}

char* put(char* at, std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

}  // namespace

namespace zel::xml {

int writeElement(char** data, int* datalen, int* offset, const char* elementname, const char* value,
                 Reallocate reallocate) {
    if (data == nullptr || datalen == nullptr || offset == nullptr || elementname == nullptr ||
        value == nullptr) {
        return 0;
    }
    const bool unallocated = *data == nullptr;
    const int capacity = unallocated ? 0 : *datalen;
    if (*offset < 0 || *offset > capacity) return 0;

    const std::string_view name(elementname);
    const std::string_view text(value);
    const std::size_t elementLength = 2 * name.size() + text.size() + 5;
    const std::size_t needed = static_cast<std::size_t>(*offset) + elementLength + 1;
    // The length and offset are ints: a text they cannot describe cannot grow either.
    if (needed > static_cast<std::size_t>(INT_MAX)) return 0;

    if (unallocated || needed > static_cast<std::size_t>(capacity)) {
        void* grown = reallocate(*data, needed);
        if (grown == nullptr) return 0;
        *data = static_cast<char*>(grown);
        *datalen = static_cast<int>(needed);
    }
    char* at = *data + *offset;
    at = put(at, kOpenLead);
    at = put(at, name);
    at = put(at, ">");
    at = put(at, text);
    at = put(at, kCloseLead);
    at = put(at, name);
    at = put(at, ">");
    *at = '\0';
    *offset += static_cast<int>(elementLength);
    return 1;
}

std::size_t findStartTag(std::string_view text, std::size_t from, std::string_view name) {
    return findTag(text, from, kOpenLead, name);
}

std::optional<std::string_view> readElement(std::string_view text, std::size_t& offset,
                                            std::string_view name) {
    if (offset > text.size()) return std::nullopt;
    const std::size_t open = findTag(text, offset, kOpenLead, name);
    if (open == std::string_view::npos) return std::nullopt;
    const std::size_t valueStart = open + kOpenLead.size() + name.size() + 1;
    const std::size_t close = findTag(text, valueStart, kCloseLead, name);
    if (close == std::string_view::npos) return std::nullopt;
    offset = close + kCloseLead.size() + name.size() + 1;
    return text.substr(valueStart, close - valueStart);
}

void appendStartTag(std::string& text, std::string_view name) {
    text.append(kOpenLead).append(name).append(">");
}

void appendEndTag(std::string& text, std::string_view name) {
    text.append(kCloseLead).append(name).append(">");
}

void appendElement(std::string& text, std::string_view name, std::string_view value) {
    appendStartTag(text, name);
    text.append(value);
    appendEndTag(text, name);
}

}  // namespace zel::xml

extern "C" {

ZEL_API char* zel_xmlReadElement(const char* data, int datalen, int* offset, const char* elementname) {
    if (data == nullptr || offset == nullptr || elementname == nullptr || datalen < 0 || *offset < 0 ||
        *offset > datalen) {
        return nullptr;
    }
    std::size_t at = static_cast<std::size_t>(*offset);
    const std::optional<std::string_view> value =
        zel::xml::readElement(std::string_view(data, static_cast<std::size_t>(datalen)), at, elementname);
    if (!value) return nullptr;
    auto* copy = static_cast<char*>(std::calloc(value->size() + 1, 1));
    if (copy == nullptr) return nullptr;
    std::memcpy(copy, value->data(), value->size());
    *offset = static_cast<int>(at);
    return copy;
}

ZEL_API int zel_xmlWriteElement(char** data, int* datalen, int* offset, const char* elementname,
                                const char* value) {
    return zel::xml::writeElement(data, datalen, offset, elementname, value,
                                  [](void* buffer, std::size_t size) { return std::realloc(buffer, size); });
}

}  // extern "C"
