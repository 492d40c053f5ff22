/*
 * Fetches a picture from the web or from its cache file, decodes it and publishes it as a texture,
 * a sprite and a callback. Both constructors fill a shared State and call Start, which checks the
 * address and starts the Load routine. Load gets the bytes, awaits the decoding, then runs Finish
 * and, for a fresh picture that is to be cached, Store. State is held by shared pointer, so the
 * routine can outlive the object that started it.
 */
#include "Download.h"

#include "DownloadCachePath.h"
#include "DownloadPictureDecode.h"
#include "client/ui/CommonMono.h"
#include "engine/core/Application.h"
#include "engine/device/WebRequestOperation.h"
#include "engine/log/Debug.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprites.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace client {

namespace {

namespace fs = std::filesystem;

// An empty file is no error here: only the string stream gets its fail bit, so an empty string
// comes back and the decoder refuses it later.
std::optional<std::string> ReadFile(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    if (file)
        bytes << file.rdbuf();
    if (!file || file.bad()) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    return std::move(bytes).str();
}

// Written beside the target and renamed over it, so a crash never leaves a broken picture that
// the cache would then serve for good.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error) {
    std::string temporary = path + ".part";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << bytes;
        // Closed by hand before the test below, because buffered bytes may reach the disk only now
        // and a full disk would otherwise go unnoticed.
        file.close();
        if (!file) {
            error = "cannot write " + temporary;
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temporary, path, ec);
    if (ec) {
        // Built before the clean-up, which overwrites `ec` with its own outcome.
        error = "cannot rename " + temporary + ": " + ec.message();
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

// Only the host (and port) of a picture's address goes into the log: its path names the account
// whose picture it is.
std::string LoggedHost(std::string_view url) {
    std::size_t start = url.find("://");
    start = start == std::string_view::npos ? 0 : start + 3;
    std::string_view authority = url.substr(start, url.find_first_of("/?#", start) - start);
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    return std::string(url.substr(0, start)) + std::string(authority);
}

} // namespace

struct Download::Image::State {
    std::string webUrl;
    std::string localUrl;
    std::string localDir;
    bool cache = false;
    bool readFromCache = false;
    Texture tex = TexturesCollection::transparentTexture();
    // Empty with the constructor that takes no image, so each use tests get() first.
    engine::Ref<engine::Image> uiImg;
    SuccessCallback successCallback;
    FailureCallback failureCallback;
};

Download::Image::Image(std::string url, engine::Image* image, bool cache, SuccessCallback success,
                       FailureCallback failure)
    : state_(std::make_shared<State>()) {
    state_->webUrl = std::move(url);
    state_->cache = cache;
    state_->uiImg = image;
    state_->successCallback = std::move(success);
    state_->failureCallback = std::move(failure);
    Start();
}

Download::Image::Image(std::string url, bool cache, SuccessCallback success,
                       FailureCallback failure)
    : state_(std::make_shared<State>()) {
    // Logged before `url` is moved from.
    engine::Debug::Log("Downloading Image: " + LoggedHost(url));
    state_->webUrl = std::move(url);
    state_->cache = cache;
    state_->successCallback = std::move(success);
    state_->failureCallback = std::move(failure);
    Start();
}

// Runs inside the constructor, so an address refused here calls failureCallback before the caller
// has its object.
void Download::Image::Start() {
    State& state = *state_;
    if (engine::Image* image = state.uiImg.get())
        image->sprite = TexturesCollection::transparentSprite();
    if (state.webUrl.find('/', 8) == std::string::npos) {
        Fail(state, "the address has no path after its host");
        return;
    }
    std::string error;
    std::optional<DownloadCachePath> paths =
        DownloadCachePath::For(engine::Application::persistentDataPath(), state.webUrl, error);
    // A path that cannot be cached matters only with caching on; otherwise the fetch goes ahead
    // and both local fields stay empty.
    if (paths) {
        state.localUrl = paths->localUrl;
        state.localDir = paths->localDir;
    } else if (state.cache) {
        Fail(state, error);
        return;
    }
    CommonMono::instance()->StartCoroutine(Load(state_));
}

// Takes the pointer by value: the routine's own copy keeps State alive while it is suspended.
engine::Routine Download::Image::Load(std::shared_ptr<State> state) {
    std::error_code ec;
    // Without caching the disk is not asked. When exists() fails it returns false, and the picture
    // comes from the web.
    const bool fromWeb = !state->cache || !fs::exists(state->localUrl, ec);
    state->readFromCache = !fromWeb;
    std::string bytes;
    if (fromWeb) {
        engine::WebResponse response =
            co_await engine::WebRequestOperation(engine::WebRequest::Get(state->webUrl));
        if (!response.ok()) {
            Fail(*state, response.error);
            co_return;
        }
        bytes = std::move(response.text);
    } else {
        // Answered on a later frame, as a web request would be.
        co_await engine::NextFrame{};
        std::string error;
        std::optional<std::string> file = ReadFile(state->localUrl, error);
        if (!file) {
            Fail(*state, error);
            co_return;
        }
        bytes = std::move(*file);
    }
    // A picture read from the cache is already stored, so only a web fetch pays for the PNG
    // encoding.
    const bool store = fromWeb && state->cache;
    DownloadPictureDecode::Result decoded = co_await DownloadPictureDecode(
        std::move(bytes), store ? DownloadPictureDecode::Output::PictureAndPng
                                : DownloadPictureDecode::Output::Picture);
    if (!decoded.picture) {
        Fail(*state, decoded.error);
        co_return;
    }
    // Shown before it is stored, so a failed write costs only the cached copy. Only `picture` is
    // moved out, which leaves `decoded.png` whole for Store.
    Finish(*state, std::move(*decoded.picture));
    if (store)
        Store(*state, decoded.png);
}

void Download::Image::Finish(State& state, engine::Texture2D picture) {
    engine::Debug::Log("Downloading Complete: " + LoggedHost(state.webUrl) +
                       (state.readFromCache ? " (from the cache)" : ""));
    state.tex = std::make_shared<const engine::Texture2D>(std::move(picture));
    std::string sprite = SpriteName(state.webUrl);
    // Registered before the image gets the name, so the name already leads to a picture.
    engine::Sprites::Register(sprite, state.tex);
    if (engine::Image* image = state.uiImg.get())
        image->sprite = sprite;
    if (state.successCallback)
        state.successCallback(state.tex);
}

// Failures here are only logged: the success callback has already run, so failureCallback must not
// follow it.
void Download::Image::Store(State& state, const std::string& png) {
    if (png.empty()) {
        engine::Debug::LogError("picture not cached: it cannot be encoded");
        return;
    }
    std::error_code ec;
    fs::create_directories(state.localDir, ec);
    if (ec) {
        engine::Debug::LogError("cannot create " + state.localDir + ": " + ec.message());
        return;
    }
    std::string error;
    if (!WriteFileAtomically(state.localUrl, png, error))
        engine::Debug::LogError("picture not cached: " + error);
}

void Download::Image::Fail(State& state, const std::string& error) {
    engine::Debug::Log("Downloading Failed: " + LoggedHost(state.webUrl));
    engine::Debug::LogError("picture from " + LoggedHost(state.webUrl) + ": " + error);
    if (state.failureCallback)
        state.failureCallback(error);
}

const std::string& Download::Image::webUrl() const {
    return state_->webUrl;
}
const std::string& Download::Image::localUrl() const {
    return state_->localUrl;
}
const std::string& Download::Image::localDir() const {
    return state_->localDir;
}
Texture Download::Image::tex() const {
    return state_->tex;
}

Texture Download::Image::emptyTexture() {
    return TexturesCollection::transparentTexture();
}

std::string Download::Image::SpriteName(const std::string& url) {
    return "Download/" + url;
}

} // namespace client
