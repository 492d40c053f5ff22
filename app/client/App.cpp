// Sections: start-up; the frame (input, engine, drawing, screenshot, pacing); the program.
#include "App.h"

#include "AssetLibrary.h"
#include "DesktopWindow.h"
#include "EmbeddedServer.h"
#include "ImGuiRenderer.h"
#include "InputBridge.h"
#include "OffscreenSurface.h"
#include "PngFile.h"
#include "RendererTextMetrics.h"
#include "SceneRenderer.h"
#include "SdlClipboard.h"
#include "SessionRecording.h"
#include "client/scenes/Scenes.h"
#include "client/scenes/SplashScene.h"
#include "client/services/Localization.h"
#include "client/services/Screenshot.h"
#include "client/session/ConnectionProbe.h"
#include "client/session/SFS.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/device/AudioClip.h"
#include "engine/device/AudioClipLibrary.h"
#include "engine/device/Device.h"
#include "engine/device/FixedLocationService.h"
#include "engine/device/SdlAudioOutput.h"
#include "engine/input/Clipboard.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/log/Debug.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/social/SocialSDK.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScreenCapture.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/TextMetrics.h"

#include <SDL.h>
#include <filesystem>
#include <iostream>

// SDL opens a D-Bus connection on start-up, and libdbus keeps a read buffer until the process
// ends; the leak checker of sanitizer builds is told so (other builds ignore this hook).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace app {

namespace {

// Screenshots asked for by the client's code are taken by the app's own frame loop.
class FrameCapture final : public engine::ScreenCapture {
public:
    explicit FrameCapture(App& app) : app_(app) {}

protected:
    void CaptureNextFrame(std::string path) override { app_.CaptureNextFrame(std::move(path)); }

private:
    App& app_;
};

// False, with `error` saying so, when `folder` does not exist and cannot be created.
bool MakeFolder(const std::string& folder, const char* what, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder)) {
        error = std::string("the ") + what + " " + folder +
                " cannot be created: " + (ec ? ec.message() : "something else is in its place");
        return false;
    }
    return true;
}

// The pictures and sounds go where scenes and players look them up by name.
void RegisterAssets(const AssetLibrary& assets) {
    for (const auto& [name, picture] : assets.pictures()) {
        auto texture = std::make_shared<engine::Texture2D>();
        texture->width = picture.width();
        texture->height = picture.height();
        texture->rgba.assign(picture.data(),
                             picture.data() + std::size_t(picture.pitch()) * picture.height());
        engine::Sprites::Register(name, std::move(texture));
    }
    for (const auto& [name, sound] : assets.sounds())
        engine::AudioClipLibrary::Register(
            name,
            engine::AudioClip::FromPcm16(name, sound.sampleRate, sound.channels, sound.samples));
}

} // namespace

App::App(AppOptions options) : options_(std::move(options)) {}

App::~App() {
    // The scenes go first, while the server they talk to and the renderer still exist.
    engine_.reset();
    server_.reset();
    renderer_.reset();
    frontEnd_.reset();
    if (sdl_)
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

bool App::Start(std::string& error) {
    // Said as it is here, before the embedded server fails on the same folder with a message
    // about something else.
    if (!options_.dataDir.empty() && !MakeFolder(options_.dataDir, "data folder", error))
        return false;
    if (!options_.configDir.empty() && !MakeFolder(options_.configDir, "settings folder", error))
        return false;
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start SDL: ") + SDL_GetError();
        return false;
    }
    sdl_ = true;
    if (options_.headless) {
        frontEnd_ = OffscreenSurface::Create(options_.size.width, options_.size.height, error);
    } else {
        frontEnd_ =
            DesktopWindow::Open("Marigolds", options_.size.width, options_.size.height, error);
        if (!frontEnd_)
            error += "\nWithout a display, run headless and save a screenshot, e.g.\n"
                     "  marigolds --headless --seconds 3 --screenshot marigolds.png";
    }
    if (!frontEnd_)
        return false;
    assets_ = AssetLibrary::Build(error);
    if (!assets_)
        return false;
    renderer_ = ImGuiRenderer::Create(frontEnd_->renderer(), frontEnd_->window(), *assets_, error);
    if (!renderer_)
        return false;
    scene_ = std::make_unique<SceneRenderer>();
    input_ = std::make_unique<InputBridge>();

    engine::EngineOptions engineOptions;
    engineOptions.clock = options_.headless ? engine::ClockKind::Virtual : engine::ClockKind::Wall;
    engine_ = std::make_unique<engine::Engine>(engineOptions);
    if (!options_.dataDir.empty())
        engine::Application::SetPersistentDataPath(options_.dataDir);
    if (!options_.configDir.empty())
        engine::PlayerPrefs::SetFolder(options_.configDir);
    if (options_.dataDir.empty() &&
        !MakeFolder(engine::Application::persistentDataPath(), "data folder", error))
        return false;
    if (!options_.dataDir.empty())
        client::Screenshot::saveFolder =
            (std::filesystem::path(options_.dataDir) / "Screenshots").string();
    RegisterAssets(*assets_);
    engine::ScreenCapture::Set(std::make_shared<FrameCapture>(*this));
    engine::TextMetrics::Set(std::make_shared<RendererTextMetrics>(*renderer_));
    // Headless runs keep copied text inside the process.
    if (frontEnd_->window())
        engine::Clipboard::Set(std::make_shared<SdlClipboard>());
    if (!options_.headless) {
        std::string why;
        if (auto audio = engine::SdlAudioOutput::Open(why))
            engine::Device::SetAudio(std::move(audio));
        else
            engine::Debug::LogWarning("No sound: " + why);
    }
    client::Scenes::RegisterAll();
    // The app's own sounds for the scenes' players, heard through the speakers in a window.
    for (const auto& [name, pcm] : assets_->sounds())
        engine::AudioClipLibrary::Register(
            name, engine::AudioClip::FromPcm16(name, pcm.sampleRate, pcm.channels, pcm.samples));
    if (!options_.location.empty())
        engine::Device::SetLocation(std::make_shared<engine::FixedLocationService>(
            engine::FixedLocationService::Parse(options_.location)));
    if (!options_.headless) {
        std::string why;
        if (auto speakers = engine::SdlAudioOutput::Open(why))
            engine::Device::SetAudio(std::move(speakers));
        else
            engine::Debug::LogWarning(why + "; the app plays no sound");
    }

    if (!options_.replayFile.empty()) {
        if (!ReplaySession(options_.replayFile, serverAddress_, error))
            return false;
    } else {
        ConnectServer();
        if (!options_.recordFile.empty() && !RecordSession(options_.recordFile, error))
            return false;
    }
    engine::Debug::Log(std::string("Marigolds ") + AppVersion() + ", server " +
                       (serverAddress_.empty() ? "none" : serverAddress_));
    int width = 0, height = 0;
    frontEnd_->OutputSize(width, height);
    engine::Screen::SetSize(width, height);
    engine::SceneManager::LoadScene(client::SplashScene::kName);
    return true;
}

void App::ConnectServer() {
    if (options_.server) {
        serverAddress_ = options_.server->ToString();
        client::SFS::configuration.serverAddress = options_.server->host;
        client::SFS::configuration.serverPort = options_.server->port;
        if (!options_.caFile.empty()) {
            client::SFS::clientOptions.tls.caFile = options_.caFile;
            // The server's web side shows the certificate of its game side.
            engine::Device::SetWebAuthority(options_.caFile);
        }
    } else {
        StartEmbeddedServer();
    }
    // Its web side's port is known only after a handshake; until then the default one.
    client::Localization::downloadableLanguagesAddress =
        client::ConnectionProbe::languagesAddress();
}

void App::StartEmbeddedServer() {
    std::string why;
    server_ = EmbeddedServer::Start(
        std::filesystem::path(engine::Application::persistentDataPath()) / "server", why);
    if (!server_) {
        // Pointing nowhere, so a connection attempt fails with a message instead of reaching
        // some other server on the default port.
        client::SFS::configuration.serverPort = 0;
        engine::Debug::LogWarning("Embedded server not started (" + why +
                                  "); the client connects nowhere. Use --server HOST:PORT.");
        return;
    }
    serverAddress_ = server_->address().ToString();
    client::SFS::configuration.serverAddress = server_->address().host;
    client::SFS::configuration.serverPort = server_->address().port;
    client::SFS::configuration.webPort = server_->httpPort();
    // The embedded provider's port changes with every start; a provider the user chose (any
    // address off this machine) is left alone.
    const std::string provider = engine::PlayerPrefs::GetString(engine::SocialSDK::kProviderUrlKey);
    if (provider.empty() || provider.starts_with("http://127.0.0.1:"))
        engine::PlayerPrefs::SetString(engine::SocialSDK::kProviderUrlKey, server_->HttpUrl(""));
}

void App::CaptureNextFrame(std::string path) {
    capturePath_ = std::move(path);
}

bool App::Finished() const {
    return quitRequested_ || engine::Application::quitRequested() ||
           (options_.seconds && engine::Time::time() >= *options_.seconds);
}

bool App::Frame() {
    if (stopped_)
        return false;
    SDL_Event event;
    bool events = false;
    while (SDL_PollEvent(&event)) {
        events = true;
        if (input_->Handle(event, *scene_, frontEnd_->PixelsPerPoint()) ==
            InputBridge::Result::Quit)
            quitRequested_ = true;
    }
    int width = 0, height = 0;
    frontEnd_->OutputSize(width, height);
    engine::Screen::SetSize(width, height);
    if (options_.headless)
        engine_->Step(1, 1.0 / 60.0);
    else
        engine_->Frame();

    const bool last = Finished();
    if (last && !options_.screenshot.empty())
        capturePath_ = options_.screenshot;
    // A frame that would look like the one on screen is not drawn again: an idle app only
    // runs the engine's frame and compares.
    const bool changed = scene_->Prepare(engine::Time::unscaledTime());
    if (changed || events || !capturePath_.empty() || width != drawnWidth_ ||
        height != drawnHeight_) {
        DrawFrame(engine::Time::unscaledDeltaTime());
        if (!capturePath_.empty()) {
            std::string error;
            if (!SaveScreenshot(capturePath_, error)) {
                engine::Debug::LogError(error);
                screenshotFailed_ = true;
            }
            capturePath_.clear();
        }
        frontEnd_->Present();
        drawnWidth_ = width;
        drawnHeight_ = height;
    }
    if (last) {
        stopped_ = true;
        return false;
    }
    Pace();
    return true;
}

void App::DrawFrame(double deltaSeconds) {
    int width = 0, height = 0;
    frontEnd_->OutputSize(width, height);
    renderer_->BeginFrame(width, height, float(deltaSeconds));
    scene_->Draw(*renderer_, engine::Time::unscaledTime());
    if (frontEnd_->window()) {
        // The pointer shows what a press would do: type, press, or nothing.
        const engine::GameObject* hit =
            engine::InputModule::Raycast(engine::Input::mousePosition());
        const auto* selectable = hit ? hit->GetComponentInParent<engine::Selectable>() : nullptr;
        renderer_->SetCursor(
            !selectable || !selectable->IsInteractable()          ? ImGuiRenderer::Cursor::Arrow
            : dynamic_cast<const engine::InputField*>(selectable) ? ImGuiRenderer::Cursor::Text
                                                                  : ImGuiRenderer::Cursor::Hand);
    }
    renderer_->EndFrame({0, 0, 0, 255});
}

void App::Pace() {
    // Headless runs with a time limit go as fast as they can draw; everything else keeps to
    // 60 frames a second and sleeps in between, so an idle app does not spin a core.
    if (options_.headless && options_.seconds)
        return;
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    const std::uint64_t period = frequency / 60;
    std::uint64_t now = SDL_GetPerformanceCounter();
    if (nextFrameTicks_ == 0 || now > nextFrameTicks_ + period)
        nextFrameTicks_ = now;
    nextFrameTicks_ += period;
    if (engine::Application::isPaused())
        SDL_WaitEventTimeout(nullptr, 100);
    now = SDL_GetPerformanceCounter();
    if (now < nextFrameTicks_)
        SDL_Delay(std::uint32_t((nextFrameTicks_ - now) * 1000 / frequency));
}

int App::Run() {
    while (Frame()) {
    }
    return screenshotFailed_ ? 1 : 0;
}

bool App::SaveScreenshot(const std::string& path, std::string& error) {
    auto frame = frontEnd_->ReadFrame(error);
    return frame && PngFile::Write(*frame, path, error);
}

int RunApp(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    auto parsed = AppOptions::Parse(args, std::cout, std::cerr);
    if (!parsed.options)
        return parsed.exitCode;
    App app(*parsed.options);
    std::string error;
    if (!app.Start(error)) {
        std::cerr << "marigolds: " << error << "\n";
        return 1;
    }
    return app.Run();
}

} // namespace app
