#include "client/zel_entry.h"

#include <algorithm>
#include <cstring>

#include "client/zel_admin.h"

namespace zel {

ZEL_RESULT_T Call::notNull(const void* pointer, const char* what) const {
    return pointer != nullptr ? ZEL_SUCCESS : trace::nullArgument(name_, what);
}

ZEL_RESULT_T Call::text(const char* value, const char* what, std::size_t maxLength) const {
    ZEL_TRY(notNull(value, what));
    if (std::strlen(value) <= maxLength) return ZEL_SUCCESS;
    trace::line(ZEL_TRACE_WARNINGS, name_, "ZEL_ERR_STRING_TOO_LARGE: %s", what);
    return ZEL_ERR_STRING_TOO_LARGE;
}

ZEL_RESULT_T Call::text(const char* value, std::size_t size, const char* what, std::size_t maxLength) const {
    ZEL_TRY(notNull(value, what));
    if (strnlen(value, size) <= std::min(maxLength, size - 1)) return ZEL_SUCCESS;
    trace::line(ZEL_TRACE_WARNINGS, name_, "ZEL_ERR_STRING_TOO_LARGE: %s", what);
    return ZEL_ERR_STRING_TOO_LARGE;
}

ZEL_RESULT_T Call::value(bool ok, const char* what) const {
    if (ok) return ZEL_SUCCESS;
    trace::line(ZEL_TRACE_WARNINGS, name_, "ZEL_ERR_INVALID_VALUE: %s", what);
    return ZEL_ERR_INVALID_VALUE;
}

bool isKeyComponent(const char* value, Call::KeyPlace place) {
    const char* forbidden = place == Call::KeyPlace::kMiddle ? ";." : ";";
    return value != nullptr && std::strpbrk(value, forbidden) == nullptr;
}

ZEL_RESULT_T Call::keyComponent(const char* value, const char* what, KeyPlace place) const {
    ZEL_TRY(notNull(value, what));
    return this->value(isKeyComponent(value, place), what);
}

ZEL_RESULT_T Call::feature(ZEL_SWITCHFEATURE_T wanted) const {
    const ZEL_RESULT_T rc = zel_connCheckFeature(connection_, wanted);
    return rc == ZEL_SUCCESS ? ZEL_SUCCESS : ZEL_ERR_COMMAND_NOT_SUPPORTED;
}

ZEL_RESULT_T Call::feature(ZEL_SWITCHFEATURE_T wanted, const char* featureName) const {
    const ZEL_RESULT_T rc = zel_connCheckFeature(connection_, wanted);
    if (rc != ZEL_SUCCESS) trace::line(ZEL_TRACE_WARNINGS, name_, "ERROR: %s not supported", featureName);
    return rc;
}

ZEL_RESULT_T Call::notTransparent() const {
    if (zel_connGetOperatingMode(connection_) != ZEL_OM_TRANSPARENT) return ZEL_SUCCESS;
    trace::line(ZEL_TRACE_WARNINGS, name_, "ZEL_ERR_NOT_SUPPORTED_BY_MODE: in ZEL_OM_TRANSPARENT");
    return ZEL_ERR_NOT_SUPPORTED_BY_MODE;
}

ZEL_RESULT_T Call::check(bool ok, ZEL_RESULT_T rc, const char* text) const {
    if (ok) return ZEL_SUCCESS;
    trace::line(ZEL_TRACE_WARNINGS, name_, "%s", text);
    return rc;
}

ZEL_RESULT_T Call::revisionAbove(unsigned int threshold) const {
    return zel_connGetRevision(connection_) > threshold ? ZEL_SUCCESS : ZEL_ERR_COMMAND_NOT_SUPPORTED;
}

ZEL_RESULT_T Call::notDeferred() const {
    int inDeferred = 0;
    ZEL_TRY(zel_mgmtIsDeferredModeActive(connection_, &inDeferred));
    if (inDeferred == 0) return ZEL_SUCCESS;
    trace::line(ZEL_TRACE_ERRS, name_, "Early exit: Function not available in deferred mode");
    return ZEL_ERR_DEFERRED_MODE_ACTIVE;
}

}  // namespace zel
