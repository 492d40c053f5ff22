#pragma once

#include "TexturesCollection.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Image;
}

namespace client {

// Picture fetches from web addresses, with an optional file cache in the persistent data
// folder. Frame loop only.
class Download {
public:
    using SuccessCallback = std::function<void(const Texture& picture)>;
    using FailureCallback = std::function<void(const std::string& error)>;

    // One picture fetch. Making one starts it on the CommonMono host; the caller need not keep
    // it. With caching, a picture already in the cache is read from its file, and one fetched
    // from the web is stored there as PNG; a cached file is never refreshed.
    class Image {
    public:
        // Shows the transparent placeholder in `image` while loading, then the picture.
        Image(std::string url, engine::Image* image, bool cache, SuccessCallback success = {},
              FailureCallback failure = {});
        Image(std::string url, bool cache, SuccessCallback success = {},
              FailureCallback failure = {});

        const std::string& webUrl() const;
        // The cache file: the data folder + the address's path; empty when it has none.
        const std::string& localUrl() const;
        const std::string& localDir() const;
        // The picture: 1x1 until loaded.
        Texture tex() const;

        // The 1x1 black picture with alpha 0 shown while loading.
        static Texture emptyTexture();
        // The sprite name under which the picture of `url` is shown.
        static std::string SpriteName(const std::string& url);

    private:
        struct State;
        void Start();
        static engine::Routine Load(std::shared_ptr<State> state);
        static void Finish(State& state, engine::Texture2D picture);
        static void Store(State& state, const std::string& png);
        static void Fail(State& state, const std::string& error);

        std::shared_ptr<State> state_;
    };
};

} // namespace client
