/*
 * Gives each test its own engine, folders and recorders, and takes them down again. The order
 * matters: folders are set before the engine starts and removed only after it has ended, because
 * ending it saves settings.
 */
#include "engine/testing/EngineFixture.h"

#include "engine/core/Application.h"
#include "engine/input/InputModule.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/ui/TestScreenCapture.h"

#include <atomic>
#include <string>
#include <unistd.h>

namespace engine {

namespace {
// The process id separates parallel test processes and the counter separates fixtures within one.
// Process 4711, counter 0 and test "Works/0" give a name ending in "4711-0-Works_0"; the '/' of
// parameterised tests would otherwise make a subfolder.
std::filesystem::path MakeTempDir() {
    static std::atomic<int> counter{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name =
        "marigolds-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    if (info != nullptr)
        name += std::string("-") + info->name();
    for (char& c : name)
        if (c == '/')
            c = '_';
    auto dir = std::filesystem::temp_directory_path() / name;
    // A process id can come round again, so leftovers under the same name are cleared.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "config");
    std::filesystem::create_directories(dir / "data");
    return dir;
}
} // namespace

EngineFixture::EngineFixture() : tempDir_(MakeTempDir()) {
    PlayerPrefs::SetFolder((tempDir_ / "config").string());
    Application::SetPersistentDataPath((tempDir_ / "data").string());
    capture_ = std::make_unique<ScopedLogCapture>();
    RestartEngine();
}

// Until RestartEngine is called, engine(), StepFrames and AdvanceSeconds have no engine to work
// on.
void EngineFixture::ShutdownEngine() {
    engine_.reset();
}

void EngineFixture::RestartEngine() {
    // Reset first, since the assignment alone would build the new engine while the old one still
    // lived.
    engine_.reset();
    engine_ = std::make_unique<Engine>();
    browser_ = std::make_shared<RecordingUrlOpener>();
    Application::SetUrlOpener(browser_);
    screenCapture_ = std::make_shared<TestScreenCapture>();
    ScreenCapture::Set(screenCapture_);
}

EngineFixture::~EngineFixture() {
    engine_.reset();
    capture_.reset();
    PlayerPrefs::SetFolder("");
    Application::SetPersistentDataPath("");
    // With an error_code a failed removal is ignored instead of throwing from the destructor.
    std::error_code ec;
    std::filesystem::remove_all(tempDir_, ec);
}

bool EngineFixture::Click(GameObject* object) {
    return InputModule::ClickObject(object);
}

void EngineFixture::ClickAt(Vector2 screenPosition) {
    InputModule::Click(screenPosition);
}

bool EngineFixture::Drag(GameObject* from, GameObject* to) {
    return InputModule::DragObject(from, to);
}

void EngineFixture::Type(InputField* field, std::string_view text, bool submit) {
    InputModule::TypeInto(field, text, submit);
}

void EngineFixture::PressBack() {
    InputModule::KeyDown(KeyCode::Escape);
    InputModule::KeyUp(KeyCode::Escape);
    StepFrames(1);
}

} // namespace engine
