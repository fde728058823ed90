#include "client/zel_fields.h"

#include "session/zel_connection.h"
#include "session/zel_session.h"

namespace zel::fields {

Facts factsOf(ZEL_CONNECTION_T* connection) {
    Facts facts;
    facts.connection = connection;
    facts.revision = zel_connGetRevision(connection);
    facts.platform = zel_connGetPlatform(connection);
    facts.mode = zel_connGetOperatingMode(connection);
    // A session that cannot be read has no feature: every feature gate stays closed.
    if (zel_sessionGetFeatures(connection->session, &facts.features) != ZEL_SUCCESS) facts.features = {};
    return facts;
}

std::string fill(const char* pattern, std::initializer_list<int> numbers) {
    std::string text;
    const int* next = numbers.begin();
    for (const char* p = pattern; *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] == 'd' && next != numbers.end()) {
            text += std::to_string(*next++);
            ++p;
        } else {
            text += *p;
        }
    }
    return text;
}

}  // namespace zel::fields
