/*
 * Words a refusal by building a DataError, without throwing it, and keeping its text.
 */
#include "server/core/RequestParams.h"

#include "realtime/DataError.h"

namespace server {

void RequestParams::Refuse(std::string_view key, realtime::DataKind expected,
                           const realtime::DataValue* actual) {
    if (refusal_) {
        return;
    }
    // A null `actual` means the key is absent, so no found kind is given.
    refusal_ = realtime::DataError(std::string(key), expected,
                                   actual ? std::optional(actual->kind()) : std::nullopt)
                   .what();
}

} // namespace server
