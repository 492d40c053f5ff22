/*
 * Fetches a picture from the web, decodes it off the frame loop and puts it into an image. The
 * constructor fills a State shared with the Load routine and starts it. Load awaits the response,
 * then the decoding, and publishes the texture last, so a failure of either ends in a log entry
 * before the image is touched.
 */
#include "DownloadImage.h"

#include "Download.h"
#include "DownloadPictureDecode.h"
#include "client/ui/CommonMono.h"
#include "engine/device/WebRequestOperation.h"
#include "engine/log/Debug.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprites.h"

namespace client {

struct DownloadImage::ToUIImage::State {
    std::string url;
    Texture tex = TexturesCollection::transparentTexture();
    engine::Ref<engine::Image> uiImg;
};

DownloadImage::ToUIImage::ToUIImage(std::string url, engine::Image* image)
    : state_(std::make_shared<State>()) {
    state_->url = std::move(url);
    state_->uiImg = image;
    CommonMono::instance()->StartCoroutine(Load(state_));
}

Texture DownloadImage::ToUIImage::tex() const {
    return state_->tex;
}

engine::Routine DownloadImage::ToUIImage::Load(std::shared_ptr<State> state) {
    engine::WebResponse response =
        co_await engine::WebRequestOperation(engine::WebRequest::Get(state->url));
    if (!response.ok()) {
        engine::Debug::LogError("picture " + state->url + ": " + response.error);
        co_return;
    }
    DownloadPictureDecode::Result decoded =
        co_await DownloadPictureDecode(std::move(response.text));
    if (!decoded.picture) {
        engine::Debug::LogError("picture " + state->url + ": " + decoded.error);
        co_return;
    }
    state->tex = std::make_shared<const engine::Texture2D>(std::move(*decoded.picture));
    // The same name as Download::Image gives this address, so both classes register their picture
    // under one key.
    std::string sprite = Download::Image::SpriteName(state->url);
    engine::Sprites::Register(sprite, state->tex);
    if (engine::Image* image = state->uiImg.get()) {
        image->sprite = sprite;
        // Done last, so a disabled image appears with its new picture.
        if (!image->enabled())
            image->enabled(true);
    }
}

} // namespace client
