#pragma once

#include <httplib.h>
#include <microhttpd.h>
#include <string>

namespace server {

// The request libmicrohttpd has read on `connection`, in the form the handlers take: headers,
// query and (for a urlencoded form) body fields decoded into `params`.
httplib::Request ReadRequest(MHD_Connection* connection, const char* method, const char* url,
                             const char* version, std::string body);

// Queues a handler's answer on `connection` (status -1, cpp-httplib's "not set", is 200).
MHD_Result SendResponse(MHD_Connection* connection, const httplib::Response& response);

// Queues a plain-text answer.
MHD_Result SendText(MHD_Connection* connection, int status, const std::string& text);

} // namespace server
