#pragma once

#include "realtime/ClientEvent.h"
#include "realtime/DataArray.h"
#include "realtime/DataObject.h"

#include <string>

namespace client {

/// Text dumps of the extension channel's data, for diagnostics. Values under "password", "p" and
/// "accessToken" (at any depth) are shown as "***", so a dump can go to the log.
class SFSExt {
public:
    /// One line per key: "[kind] key: " then the value's text, or its elements for an array.
    static std::string GetDumpFull(const realtime::DataObject& object);
    /// Each element's text after a line break.
    static std::string GetCollectionDump(const realtime::DataArray& collection);
    /// The same for a typed array value; empty for a value that is not a collection.
    static std::string GetCollectionDump(const realtime::DataValue& collection);
    /// "\nType: ", the event's type, "\nParams: ", then one "\nkey value" per argument.
    static std::string GetDumpFull(const realtime::ClientEvent& event);

    /// True for the keys whose values never appear in a dump.
    static bool IsSecretKey(std::string_view key);
};

} // namespace client
