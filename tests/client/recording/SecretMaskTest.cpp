/*
 * Checks that secrets are replaced before a message reaches a recording. The first test compares
 * MaskSecrets with hand-built expected messages, covering both what must be hidden and what must
 * stay readable. The second takes the whole path: a Recorder writes a real file, whose permissions
 * are checked and whose entries are read back with ReadRecording.
 */
#include "client/recording/SecretMask.h"

#include "client/recording/Recorder.h"
#include "realtime/DataArray.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace client::recording {
namespace {

// Builds the envelope used by the cases: type under "t", command under "c", parameters under "p".
// The outer "p" is therefore an object, while a sign-in also has a string "p" inside it.
realtime::DataObject Extension(int type, const std::string& command, realtime::DataObject params) {
    realtime::DataObject message;
    message.PutInt("t", type);
    message.PutUtfString("c", command);
    message.PutDataObject("p", std::move(params));
    return message;
}

realtime::DataObject Keys(std::initializer_list<std::pair<const char*, const char*>> keys) {
    realtime::DataObject object;
    for (const auto& [key, value] : keys)
        object.PutUtfString(key, value);
    return object;
}

TEST(SecretMaskTest, PasswordsTokensAndSessionKeysAreMaskedAtAnyDepth) {
    realtime::DataObject login = Keys({{"z", "cardroomZone"}, {"u", "ravi"}, {"pw", "f00d"}});
    login.PutInt("t", 10);
    realtime::DataObject nested;
    // Puts secrets both in an object within an object and in an object within an array, so the
    // masking has to descend through either container. "keep" sits beside them to show that
    // neighbours are left alone.
    nested.PutDataObject("inner", Keys({{"sessionKey", "k1"}, {"token", "k2"}, {"keep", "k3"}}));
    realtime::DataArray list;
    list.AddDataObject(Keys({{"sessionToken", "k4"}, {"password", "k5"}}));
    nested.PutDataArray("list", std::move(list));
    // Whether "p" is masked depends on the command: it is hidden for "l" and "su", but in
    // "Discard" it holds "AS" and must survive. An empty "tk" stays empty, so a recording still
    // shows that no token was given.
    const struct {
        const char* what;
        realtime::DataObject message;
        realtime::DataObject masked;
    } cases[] = {
        {"zone login", login,
         [&] {
             auto m = login;
             m.PutUtfString("pw", "********");
             return m;
         }()},
        {"sign-in",
         Extension(60, "l", Keys({{"u", "ravi"}, {"p", "Marigold7x"}, {"accessToken", "t"}})),
         Extension(60, "l", Keys({{"u", "ravi"}, {"p", "********"}, {"accessToken", "********"}}))},
        {"sign-up", Extension(60, "su", Keys({{"u", "ravi"}, {"p", "Marigold7x"}})),
         Extension(60, "su", Keys({{"u", "ravi"}, {"p", "********"}}))},
        {"session token answered",
         Extension(61, "l", Keys({{"m", "Login successful"}, {"tk", "ab12"}})),
         Extension(61, "l", Keys({{"m", "Login successful"}, {"tk", "********"}}))},
        {"empty token stays empty", Extension(61, "l", Keys({{"tk", ""}})),
         Extension(61, "l", Keys({{"tk", ""}}))},
        {"another command's p is no password", Extension(60, "Discard", Keys({{"p", "AS"}})),
         Extension(60, "Discard", Keys({{"p", "AS"}}))},
        {"nested", Extension(61, "x", nested),
         [] {
             realtime::DataObject masked;
             masked.PutDataObject(
                 "inner",
                 Keys({{"sessionKey", "********"}, {"token", "********"}, {"keep", "k3"}}));
             realtime::DataArray list;
             list.AddDataObject(Keys({{"sessionToken", "********"}, {"password", "********"}}));
             masked.PutDataArray("list", std::move(list));
             return Extension(61, "x", masked);
         }()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MaskSecrets(c.message), c.masked) << c.what;
}

TEST(SecretMaskTest, TheRecordingHoldsNoSecretAndOnlyItsOwnerReadsIt) {
    // The process id keeps test processes running at the same time from sharing one file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("marigolds-mask-" + std::to_string(::getpid()) + ".recording");
    {
        // The recorder lives only in this block, so it is destroyed before the file is examined
        // and read back.
        auto recorder = Recorder::Create(file);
        ASSERT_TRUE(recorder) << recorder.error();
        recorder.value()->Record(Direction::Sent,
                                 Extension(60, "l", Keys({{"u", "ravi"}, {"p", "Marigold7x"}})));
        recorder.value()->Record(Direction::Received,
                                 Extension(61, "l", Keys({{"tk", std::string(64, 'e').c_str()}})));
        EXPECT_TRUE(recorder.value()->good());
    }
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask 0777 drops the file type bits and leaves the permissions; 0600 is read and write
    // for the owner and nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const auto read = ReadRecording(file);
    // The entries are already in memory, so the file can go before the checks below, which may
    // leave the test early.
    std::filesystem::remove(file);
    ASSERT_TRUE(read) << read.error();
    ASSERT_EQ(read->size(), 2u);
    EXPECT_EQ((*read)[0].message.GetDataObject("p").GetUtfString("p"), kMasked);
    EXPECT_EQ((*read)[1].message.GetDataObject("p").GetUtfString("tk"), kMasked);
}

} // namespace
} // namespace client::recording
