#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

// The fields of a form POST, sent url-encoded in the order they were added.
class WebForm {
public:
    // Adds one field; a name may be added more than once.
    void AddField(std::string name, std::string value) {
        fields_.emplace_back(std::move(name), std::move(value));
    }
    const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }
    bool empty() const { return fields_.empty(); }

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

enum class WebMethod { Get, Post };

// One request as the web service sends it.
struct WebRequest {
    WebMethod method = WebMethod::Get;
    std::string url;
    WebForm form;

    static WebRequest Get(std::string url) { return {WebMethod::Get, std::move(url), {}}; }
    static WebRequest Post(std::string url, WebForm form) {
        return {WebMethod::Post, std::move(url), std::move(form)};
    }
};

// The answer to a request. `error` is empty on success; otherwise it says what went wrong in
// words a player could act on (host unreachable, time-out, HTTP status).
struct WebResponse {
    long statusCode = 0;
    std::string text;
    std::string error;

    bool ok() const { return error.empty(); }
};

} // namespace engine
