/*
 * Checks the rules and the contents of a request to create a table, with neither form nor server.
 * Refusal returns the text of the first rule that is broken, or nothing when the request may be
 * sent. ToParams turns the fields into the keyed values that are sent.
 */
#include "client/lobby/TableCreationRequest.h"

#include <gtest/gtest.h>

namespace client {
namespace {

TEST(TableCreationRequestTest, TheBalanceIsCheckedAgainstTheBootBeforeTheName) {
    struct Case {
        double balance;
        int boot;
        const char* name;
        std::optional<std::string> refusal;
    };
    // The balance may equal the boot but not fall below it. 499.5 is refused, so the fraction is
    // not rounded up to 500. The last row breaks both rules and gets the balance text, which fixes
    // their order.
    const Case cases[] = {
        {500, 500, "Lotus", std::nullopt},
        {499, 500, "Lotus", TableCreationRequest::kBalanceLow},
        {499.5, 500, "Lotus", TableCreationRequest::kBalanceLow},
        {500, 500, "", TableCreationRequest::kNameMissing},
        {10, 500, "", TableCreationRequest::kBalanceLow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.balance) + " for " + std::to_string(c.boot) + " '" + c.name +
                     "'");
        EXPECT_EQ(TableCreationRequest::Refusal(c.balance, c.boot, c.name), c.refusal);
    }
}

TEST(TableCreationRequestTest, TheRequestCarriesEveryKeyWithItsKind) {
    TableCreationRequest request;
    request.bootAmount = 100;
    request.buyIn = 2000;
    request.turnTime = 20;
    request.fee = 3;
    request.minimumPlayer = 3;
    request.maxPlayer = 5;
    request.tablename = "Lotus";
    request.autoExtension = 120;
    request.type = "NoLimit";
    request.isIp = true;
    request.isGps = false;
    request.clubId = std::string("C7");
    const realtime::DataObject params = request.ToParams();
    EXPECT_EQ(params.GetInt("bootAmount"), 100);
    EXPECT_EQ(params.GetInt("buyIn"), 2000);
    EXPECT_EQ(params.GetInt("turnTime"), 20);
    EXPECT_EQ(params.GetInt("fee"), 3);
    EXPECT_EQ(params.GetInt("minimumPlayer"), 3);
    EXPECT_EQ(params.GetInt("maxPlayer"), 5);
    EXPECT_EQ(params.GetUtfString("tablename"), "Lotus");
    EXPECT_EQ(params.GetInt("autoExtension"), 120);
    EXPECT_EQ(params.GetUtfString("type"), "NoLimit");
    EXPECT_TRUE(params.GetBool("isIp"));
    EXPECT_FALSE(params.GetBool("isGps"));
    // This field was not set above, so its default of false is sent too.
    EXPECT_FALSE(params.GetBool("isPrivate"));
    EXPECT_EQ(params.GetUtfString("clubId"), "C7");
    // The count catches a key added to the request without a check here. It includes the optional
    // type, which disappears when it has no value.
    EXPECT_EQ(params.GetKeys().size(), 13u);

    request.type.reset();
    EXPECT_FALSE(request.ToParams().ContainsKey("type"));
}

} // namespace
} // namespace client
