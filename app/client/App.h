#pragma once

#include "AppOptions.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Engine;
}

namespace app {

class AssetLibrary;
class EmbeddedServer;
class FrontEnd;
class ImGuiRenderer;
class InputBridge;
class SceneRenderer;

/// The marigolds app: a front end (window, or off-screen surface when headless), the assets,
/// the engine with the client's scenes, and the embedded server unless one was named.
///
/// The window runs on the wall clock at up to 60 frames a second, sleeping between frames and
/// drawing only frames that look different from the last one (or follow input). The
/// headless app runs on a virtual clock in frames of 1/60 s; with --seconds it runs them as
/// fast as it can draw, without it at the wall clock's pace. Frame loop only.
class App {
public:
    /// The default size of the window and the off-screen surface.
    static constexpr int kWidth = FrameSize{}.width;
    static constexpr int kHeight = FrameSize{}.height;

    explicit App(AppOptions options);
    ~App();

    /// Opens the front end, makes the assets, starts the engine and the server and loads the
    /// splash scene. False (with the reason) when the app cannot run.
    bool Start(std::string& error);
    /// One frame: input, the engine's frame, drawing. False once the app should stop (after
    /// the last frame has been drawn and, if asked for, saved).
    bool Frame();
    /// Runs frames until the app stops; returns the process exit code.
    int Run();

    /// Saves the next frame drawn as PNG at `path` (before it is shown).
    void CaptureNextFrame(std::string path);

    engine::Engine& engine() { return *engine_; }
    SceneRenderer& sceneRenderer() { return *scene_; }
    FrontEnd& frontEnd() { return *frontEnd_; }
    const AssetLibrary& assets() const { return *assets_; }
    /// Where the client connects: the --server address, the embedded server's, or empty.
    const std::string& serverAddress() const { return serverAddress_; }

private:
    // Points the session, the probe and the language list at the game server.
    void ConnectServer();
    void StartEmbeddedServer();
    bool SaveScreenshot(const std::string& path, std::string& error);
    void DrawFrame(double deltaSeconds);
    void Pace();
    bool Finished() const;

    AppOptions options_;
    bool sdl_ = false;
    std::unique_ptr<FrontEnd> frontEnd_;
    std::unique_ptr<AssetLibrary> assets_;
    std::unique_ptr<ImGuiRenderer> renderer_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<InputBridge> input_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<EmbeddedServer> server_;
    std::string serverAddress_;
    bool quitRequested_ = false;
    bool stopped_ = false;
    std::string capturePath_;
    bool screenshotFailed_ = false;
    int drawnWidth_ = 0;
    int drawnHeight_ = 0;
    std::uint64_t nextFrameTicks_ = 0;
};

/// The program: parses the arguments, runs the app, returns the exit code.
int RunApp(int argc, char** argv);

} // namespace app
