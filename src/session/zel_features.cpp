#include "session/zel_features.h"

namespace zel::features {

bool inFirstRequest(ZEL_SWITCHFEATURE_T number) {
    return (number >= ZEL_SF_ZONING && number <= ZEL_SF_EMBEDDED_GUI) ||
           (number >= ZEL_SF_SSL && number <= ZEL_SF_CIM) ||
           (number >= ZEL_SF_MS && number <= ZEL_SF_VEPORTS);
}

bool inSecondRequestBeforeVersion(ZEL_SWITCHFEATURE_T number) {
    return number >= ZEL_SF_RESETFACTORY && number <= ZEL_SF_CALLHOME_TECH;
}

bool inSecondRequestAfterVersion(ZEL_SWITCHFEATURE_T number) {
    return number >= ZEL_SF_ZONING_CONTEXT && number <= ZEL_SF_ENHANCED_DIAGS;
}

namespace {

void join(std::string& text, const char* key) {
    if (!text.empty()) text += ';';
    text += key;
}

}  // namespace

std::string firstRequest() {
    std::string text;
    for (const char* key : kFirstLeading) join(text, key);
    for (const Feature& feature : kTable) {
        if (inFirstRequest(feature.number)) join(text, feature.key);
    }
    return text;
}

std::string secondRequest() {
    std::string text;
    for (const Feature& feature : kTable) {
        if (inSecondRequestBeforeVersion(feature.number)) join(text, feature.key);
    }
    join(text, kActiveVersionKey);
    for (const Feature& feature : kTable) {
        if (inSecondRequestAfterVersion(feature.number)) join(text, feature.key);
    }
    return text;
}

void preset(ZEL_RAWFEATURES_T& features, ZEL_PLATFORM_T platform) {
    const bool castrel = platform == ZEL_PFM_CASTREL;
    for (const Feature& feature : kTable) {
        char& value = features.enabled[feature.number];
        switch (feature.preset) {
            case kOff:
                value = 0;
                break;
            case kOn:
                value = 1;
                break;
            case kOffButCastrel:
                value = castrel ? 1 : 0;
                break;
            case kOnButCastrel:
                value = castrel ? 0 : 1;
                break;
            case kKept:
                break;
        }
    }
}

}  // namespace zel::features
