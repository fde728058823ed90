// Whole elements of the zone set text, read and written by plain text search and concatenation.
//
// An element is exactly "<name>value</name>": no attribute, entity, comment or escaping, and no notion
// of nesting. Callers build a nested element by writing the inner text first and then writing it as the
// value of the outer one. Stored zone set files are in this form, so values are written and read back
// exactly as they are; a value must therefore not hold the closing tag of its own element.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "zel/base.h"

ZEL_EXTERN_C_BEGIN

// The value of the first complete element `elementname` at or after *offset within the first `datalen`
// bytes of `data`, as a new terminated text that the caller frees; *offset then lies just after the
// closing tag, so that repeated calls walk through the elements of one name. NULL with *offset unchanged
// when there is no such element or memory runs out. The tag matches exactly: "<zone>" is neither
// "<zone a=1>" nor "<zoneset>", and the value ends at the first closing tag, even an inner one.
ZEL_API char* zel_xmlReadElement(const char* data, int datalen, int* offset, const char* elementname);

// Appends the element at *offset of the heap text *data of *datalen bytes, which may start as NULL, 0
// and 0, growing the buffer to exactly the size needed, and keeps the text terminated. 1; 0 with all
// three unchanged when the buffer cannot grow, so that the text written so far stays whole.
ZEL_API int zel_xmlWriteElement(char** data, int* datalen, int* offset, const char* elementname,
                                const char* value);

ZEL_EXTERN_C_END

namespace zel::xml {

using Reallocate = void* (*)(void* buffer, std::size_t size);

// zel_xmlWriteElement with the buffer grown by `reallocate`: tests hand in one that fails.
int writeElement(char** data, int* datalen, int* offset, const char* elementname, const char* value,
                 Reallocate reallocate);

// zel_xmlReadElement without a copy: the value, a view into `text`, with `offset` moved past the closing
// tag; nothing, with `offset` unchanged, when there is no such element at or after it.
std::optional<std::string_view> readElement(std::string_view text, std::size_t& offset,
                                            std::string_view name);
// Where the start tag of `name` next begins at or after `from`, or npos.
std::size_t findStartTag(std::string_view text, std::size_t from, std::string_view name);

// A text composed in place, for documents too large to grow one element at a time: the element's
// start tag, its content and its end tag are appended in turn. May throw std::bad_alloc.
void appendStartTag(std::string& text, std::string_view name);
void appendEndTag(std::string& text, std::string_view name);
void appendElement(std::string& text, std::string_view name, std::string_view value);

}  // namespace zel::xml
