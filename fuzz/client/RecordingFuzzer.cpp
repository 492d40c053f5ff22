// Reads arbitrary text as a recording of the client (a bug report's file), then does with it
// what the replay, the check and the recorder do. A refused text says why. An accepted one
// written out again reads back the same; masking its messages hides every secret and masks
// nothing twice; its replay script and its hidden-card check take it without a throw.
#include "client/recording/HiddenCards.h"
#include "client/recording/RecordingFile.h"
#include "client/recording/ReplayStream.h"
#include "client/recording/SecretMask.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Require(bool holds) {
    if (!holds)
        std::abort();
}

// No text of a secret key at any depth is anything but masked or empty.
bool Hidden(const realtime::DataObject& object) {
    for (const auto& [key, value] : object) {
        if (const auto* text = value.TryGet<std::string>();
            text && (key == "pw" || key == "tk" || key == "token" || key == "password") &&
            !text->empty() && *text != client::recording::kMasked)
            return false;
        if (const auto* nested = value.TryObject(); nested && !Hidden(*nested))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace client::recording;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto read = ParseRecording(text);
    if (!read) {
        Require(!read.error().empty());
        return 0;
    }
    std::string written = std::string(kRecordingHeader) + "\n";
    for (const Entry& entry : *read)
        written += EntryLine(entry) + "\n";
    const auto again = ParseRecording(written);
    Require(again && again->size() == read->size());
    for (std::size_t i = 0; i < read->size(); ++i) {
        const Entry& a = (*read)[i];
        const Entry& b = (*again)[i];
        Require(a.millis == b.millis && a.direction == b.direction && a.message == b.message);
        const auto masked = MaskSecrets(a.message);
        Require(Hidden(masked) && MaskSecrets(masked) == masked);
    }
    std::size_t replies = 0;
    for (const auto& script : ReplayScript::FromRecording(*read))
        replies += script.replies.size();
    Require(replies <= read->size());
    for (const auto& leak : FindCardLeaks(*read))
        Require(leak.entry < read->size() && !leak.what.empty());
    return 0;
}
