/*
 * Runs the codec on the shared worker and hands the result to a waiting routine through Shared.
 * The job holds its own pointer, so Shared outlives an operation destroyed early. The result may
 * be taken only after ready() has returned true.
 */
#include "DownloadPictureDecode.h"

#include "DownloadPictureCodec.h"
#include "DownloadPictureWorker.h"

namespace client {

DownloadPictureDecode::DownloadPictureDecode(std::string bytes, Output output)
    : shared_(std::make_shared<Shared>()) {
    DownloadPictureWorker::shared().Post([shared = shared_, bytes = std::move(bytes), output] {
        if (shared->dropped.load(std::memory_order_relaxed))
            return;
        Result result;
        result.picture = DownloadPictureCodec::Decode(bytes, result.error);
        if (result.picture && output == Output::PictureAndPng)
            result.png = DownloadPictureCodec::EncodePng(*result.picture);
        shared->result = std::move(result);
        // Release pairs with the acquire in ready(): whoever sees `done` also sees the result
        // written before it.
        shared->done.store(true, std::memory_order_release);
    });
}

DownloadPictureDecode::~DownloadPictureDecode() {
    // Null after a move; the new owner then does the dropping.
    if (shared_)
        shared_->dropped.store(true, std::memory_order_relaxed);
}

bool DownloadPictureDecode::ready() const {
    return shared_->done.load(std::memory_order_acquire);
}

DownloadPictureDecode::Result DownloadPictureDecode::result() {
    return std::move(shared_->result);
}

} // namespace client
