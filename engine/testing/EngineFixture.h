#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Vector.h"
#include "engine/log/CaptureSink.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string_view>

namespace engine {

class GameObject;
class InputField;
class RecordingUrlOpener;
class TestScreenCapture;

// A headless engine on the virtual clock for one test, with its own temporary settings and
// data folders, a log capture, a recording browser and a test screen capture. Everything
// process-wide starts clean.
class EngineFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    EngineFixture();
    ~EngineFixture() override;

    Engine& engine() { return *engine_; }
    // Ends the engine now (quit, destroy everything, save settings): call it from a derived
    // fixture's destructor when components write into that fixture's members.
    void ShutdownEngine();
    // Shuts the engine down and starts a fresh one, as an app restart would; the folders and
    // the log capture stay.
    void RestartEngine();
    void StepFrames(int frames = 1, double dt = kFrame) { engine_->Step(frames, dt); }
    void AdvanceSeconds(double seconds, double dt = kFrame) { engine_->Advance(seconds, dt); }

    // Clicks the object itself (see InputModule::ClickObject); true if a handler took it.
    bool Click(GameObject* object);
    // Clicks at a screen point, through the hit test.
    void ClickAt(Vector2 screenPosition);
    // Drags from one object onto another; true if a drag began.
    bool Drag(GameObject* from, GameObject* to);
    // Focuses the field, types, and with submit presses Return.
    void Type(InputField* field, std::string_view text, bool submit = true);
    // Presses and releases Escape and runs one frame, so back-key code polling sees it.
    void PressBack();

    CaptureSink& log() { return capture_->sink(); }
    bool Logged(std::string_view fragment) const { return capture_->sink().Contains(fragment); }
    RecordingUrlOpener& browser() { return *browser_; }
    // The installed ScreenCapture: writes a small picture on the frame after a request.
    TestScreenCapture& screenCapture() { return *screenCapture_; }
    const std::filesystem::path& tempDir() const { return tempDir_; }

private:
    std::filesystem::path tempDir_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<ScopedLogCapture> capture_;
    std::shared_ptr<RecordingUrlOpener> browser_;
    std::shared_ptr<TestScreenCapture> screenCapture_;
};

} // namespace engine
