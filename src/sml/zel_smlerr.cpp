// The switch's SML error numbers as library results.
#include <array>

#include "sml/zel_smlcnv.h"

namespace {

// Numbers first to last give `result`, or, for a row that `follows`, result + (number - first), so
// that a run of switch codes lands on a run of library codes in the same order.
struct ErrorRange {
    int first;
    int last;
    int result;
    bool follows;
};

constexpr int kLastSmlError = 545;

// Read top to bottom; the first row that holds a number decides.
constexpr std::array<ErrorRange, 48> kErrorMap{{
    {0, 0, ZEL_SUCCESS, false},
    {96, 96, ZEL_SUCCESS, false},  // not in admin mode: the setting counts as done
    {1, 1, ZEL_ERR_ADMIN_RIGHTS_REQUIRED, false},
    {2, 4, ZEL_ERR_BAD_SML_CMD, false},
    {5, 5, ZEL_ERR_INVALID_VALUE, false},
    {13, 13, ZEL_ERR_INVALID_VALUE, false},
    {77, 77, ZEL_ERR_INVALID_VALUE, false},
    {6, 6, ZEL_ERR_INVALID_INSTANCE, false},
    {8, 12, ZEL_ERR_ILLEGAL_SML_CMD, false},
    {21, 21, ZEL_ERR_ADMIN_LOCKED, false},
    {24, 24, ZEL_ERR_SML_END_OF_LIST, false},
    {51, 51, ZEL_ERR_MSGHDR_INVALID_STATE, false},
    {118, 118, ZEL_ERR_MSGHDR_INVALID_STATE, false},
    {52, 52, ZEL_ERR_ZONESET_ALREADY_EXISTS, false},
    {53, 53, ZEL_ERR_ZONESET_NOT_FOUND, false},
    {54, 56, ZEL_ERR_ZONE_FAILED, false},
    {60, 64, ZEL_ERR_ZONE_FAILED, false},
    {57, 57, ZEL_ERR_ZONE_ALREADY_EXISTS, false},
    {58, 59, ZEL_ERR_ZONE_NOT_FOUND, false},
    {65, 65, ZEL_ERR_MEMBER_NOT_FOUND, false},
    {69, 69, ZEL_ERR_MEMBER_ALREADY_EXISTS, false},
    {84, 84, ZEL_ERR_USER_NOT_FOUND, false},
    {85, 85, ZEL_ERR_USER_ALREADY_EXISTS, false},
    {90, 90, ZEL_ERR_NOT_ADMINISTRATOR, false},
    {98, 98, ZEL_ERR_PORT_TEST_IN_PROGRESS, false},
    {100, 100, ZEL_ERR_NO_ACTIVE_ZONESET, false},
    {113, 113, ZEL_ERR_INVALID_PORT_STATE, false},
    {125, 125, ZEL_ERR_NO_TEST_TO_CANCEL, false},
    {130, 130, ZEL_ERR_SUBSTATE_OVERRIDEN, false},
    {144, 144, ZEL_ERR_SUBSTATE_OVERRIDEN, false},
    {131, 136, ZEL_ERR_INVALID_DATE, false},
    {139, 140, ZEL_ERR_INVALID_FRAME_SIZE, false},
    {143, 143, ZEL_ERR_COMMAND_NOT_SUPPORTED, false},
    {146, 146, ZEL_ERR_DEVICE_NOT_FOUND, false},
    {149, 149, ZEL_ERR_INVALID_CREDIT_VALUE, false},
    {216, 216, ZEL_ERR_INVALID_CREDIT_VALUE, false},
    {166, 166, ZEL_ERR_DUPLICATE_OBJECT, false},
    {171, 171, ZEL_ERR_DUPLICATE_OBJECT, false},
    {181, 181, ZEL_ERR_DUPLICATE_OBJECT, false},
    {167, 167, ZEL_ERR_SEC_SET_NOT_FOUND, false},
    {172, 172, ZEL_ERR_SEC_GROUP_NOT_FOUND, false},
    {178, 178, ZEL_ERR_SEC_MEMBER_NOT_FOUND, false},
    {182, 182, ZEL_ERR_NO_ACTIVE_SECURITYSET, false},
    {184, 187, ZEL_ERR_OBJECT_LIMIT_EXCEEDED, false},
    {193, 193, ZEL_ERR_SEC_DUP_GROUP_TYPES, false},
    {195, 205, ZEL_ERR_HOTRESET_BS_ERROR, true},  // through ZEL_ERR_HOTRESET_APP_ERROR
    {213, 213, ZEL_ERR_NOT_SUPERUSER, false},
    {1, kLastSmlError, ZEL_SMLERR_START + 1, true},  // the switch's own code, ZEL_SMLERR_*
}};

static_assert(ZEL_ERR_HOTRESET_APP_ERROR - ZEL_ERR_HOTRESET_BS_ERROR == 205 - 195);
static_assert(ZEL_SMLERR_START + kLastSmlError == ZEL_SMLERR_END - 1);

}  // namespace

extern "C" ZEL_API ZEL_RESULT_T zel_smlCnvToZELError(int smlerror) {
    for (const ErrorRange& range : kErrorMap) {
        if (smlerror < range.first || smlerror > range.last) continue;
        const int offset = range.follows ? smlerror - range.first : 0;
        return static_cast<ZEL_RESULT_T>(range.result + offset);
    }
    return ZEL_ERR_SYSTEM_MGR_ERROR;
}
