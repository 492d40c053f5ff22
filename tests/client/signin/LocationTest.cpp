/*
 * Drives the location component through a scripted location service and a scripted permission set,
 * and checks what reaches MyInfo, the log and the warning panel. The fixture installs both in the
 * device layer before a component is created, and the tests then change their state between
 * simulated seconds. Tests that loop destroy the component and clear the log at the end of a pass,
 * so the next pass cannot be satisfied by earlier messages.
 */
#include "client/signin/Location.h"

#include "client/session/MyInfo.h"
#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/device/TestLocationService.h"
#include "engine/device/TestPermissions.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Label.h"

namespace {

using engine::LocationServiceStatus;

class LocationTest : public engine::EngineFixture {
protected:
    LocationTest() {
        service = std::make_shared<engine::TestLocationService>();
        // 12.5 and 77.25 have exact binary forms, so the float reading can be compared with double
        // literals without a tolerance.
        service->reading = {12.5f, 77.25f, 900.0f, 5.0f, 1700000000.0};
        engine::Device::SetLocation(service);
        permissions = std::make_shared<engine::TestPermissions>();
        permissions->granted = {client::Location::kCoarseLocation, client::Location::kFineLocation};
        engine::Device::SetPermissions(permissions);
    }

    // The component with its warning panel, as a scene sets it up.
    client::Location* Create() {
        // The panel starts inactive, so finding it active later proves that the component showed
        // it. Both references are assigned before the frame is stepped, so they are in place for
        // what the component does in that frame.
        auto* root = engine::GameObject::Create("Location");
        auto* warning = engine::GameObject::Create("locationWarning", root);
        warning->SetActive(false);
        auto* text = engine::GameObject::Create("text", warning)->AddComponent<engine::Label>();
        auto* location = root->AddComponent<client::Location>();
        location->locationWarning = warning;
        location->locationWarningText = text;
        StepFrames(1);
        return location;
    }
    // Needs the active panel as well as the exact text, since a text inside a hidden panel never
    // reaches the player.
    bool WarningShows(const std::string& text, client::Location* location) {
        return location->locationWarning->activeSelf() &&
               location->locationWarningText->text == text;
    }

    std::shared_ptr<engine::TestLocationService> service;
    std::shared_ptr<engine::TestPermissions> permissions;
};

TEST_F(LocationTest, AReadingWithinTheBudgetGoesToMyInfoAndStopsTheService) {
    // With 0 waits the service runs as soon as it is started; 19 is the last whole second before
    // the limit of twenty.
    for (int waits : {0, 1, 19}) {
        SCOPED_TRACE(waits);
        // These fields are static and would still hold the previous pass's reading, which would
        // let a pass without a reading succeed.
        client::MyInfo::latitude = client::MyInfo::longitude = 0;
        service->statusOnStart =
            waits == 0 ? LocationServiceStatus::Running : LocationServiceStatus::Initializing;
        auto* location = Create();
        if (waits > 0) {
            // The status changes halfway between whole seconds, away from the moment of a check.
            // For 19 waits the clock stands at 18.5 when the service starts running, and one more
            // second carries it past 19 to 19.5.
            AdvanceSeconds(waits - 0.5);
            service->currentStatus = LocationServiceStatus::Running;
            AdvanceSeconds(1.0);
        }
        EXPECT_DOUBLE_EQ(client::MyInfo::latitude, 12.5);
        EXPECT_DOUBLE_EQ(client::MyInfo::longitude, 77.25);
        EXPECT_EQ(service->currentStatus, LocationServiceStatus::Stopped);
        EXPECT_TRUE(Logged("Location known, within 5 m"));
        EXPECT_FALSE(Logged("12.5") || Logged("77.25")) << "the position is not logged";
        EXPECT_FALSE(location->locationWarning->activeSelf());
        engine::Destroy(location->gameObject());
        StepFrames(1);
        log().Clear();
    }
}

TEST_F(LocationTest, StillInitialisingAfterTheTwentiethWaitTimesOut) {
    auto* location = Create();
    // At 19.5 seconds the twentieth wait is still in progress; the further second ends at 20.5,
    // past the limit.
    AdvanceSeconds(19.5);
    EXPECT_FALSE(location->locationWarning->activeSelf());
    AdvanceSeconds(1.0);
    EXPECT_TRUE(WarningShows("Unable to determine device location!", location));
    EXPECT_TRUE(Logged("Timed out"));
    EXPECT_EQ(service->stops, 0) << "the service is left running";
    EXPECT_DOUBLE_EQ(client::MyInfo::latitude, 0);
}

TEST_F(LocationTest, RefusalsShowTheirWarningsAndRestryTriesAgain) {
    struct Case {
        const char* name;
        bool permission;
        bool enabled;
        LocationServiceStatus onStart;
        const char* warning;
        const char* debug;
    };
    // The first two warnings differ only in the capital S of the second, so the exact comparison
    // also tells which check refused.
    const Case cases[] = {
        {"permission", false, true, LocationServiceStatus::Running, "Enable Location service!",
         nullptr},
        {"switched off", true, false, LocationServiceStatus::Running, "Enable Location Service!",
         nullptr},
        {"failed", true, true, LocationServiceStatus::Failed,
         "Unable to determine device location!", "Unable to determine device location"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts with no permission and no recorded request, so the request count checked
        // below belongs to this row alone.
        permissions->requests.clear();
        permissions->granted.clear();
        permissions->grantOnRequest = false;
        if (c.permission) {
            permissions->granted = {client::Location::kCoarseLocation,
                                    client::Location::kFineLocation};
        }
        service->enabledByUser = c.enabled;
        service->statusOnStart = c.onStart;
        auto* location = Create();
        EXPECT_TRUE(WarningShows(c.warning, location));
        if (c.debug) {
            EXPECT_TRUE(Logged(c.debug));
        }
        // The component asks once when the permission is missing and not at all when it is already
        // granted.
        EXPECT_EQ(permissions->requests.size(), c.permission ? 0u : 1u);

        // Put right (the fine permission granted when asked for), then Retry: the warning goes
        // and a reading comes.
        permissions->granted.insert(client::Location::kCoarseLocation);
        permissions->grantOnRequest = true;
        service->enabledByUser = true;
        service->statusOnStart = LocationServiceStatus::Running;
        location->Restry();
        // The warning has to go during the call itself, before a frame has passed; the reading is
        // given one frame to arrive.
        EXPECT_FALSE(location->locationWarning->activeSelf());
        StepFrames(1);
        EXPECT_TRUE(Logged("Location known"));
        engine::Destroy(location->gameObject());
        StepFrames(1);
        log().Clear();
    }
}

} // namespace
