// A zone set read from text; one that reads is written back and read again, and must give the same text.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz_target.h"
#include "zel/zoning.h"

ZEL_FUZZ_TARGET(zonesetxml) {
    // A buffer of exactly the input, without a terminator, so that a read beyond it is caught.
    std::vector<char> text(data, data + size);
    ZEL_FZS_ZONESET_T zoneset = zel_ZonesetCreateFromXML(static_cast<int>(size), text.data());
    if (zoneset == nullptr) return 0;
    int savedSize = 0;
    char* saved = nullptr;
    if (zel_ZonesetSaveToXML(zoneset, &savedSize, &saved) == ZEL_SUCCESS) {
        ZEL_FZS_ZONESET_T again = zel_ZonesetCreateFromXML(savedSize, saved);
        if (again == nullptr) std::abort();
        int resavedSize = 0;
        char* resaved = nullptr;
        if (zel_ZonesetSaveToXML(again, &resavedSize, &resaved) != ZEL_SUCCESS) std::abort();
        if (std::strcmp(saved, resaved) != 0) std::abort();
        std::free(resaved);
        zel_ZonesetDestroy(&again);
    }
    std::free(saved);
    zel_ZonesetDestroy(&zoneset);
    return 0;
}
