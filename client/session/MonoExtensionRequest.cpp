/*
 * Builds a data object from the lists filled in the scene and hands it, with the command key, to
 * the SFS extension channel.
 */
#include "client/session/MonoExtensionRequest.h"

#include "client/session/SFS.h"

namespace client {

realtime::DataObject MonoExtensionRequest::obj() const {
    realtime::DataObject object;
    for (const auto& e : bools)
        object.PutBool(e.key, e.val);
    for (const auto& e : ints)
        object.PutInt(e.key, e.val);
    for (const auto& e : doubles)
        object.PutDouble(e.key, e.val);
    for (const auto& e : strings)
        object.PutUtfString(e.key, e.val);
    for (const auto& e : intArrays)
        object.PutIntArray(e.key, e.val);
    for (const auto& e : doubleArrays)
        object.PutDoubleArray(e.key, e.val);
    for (const auto& e : stringArrays)
        object.PutUtfStringArray(e.key, e.val);
    return object;
}

void MonoExtensionRequest::Fire() {
    // The object is built anew on each call, so a list changed between two presses counts from the
    // next one.
    SFS::CallExtension(key, obj());
}

} // namespace client
