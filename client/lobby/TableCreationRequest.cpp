/*
 * Decides whether a table may be requested and packs the chosen values into parameters. Refusal is
 * static, so the form can call it before it fills in a request.
 */
#include "client/lobby/TableCreationRequest.h"

namespace client {

std::optional<std::string> TableCreationRequest::Refusal(double clubBalance,
                                                         std::int32_t bootAmount,
                                                         std::string_view tableName) {
    // A balance equal to the boot passes: for a boot of 500, 500 is enough and 499.5 is not. The
    // cast to double is exact for every 32-bit integer.
    if (clubBalance < static_cast<double>(bootAmount))
        return std::string(kBalanceLow);
    if (tableName.empty())
        return std::string(kNameMissing);
    return std::nullopt;
}

realtime::DataObject TableCreationRequest::ToParams() const {
    realtime::DataObject params;
    params.PutInt("bootAmount", bootAmount);
    params.PutInt("turnTime", turnTime);
    params.PutInt("buyIn", buyIn);
    params.PutInt("fee", fee);
    params.PutInt("minimumPlayer", minimumPlayer);
    params.PutInt("maxPlayer", maxPlayer);
    params.PutUtfString("tablename", tablename);
    params.PutInt("autoExtension", autoExtension);
    // An absent type leaves out the key altogether instead of sending an empty text.
    if (type)
        params.PutUtfString("type", *type);
    params.PutBool("isIp", isIp);
    params.PutBool("isGps", isGps);
    params.PutBool("isPrivate", false);
    params.PutUtfString("clubId", clubId);
    return params;
}

} // namespace client
