// The library's version texts, as the public calls and the trace report them.
#pragma once

namespace zel {

inline constexpr char kVersion[] = "4.4.0.4";
inline constexpr char kInternalVersion[] = "REL_VUVIDE_4.4.0.4";

}  // namespace zel
