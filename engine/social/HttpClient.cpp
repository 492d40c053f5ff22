/*
 * Runs HTTP requests side by side on one libcurl multi handle without blocking the frame loop.
 * Send prepares a transfer and queues it; repeated Poll calls move the bytes, and the call that
 * sees a transfer finish hands its answer to the callback. The map owns each transfer from Send
 * until then, keyed by its easy handle.
 */
#include "engine/social/HttpClient.h"

#include <curl/curl.h>

namespace engine {

// Owns what libcurl only points to during a request: the header list, the form body and the
// receive buffer. It must therefore outlive the transfer and stay at one address.
struct HttpClient::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string postFields;
    std::string body;
    Callback done;
    static constexpr std::size_t kMaxBody = 4 * 1024 * 1024;

    ~Transfer() {
        curl_slist_free_all(headers);
        if (easy)
            curl_easy_cleanup(easy);
    }

    static std::size_t Write(char* data, std::size_t size, std::size_t count, void* self) {
        auto* transfer = static_cast<Transfer*>(self);
        // Returning less than was offered makes libcurl abort the transfer. With 4190000 bytes
        // held, a chunk of 16384 would pass the limit of 4194304, so the request ends in an error.
        if (transfer->body.size() + size * count > kMaxBody)
            return 0;
        transfer->body.append(data, size * count);
        return size * count;
    }
};

namespace {

std::string FormBody(CURL* easy, const WebForm& form) {
    std::string body;
    for (const auto& [name, value] : form.fields()) {
        char* n = curl_easy_escape(easy, name.c_str(), static_cast<int>(name.size()));
        char* v = curl_easy_escape(easy, value.c_str(), static_cast<int>(value.size()));
        // Each pair adds at least "=", so an empty body means the first pair. Fields "a b"="1&2"
        // and "c"="3" give "a%20b=1%262&c=3".
        if (!body.empty())
            body += '&';
        body += std::string(n ? n : "") + "=" + (v ? v : "");
        curl_free(n);
        curl_free(v);
    }
    return body;
}

} // namespace

HttpClient::HttpClient(double timeoutSeconds) : timeoutSeconds_(timeoutSeconds) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
    // Easy handles must leave the multi handle before they are cleaned up, and the multi handle
    // goes last. Callbacks of unfinished requests are not called.
    for (auto& [easy, transfer] : transfers_)
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), transfer->easy);
    transfers_.clear();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpClient::Send(WebMethod method, const std::string& url, std::vector<std::string> headers,
                      const WebForm& form, Callback done) {
    auto transfer = std::make_unique<Transfer>();
    transfer->done = std::move(done);
    transfer->easy = curl_easy_init();
    CURL* easy = transfer->easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Limits the whole transfer, not just connecting; the default 15.0 becomes 15000 ms.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutSeconds_ * 1000));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    for (const std::string& header : headers)
        transfer->headers = curl_slist_append(transfer->headers, header.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    if (method == WebMethod::Post) {
        transfer->postFields = FormBody(easy, form);
        // libcurl keeps this pointer without copying the text, hence the string in the transfer.
        // Setting it also turns the request into a POST; for other methods the form is ignored.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->postFields.c_str());
    }
    curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
    transfers_.emplace(easy, std::move(transfer));
}

void HttpClient::Poll() {
    if (transfers_.empty())
        return;
    int running = 0;
    curl_multi_perform(static_cast<CURLM*>(multi_), &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(static_cast<CURLM*>(multi_), &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        auto it = transfers_.find(message->easy_handle);
        if (it == transfers_.end())
            continue;
        // Taken out of the map before the callback runs, so the callback may call Send and
        // pendingCount() no longer includes this request.
        std::unique_ptr<Transfer> transfer = std::move(it->second);
        transfers_.erase(it);
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), transfer->easy);
        HttpAnswer answer;
        curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &answer.statusCode);
        answer.body = std::move(transfer->body);
        // A transport failure outranks the status, which is 0 if no response came. Redirects are
        // not followed, so a 302 counts as an error; the body is passed on in either case.
        if (message->data.result != CURLE_OK)
            answer.error = std::string("Cannot reach the login provider: ") +
                           curl_easy_strerror(message->data.result);
        else if (answer.statusCode < 200 || answer.statusCode >= 300)
            answer.error = "The login provider answered HTTP " + std::to_string(answer.statusCode);
        if (transfer->done)
            transfer->done(answer);
    }
}

} // namespace engine
