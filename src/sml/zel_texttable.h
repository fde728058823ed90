// One {text, value} table per enumeration, read in both directions.
//
// Switch texts are matched whole and case-sensitively, the first row that matches winning. A value
// goes back to the text of its first row that is read that way; several texts may read as one value
// ("Down" and "Downed"), and a value may be written with a text the switch never sends ("Unknown"), so
// a row says which ways it serves.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace zel::text {

// The switch's words for a value without a text of its own and for a value it does not know.
inline constexpr char kOther[] = "Other";
inline constexpr char kUnknown[] = "Unknown";

enum class Way : unsigned char {
    Both,
    Read,  // switch text to value only
    Write  // value to switch text only
};

template <typename T>
struct Row {
    const char* text;
    T value;
    Way way = Way::Both;
};

template <typename T, std::size_t N>
struct Table {
    std::array<Row<T>, N> rows;
    T ifNull;               // read from a NULL text
    T noMatch;              // read from a text without a row
    const char* otherText;  // written for a value without a row
};

// Deduces the row count from the list of rows.
template <typename T, std::size_t N>
constexpr Table<T, N> table(T ifNull, T noMatch, const char* otherText, const Row<T> (&rows)[N]) {
    Table<T, N> result{{}, ifNull, noMatch, otherText};
    for (std::size_t i = 0; i < N; ++i) result.rows[i] = rows[i];
    return result;
}

template <typename T, std::size_t N>
T read(const Table<T, N>& table, const char* text) {
    if (text == nullptr) return table.ifNull;
    for (const Row<T>& row : table.rows) {
        if (row.way != Way::Write && std::strcmp(row.text, text) == 0) return row.value;
    }
    return table.noMatch;
}

template <typename T, std::size_t N>
const char* write(const Table<T, N>& table, T value) {
    for (const Row<T>& row : table.rows) {
        if (row.way != Way::Read && row.value == value) return row.text;
    }
    return table.otherText;
}

// The value of the first row whose text occurs anywhere in `text`, in row order; `noMatch` when none.
template <typename T, std::size_t N>
T readContained(const std::array<Row<T>, N>& rows, const char* text, T noMatch) {
    const std::string_view haystack(text);
    for (const Row<T>& row : rows) {
        if (haystack.find(row.text) != std::string_view::npos) return row.value;
    }
    return noMatch;
}

}  // namespace zel::text
