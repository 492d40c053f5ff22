// marigolds-recording: shows a recording of the client (`marigolds --record FILE`) message by
// message, or checks that no message to its player carried another player's hidden cards.
#include "client/recording/HiddenCards.h"
#include "client/recording/RecordingFile.h"

#include <iostream>
#include <string>

namespace {

int Usage() {
    std::cerr << "usage: marigolds-recording show FILE   (every message, with its time)\n"
                 "       marigolds-recording check FILE  (no player saw another's hidden cards)\n";
    return 2;
}

// Each entry takes a heading such as "1500 ms received", with the dump of its message beneath.
void Show(const std::vector<client::recording::Entry>& entries) {
    for (const auto& entry : entries) {
        std::cout << entry.millis << " ms "
                  << (entry.direction == client::recording::Direction::Sent ? "sent" : "received")
                  << "\n"
                  << entry.message.Dump() << "\n";
    }
}

} // namespace

// The exit status tells a script how it went: 0 when the recording was shown or the check found
// nothing, 1 when the check found a leak, 2 for wrong arguments or a recording that could not be
// read.
int main(int argc, char** argv) {
    if (argc != 3)
        return Usage();
    const std::string action = argv[1];
    if (action != "show" && action != "check")
        return Usage();
    // The whole recording is read before anything is printed, so a bad line near its end gives the
    // error alone and no partial listing.
    const auto entries = client::recording::ReadRecording(argv[2]);
    if (!entries) {
        std::cerr << "marigolds-recording: " << entries.error() << "\n";
        return 2;
    }
    if (action == "show") {
        Show(*entries);
        return 0;
    }
    const auto leaks = client::recording::FindCardLeaks(*entries);
    for (const auto& leak : leaks)
        std::cout << "message " << leak.entry << " at " << (*entries)[leak.entry].millis
                  << " ms: " << leak.what << "\n";
    if (!leaks.empty())
        return 1;
    std::cout << entries->size() << " messages: none carried another player's hidden cards\n";
    return 0;
}
