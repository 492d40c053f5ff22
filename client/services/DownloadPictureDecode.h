#pragma once

#include "engine/ui/Texture2D.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>

namespace client {

// A picture decoded on the DownloadPictureWorker, awaited by a routine:
// `DownloadPictureDecode::Result r = co_await DownloadPictureDecode(std::move(bytes));`
// The work is posted when the operation is made; the routine resumes on the first frame after
// it finished, so whatever it does with the picture happens on the frame loop. An operation
// destroyed first (its routine was stopped) drops the work if it has not begun. Frame loop only.
class DownloadPictureDecode {
public:
    enum class Output { Picture, PictureAndPng };
    struct Result {
        std::optional<engine::Texture2D> picture;
        // Why there is no picture.
        std::string error;
        // The picture encoded as PNG, with Output::PictureAndPng (for a file cache).
        std::string png;
    };

    explicit DownloadPictureDecode(std::string bytes, Output output = Output::Picture);
    ~DownloadPictureDecode();
    DownloadPictureDecode(DownloadPictureDecode&&) noexcept = default;
    DownloadPictureDecode& operator=(DownloadPictureDecode&&) noexcept = default;
    DownloadPictureDecode(const DownloadPictureDecode&) = delete;
    DownloadPictureDecode& operator=(const DownloadPictureDecode&) = delete;

    bool ready() const;
    // The result, moved out: meaningful once ready(), and only the first time.
    Result result();

private:
    // Written by the worker until `done`, read by the frame loop after.
    struct Shared {
        std::atomic<bool> done{false};
        std::atomic<bool> dropped{false};
        Result result;
    };
    std::shared_ptr<Shared> shared_;
};

} // namespace client
