// The framing scan over a stream of received bytes, taken message by message as the agent thread takes
// them; each framed message is then read as a notification, as the thread reads unsolicited ones.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz_target.h"
#include "session/zel_comagent.h"
#include "session/zel_events.h"

ZEL_FUZZ_TARGET(framing) {
    std::vector<unsigned char> stream(data, data + size);
    while (!stream.empty()) {
        // A buffer of exactly the bytes held, so that a read beyond them is caught.
        std::vector<unsigned char> held(stream);
        int length = 0;
        int offset = 0;
        const int found =
            zel_FindUtilMsgInBuffer(held.data(), static_cast<int>(held.size()), &length, &offset);
        const auto heldSize = static_cast<long>(held.size());
        if (offset < 0 || offset > heldSize) std::abort();
        if (found == 0) {
            if (offset == 0) break;  // what is left may still start a message
            stream.erase(stream.begin(), stream.begin() + offset);
            continue;
        }
        if (length <= 0 || static_cast<long>(offset) + length > heldSize) std::abort();
        std::vector<unsigned char> message(held.begin() + offset, held.begin() + offset + length);
        ZEL_EVENTOBJ_T event;
        zel_enParseEvent(message.data(), length, &event);
        if (std::memchr(event.Tag, '\0', sizeof event.Tag) == nullptr) std::abort();
        stream.erase(stream.begin(), stream.begin() + offset + length);
    }
    return 0;
}
