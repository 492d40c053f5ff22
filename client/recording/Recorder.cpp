/*
 * Makes a recording file and adds a line to it for each message. Create writes the header and
 * gives the open stream to the new Recorder; Record masks a message, stamps it with its time and
 * appends it. One mutex guards both the stream and the error text, so writing and asking for the
 * error may happen on different threads. After the first failed write nothing more is written.
 */
#include "client/recording/Recorder.h"

#include "client/recording/SecretMask.h"

#include <fcntl.h>
#include <unistd.h>

namespace client::recording {

realtime::Expected<std::shared_ptr<Recorder>, std::string>
Recorder::Create(const std::filesystem::path& file) {
    // Made with owner-only rights before anything is written into it.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return realtime::MakeUnexpected("cannot write the recording " + file.string());
    ::close(fd);
    // An ofstream cannot ask for access rights, so it opens the file that now exists, which leaves
    // the rights as they are.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << kRecordingHeader << '\n' << std::flush;
    // The header was flushed, so a write that fails shows here and not at the first message.
    if (!out)
        return realtime::MakeUnexpected("cannot write the recording " + file.string());
    return std::shared_ptr<Recorder>(new Recorder(std::move(out)));
}

void Recorder::Record(Direction direction, const realtime::DataObject& message) {
    Entry entry;
    entry.direction = direction;
    // Done before the lock is taken, so other threads do not wait for it.
    entry.message = MaskSecrets(message);
    std::lock_guard lock(mutex_);
    // The time is taken under the lock, so lines are written in the order of their times;
    // ParseRecording refuses a time that goes back.
    entry.millis = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now() - start_)
                       .count();
    // Stopping for good keeps a later message from being appended to a line that was cut short.
    if (!error_.empty())
        return;
    out_ << EntryLine(entry) << '\n' << std::flush;
    if (!out_)
        error_ = "the recording could not be written on (is the disk full?)";
}

bool Recorder::good() const {
    std::lock_guard lock(mutex_);
    return error_.empty();
}

std::string Recorder::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

} // namespace client::recording
