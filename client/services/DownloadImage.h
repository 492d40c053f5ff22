#pragma once

#include "TexturesCollection.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <memory>
#include <string>

namespace engine {
class Image;
}

namespace client {

// Picture fetches straight into an image, without cache or callbacks. Frame loop only.
class DownloadImage {
public:
    // One fetch; making one starts it on the CommonMono host. On success the image shows the
    // picture and is enabled; on failure it stays as it was.
    class ToUIImage {
    public:
        ToUIImage(std::string url, engine::Image* image);

        // The picture: 1x1 until loaded.
        Texture tex() const;

    private:
        struct State;
        static engine::Routine Load(std::shared_ptr<State> state);

        std::shared_ptr<State> state_;
    };
};

} // namespace client
