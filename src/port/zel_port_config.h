// The port configuration record's fields that its read and its write share: the leading settings, which
// both walk in one order, and the converters of the fields with rules of their own.
#pragma once

#include <string>

#include "client/zel_fields.h"
#include "zel/port.h"

namespace zel::port::config {

using C = ZEL_PORT_CONFIG_T;

inline constexpr std::size_t kMaxSymbolicName = sizeof(ZEL_STRING_T) - 1;

// Firmware gates of the later settings.
inline constexpr unsigned int kScanRevision = 0x010500FF;
inline constexpr unsigned int kPDiscRevision = 0x02FFFFFF;
inline constexpr unsigned int kPerfTuningRevision = 0x0400FFFF;

// What the write's converters check a change against, besides the switch's facts (Facts::context).
struct WriteContext {
    std::string speeds;     // the port's FC speed list, empty when unreadable
    std::string ethSpeeds;  // its Ethernet speed list
    ZEL_PORT_HWTYPE_T hwType = ZEL_PHWT_UNKNOWN;
    int port = 0;
    const C* current = nullptr;
};

inline const WriteContext& contextOf(const fields::Facts& facts) {
    return *static_cast<const WriteContext*>(facts.context);
}

// Whether `speed` is one of the items of a speed list; blanks and tabs before an item do not count.
bool offered(const std::string& list, ZEL_LINKSPEED_T speed);

// LinkSpeed: automatic needs a choice of speeds, any other one must be offered.
struct LinkSpeed : fields::Plain<fields::at<&C::LinkSpeed>, ZEL_LINKSPEED_UNKNOWN> {
    static ZEL_RESULT_T read(C& record, const char* value, const fields::Facts& facts);
    static ZEL_RESULT_T write(const C& record, std::string& value, const fields::Facts& facts);
};

// MFSEnable: "True" is a lock, read as a full one (the switch-wide key tells a partial one); a normal
// mode is written "False", either lock "True", any other mode is refused.
struct MfsMode : fields::Plain<fields::at<&C::MFSMode>, ZEL_MFS_UNKNOWN> {
    static ZEL_RESULT_T read(C& record, const char* value, const fields::Facts& facts);
    static ZEL_RESULT_T write(const C& record, std::string& value, const fields::Facts& facts);
};

// RSCNEnable carries two members: the I/O stream guard (RSCN form) and the plain flag. A changed guard
// is written in its form; only a changed flag writes the flag.
struct StreamGuard {
    static ZEL_RESULT_T read(C& record, const char* value, const fields::Facts& facts);
    static ZEL_RESULT_T write(const C& record, std::string& value, const fields::Facts& facts);
    static bool same(const C& left, const C& right);
    static void makeAbsent(C& record);
    static bool isAbsent(const C& record);
};

inline constexpr fields::Field<C> kLinkSpeed{&LinkSpeed::read, &LinkSpeed::write, &LinkSpeed::same,
                                             &LinkSpeed::makeAbsent, &LinkSpeed::isAbsent};
inline constexpr fields::Field<C> kMfsMode{&MfsMode::read, &MfsMode::write, &MfsMode::same,
                                           &MfsMode::makeAbsent, &MfsMode::isAbsent};
inline constexpr fields::Field<C> kStreamGuard{&StreamGuard::read, &StreamGuard::write, &StreamGuard::same,
                                               &StreamGuard::makeAbsent, &StreamGuard::isAbsent};

// The settings that the read asks first and the write sends first, in the same order: each row drives
// the read, the comparison and the setting of its field. Both go on with rows of their own, since the
// later settings stand in another order and convert otherwise.
inline constexpr std::size_t kLeadingSettings = 21;
extern const fields::Row<C> kLeadingRows[kLeadingSettings];

}  // namespace zel::port::config
