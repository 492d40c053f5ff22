/*
 * Builds the parameter objects for logging in and signing up, with fixed contact and device
 * values, so that a test chooses only the name, the password and, if it matters, the version or
 * type. TablesFixture sends both with the same name and password, so the account made by the
 * sign-up is the one then logged in to.
 */
#pragma once

// The parameters of the sign-in commands as the app sends them (docs/protocol.md, section 11).

#include "realtime/DataObject.h"

#include <string>

namespace testing_support {

inline realtime::DataObject LoginParams(const std::string& name, const std::string& password,
                                        const std::string& version = "1.2.0") {
    realtime::DataObject params;
    params.PutUtfString("u", name);
    params.PutUtfString("p", password);
    params.PutUtfString("dt", "Android");
    params.PutUtfString("version", version);
    return params;
}

inline realtime::DataObject SignUpParams(const std::string& name, const std::string& password,
                                         const std::string& type = "normal") {
    realtime::DataObject params;
    params.PutUtfString("u", name);
    params.PutUtfString("p", password);
    params.PutUtfString("n", name);
    // The values from here to "di" are the same on every call, so sign-ups under different names
    // still share them.
    params.PutUtfString("e", "player@example.test");
    params.PutUtfString("m", "+91 98765 43210");
    params.PutUtfString("image", "");
    params.PutUtfString("referral", "");
    params.PutUtfString("dt", "Android");
    params.PutUtfString("di", "device-1");
    params.PutUtfString("version", "1.2.0");
    params.PutUtfString("t", type);
    return params;
}

} // namespace testing_support
