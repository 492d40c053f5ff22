/*
 * Pins the exact text that SFSExt produces when it dumps data objects, arrays and client events.
 * The strings are compared whole, so any change to a line break, type tag or masking rule shows up
 * here. Secret values must come out as *** at whatever depth these cases place them.
 */
#include "client/session/SFSExt.h"

#include "realtime/Room.h"
#include "realtime/User.h"

#include <gtest/gtest.h>

namespace client {
namespace {

using realtime::DataObject;

TEST(SFSExtTest, ObjectDumpsFollowTheLineFormat) {
    struct Case {
        const char* name;
        DataObject object;
        std::string dump;
    };
    DataObject ints, scalars, secrets, nested;
    ints.PutIntArray("a", {1, 2});
    scalars.PutUtfString("cmd", "bp");
    scalars.PutInt("amt", 20);
    scalars.PutBool("ok", true);
    // Masking goes by key: password, p, pw and tk are hidden, while username, cmd and amt are
    // printed as they are.
    secrets.PutUtfString("username", "asha");
    secrets.PutUtfString("password", "hunter2");
    secrets.PutUtfString("p", "hunter2");
    secrets.PutUtfString("pw", "5e55");
    secrets.PutUtfString("tk", "5e55");
    DataObject inner;
    inner.PutUtfString("password", "hunter2");
    inner.PutInt("x", 1);
    // A nested object is written on one line in braces instead of one tagged line per entry, and
    // masking has to work in that form too.
    nested.PutDataObject("o", inner);
    for (const Case& c : {
             Case{"empty", DataObject{}, ""},
             Case{"int array", ints, "[int_array] a: \n1\n2\n"},
             Case{"scalars", scalars, "[utf_string] cmd: bp\n[int] amt: 20\n[bool] ok: true\n"},
             Case{"secrets", secrets,
                  "[utf_string] username: asha\n[utf_string] password: ***\n[utf_string] p: ***\n"
                  "[utf_string] pw: ***\n[utf_string] tk: ***\n"},
             Case{"nested secret", nested, "[data_object] o: {password: ***, x: 1}\n"},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SFSExt::GetDumpFull(c.object), c.dump);
    }
}

TEST(SFSExtTest, CollectionDumpPutsEachElementAfterALineBreak) {
    realtime::DataArray array;
    array.AddInt(3);
    array.AddUtfString("x");
    // The break comes before each element, so the text starts with one and ends without one; an
    // empty array gives an empty text.
    EXPECT_EQ(SFSExt::GetCollectionDump(array), "\n3\nx");
    EXPECT_EQ(SFSExt::GetCollectionDump(realtime::DataArray{}), "");
}

TEST(SFSExtTest, EventDumpListsTypeAndArgumentsWithSecretsMasked) {
    realtime::ClientEvent event{realtime::ClientEventType::ExtensionResponse};
    event.command = "l";
    DataObject params;
    params.PutUtfString("password", "hunter2");
    event.params = std::make_shared<DataObject>(params);
    // The room is printed with its id and name, as Room(7, Lobby). The fields follow one another
    // as command, parameters and room, whatever order they were set in.
    event.room = std::make_shared<realtime::Room>(7, "Lobby");
    EXPECT_EQ(SFSExt::GetDumpFull(event),
              "\nType: extensionResponse\nParams: \ncmd l\nparams {password: ***}\nroom Room(7, "
              "Lobby)");
}

} // namespace
} // namespace client
