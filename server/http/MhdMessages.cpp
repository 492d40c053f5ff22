#include "MhdMessages.h"

#include "FormFields.h"

#include <iostream>

namespace server {

namespace {

// Collects libmicrohttpd's key/value pairs into a cpp-httplib map as a form's fields are: a key
// without a value (a query "?flag") gets an empty one, a value without a key is left out.
template <class Map>
MHD_Result Collect(void* into, MHD_ValueKind, const char* key, size_t keySize, const char* value,
                   size_t valueSize) {
    if (keySize != 0) {
        static_cast<Map*>(into)->emplace(std::string(key, keySize),
                                         value ? std::string(value, valueSize) : std::string());
    }
    return MHD_YES;
}

} // namespace

httplib::Request ReadRequest(MHD_Connection* connection, const char* method, const char* url,
                             const char* version, std::string body) {
    httplib::Request request;
    request.method = method;
    request.path = url;
    request.version = version;
    MHD_get_connection_values_n(connection, MHD_HEADER_KIND, &Collect<httplib::Headers>,
                                &request.headers);
    MHD_get_connection_values_n(connection, MHD_GET_ARGUMENT_KIND, &Collect<httplib::Params>,
                                &request.params);
    request.body = std::move(body);
    if (request.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded")) {
        AddFormFields(request.body, request.params);
    }
    return request;
}

MHD_Result SendResponse(MHD_Connection* connection, const httplib::Response& response) {
    MHD_Response* answer = MHD_create_response_from_buffer(
        response.body.size(), const_cast<char*>(response.body.data()), MHD_RESPMEM_MUST_COPY);
    if (answer == nullptr) {
        return MHD_NO;
    }
    for (const auto& [name, value] : response.headers) {
        if (MHD_add_response_header(answer, name.c_str(), value.c_str()) != MHD_YES) {
            // A line break in a value would split the answer: nothing of it goes out.
            std::cerr << "http: the answer's header " << name << " cannot be sent\n";
            MHD_destroy_response(answer);
            return SendText(connection, 500, "internal error");
        }
    }
    const MHD_Result queued = MHD_queue_response(
        connection, static_cast<unsigned>(response.status > 0 ? response.status : 200), answer);
    MHD_destroy_response(answer);
    return queued;
}

MHD_Result SendText(MHD_Connection* connection, int status, const std::string& text) {
    httplib::Response response;
    response.status = status;
    response.set_content(text, "text/plain");
    return SendResponse(connection, response);
}

} // namespace server
