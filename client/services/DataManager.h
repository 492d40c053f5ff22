#pragma once

#include "PersistedData.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace client {

// Keeps one PersistedData record in a file of the persistent data folder ("/screenshot.png",
// which holds the record, not a picture). The password field `p` is never written to the file:
// it is kept in the platform's credential store. Frame loop only.
class DataManager : public engine::Component {
public:
    // Set up in the scene; replaced by the file's record when there is one.
    PersistedData data;

    static engine::Ref<DataManager> instance;
    static PersistedData persistentData;
    static std::string fileLocation;

    // Writes persistentData to fileLocation; a failure is logged and the old file stays.
    static void save();
    // Reads the record from fileLocation, when the file exists and holds one.
    static void load();
    // save(), for a button.
    void saveIns();

protected:
    void Awake() override;
};

} // namespace client
