/*
 * Sends web requests through one libcurl multi handle and hands the answers to callbacks from
 * Poll(). Send() files a Transfer under its id; Poll() moves the transfers forward, turns
 * completed and late ones into entries of the finished queue, then runs their callbacks. Requests
 * that cannot start go straight into that queue, so a callback never runs inside Send(). A request
 * sits in either the transfer map or the queue, which is why Cancel() and pendingCount() look at
 * both.
 */
#include "engine/device/CurlWebService.h"

#include <cassert>
#include <curl/curl.h>
#include <mutex>
#include <sstream>
#include <vector>

namespace engine {

namespace {

void InitCurlOnce() {
    static std::once_flag once;
    // libcurl's global set-up has to come before the first handle is made, and several services
    // may be created in one process.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURLM* AsMulti(void* multi) {
    return static_cast<CURLM*>(multi);
}

std::string FormatSeconds(double seconds) {
    std::ostringstream out;
    // Stream formatting drops trailing zeros: 10.0 gives "10" and 2.5 gives "2.5", where
    // std::to_string would give "10.000000".
    out << seconds;
    return out.str();
}

// Host and port as the address names them, for error texts.
std::string HostOf(const std::string& url) {
    CURLU* parsed = curl_url();
    // An address that cannot be parsed is returned whole, so the error text still names something.
    std::string result = url;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* host = nullptr;
        char* port = nullptr;
        if (curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
            result = host;
            // CURLU_DEFAULT_PORT fills in the scheme's port when the address has none, so an https
            // address without a port ends in ":443".
            if (curl_url_get(parsed, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
                result += std::string(":") + port;
            }
        }
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(parsed);
    return result;
}

std::string EncodeForm(CURL* easy, const WebForm& form) {
    std::string body;
    for (const auto& [name, value] : form.fields()) {
        // Escaping both parts keeps separators inside the data apart from those of the form: the
        // name "x y" with the value "1&2" becomes "x%20y=1%262". The escaped strings belong to
        // libcurl's allocator and go back through curl_free.
        char* n = curl_easy_escape(easy, name.data(), static_cast<int>(name.size()));
        char* v = curl_easy_escape(easy, value.data(), static_cast<int>(value.size()));
        if (!body.empty()) {
            body += '&';
        }
        body += n ? n : "";
        body += '=';
        body += v ? v : "";
        curl_free(n);
        curl_free(v);
    }
    return body;
}

} // namespace

// State of one request under way. libcurl holds raw pointers to this object and its error buffer,
// so it lives behind a unique_ptr and must not move while the easy handle exists.
struct CurlWebService::Transfer {
    CurlWebService* owner = nullptr;
    WebRequestId id = 0;
    CURL* easy = nullptr;
    std::string url;
    std::string body;
    std::string reason;
    // Tells a write error caused by the size limit in OnBody from any other write error.
    bool tooLarge = false;
    // A point on the clock of Now(), fixed when the request is sent; a later change of the
    // time-out does not move it.
    double deadline = 0;
    double timeoutSeconds = 0;
    Callback done;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The handle is detached from the multi handle before it is cleaned up, as libcurl
        // requires. This needs the owner's multi handle to be alive still.
        if (easy != nullptr) {
            curl_multi_remove_handle(AsMulti(owner->multi_), easy);
            curl_easy_cleanup(easy);
        }
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* self) {
        auto* transfer = static_cast<Transfer*>(self);
        const size_t bytes = size * count;
        // A body of exactly maxResponseBytes is accepted. One byte more makes this return 0, and a
        // count other than the one offered makes libcurl end the transfer with CURLE_WRITE_ERROR.
        if (transfer->body.size() + bytes > transfer->owner->options_.maxResponseBytes) {
            transfer->tooLarge = true;
            return 0;
        }
        transfer->body.append(data, bytes);
        return bytes;
    }

    // Keeps the reason phrase of the last status line (redirects send several).
    static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
        auto* transfer = static_cast<Transfer*>(self);
        const size_t bytes = size * count;
        std::string line(data, bytes);
        if (line.rfind("HTTP/", 0) == 0) {
            transfer->reason.clear();
            // The phrase starts after the second blank: in "HTTP/1.1 404 Not Found" the blanks are
            // at 8 and 12, so the text from 13 on is kept. Status lines without a phrase, as in
            // HTTP/2, leave the reason empty.
            const auto code = line.find(' ');
            const auto text = code == std::string::npos ? code : line.find(' ', code + 1);
            if (text != std::string::npos) {
                transfer->reason = line.substr(text + 1);
                while (!transfer->reason.empty() &&
                       (transfer->reason.back() == '\r' || transfer->reason.back() == '\n' ||
                        transfer->reason.back() == ' ')) {
                    transfer->reason.pop_back();
                }
            }
        }
        return bytes;
    }

    // Builds the answer from what has arrived so far, so a failed request can still carry a status
    // code and part of a body. Must run while the easy handle exists, that is, before Finish()
    // destroys the transfer.
    WebResponse Response(CURLcode code) const {
        WebResponse response;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.statusCode);
        response.text = body;
        switch (code) {
        case CURLE_OK:
            // To libcurl an HTTP error status is still a completed transfer, so it is turned into
            // an error here, for example "HTTP 404 Not Found".
            if (response.statusCode >= 400) {
                response.error = "HTTP " + std::to_string(response.statusCode);
                if (!reason.empty()) {
                    response.error += " " + reason;
                }
            }
            break;
        case CURLE_COULDNT_RESOLVE_HOST:
            response.error = "Host unreachable: cannot resolve " + HostOf(url);
            break;
        case CURLE_COULDNT_CONNECT:
            response.error = "Host unreachable: cannot connect to " + HostOf(url);
            break;
        case CURLE_OPERATION_TIMEDOUT:
            response.error = "Request timed out after " + FormatSeconds(timeoutSeconds) + " s";
            break;
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL:
            response.error = "Invalid web address: " + url;
            break;
        case CURLE_WRITE_ERROR:
            response.error = tooLarge ? "Response too large from " + HostOf(url)
                                      : "Request failed: " + std::string(errorBuffer);
            break;
        default:
            // The error buffer holds the more detailed text but may be left empty, in which case
            // the general text for the code is used.
            response.error = std::string("Request failed: ") +
                             (errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(code));
            break;
        }
        return response;
    }
};

CurlWebService::CurlWebService() : CurlWebService(Options{}) {}

CurlWebService::CurlWebService(Options options) : options_(std::move(options)) {
    InitCurlOnce();
    multi_ = curl_multi_init();
    assert(multi_ != nullptr && "curl_multi_init failed");
}

CurlWebService::~CurlWebService() {
    // Each Transfer detaches itself from the multi handle when destroyed, so the map has to be
    // emptied before that handle goes. Callbacks still waiting are dropped without being called.
    transfers_.clear();
    curl_multi_cleanup(AsMulti(multi_));
}

double CurlWebService::Now() const {
    if (options_.clock) {
        return options_.clock();
    }
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

WebRequestId CurlWebService::Send(WebRequest request, Callback done) {
    const WebRequestId id = nextId_++;
    auto transfer = std::make_unique<Transfer>();
    transfer->owner = this;
    transfer->id = id;
    transfer->url = request.url;
    transfer->done = std::move(done);
    transfer->timeoutSeconds = options_.timeoutSeconds;
    transfer->deadline = Now() + options_.timeoutSeconds;
    transfer->easy = curl_easy_init();
    CURL* easy = transfer->easy;
    if (easy == nullptr) {
        // Failures to start are queued like any other answer, so the caller has the id before its
        // callback runs.
        finished_.push_back({id, WebResponse{0, "", "Request failed: out of resources"},
                             std::move(transfer->done)});
        return id;
    }
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    // Lets CollectCompleted() get from an easy handle back to its Transfer. The pointer stays
    // valid when the unique_ptr is moved into the map, since the object itself stays where it is.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    // Keeps libcurl from using signals, which would affect the whole process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Addresses can come from the server (language packs, pictures): never let one name a file.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects have a protocol list of their own, so the limit is repeated for them.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Marigolds");
    if (!options_.caFile.empty()) {
        curl_easy_setopt(easy, CURLOPT_CAINFO, options_.caFile.c_str());
    }
    if (request.method == WebMethod::Post) {
        const std::string body = EncodeForm(easy, request.form);
        // The size is set first because it decides how many bytes the next option copies. The
        // copying variant is needed since the body string ends with this block.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, body.c_str());
    }
    if (curl_multi_add_handle(AsMulti(multi_), easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        // Keeps ~Transfer from cleaning up the same handle a second time.
        transfer->easy = nullptr;
        finished_.push_back({id, WebResponse{0, "", "Request failed: cannot start the transfer"},
                             std::move(transfer->done)});
        return id;
    }
    transfers_.emplace(id, std::move(transfer));
    return id;
}

void CurlWebService::Cancel(WebRequestId id) {
    // Destroying the Transfer aborts the request. An id that is unknown or already delivered
    // changes nothing.
    transfers_.erase(id);
    std::erase_if(finished_, [id](const Finished& f) { return f.id == id; });
}

std::size_t CurlWebService::pendingCount() const {
    return transfers_.size() + finished_.size();
}

void CurlWebService::Finish(WebRequestId id, WebResponse response) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) {
        return;
    }
    // The callback is moved out before the erase, which destroys the Transfer along with its easy
    // handle.
    finished_.push_back({id, std::move(response), std::move(it->second->done)});
    transfers_.erase(it);
}

void CurlWebService::CollectCompleted() {
    int running = 0;
    curl_multi_perform(AsMulti(multi_), &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(AsMulti(multi_), &left)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        // The answer is built as an argument, before Finish() runs, because removing the handle
        // also invalidates the message and the transfer.
        Finish(transfer->id, transfer->Response(message->data.result));
    }
}

void CurlWebService::CollectTimedOut() {
    const double now = Now();
    // Late ids are gathered first, since Finish() erases from the map that the loop above it would
    // be walking.
    std::vector<WebRequestId> late;
    for (const auto& [id, transfer] : transfers_) {
        if (now >= transfer->deadline) {
            late.push_back(id);
        }
    }
    for (WebRequestId id : late) {
        Finish(id, transfers_.at(id)->Response(CURLE_OPERATION_TIMEDOUT));
    }
}

// Callbacks may send or cancel requests; each answer is taken off the queue before it is handed
// out, so a cancel from an earlier callback still holds for the later ones.
void CurlWebService::Deliver() {
    while (!finished_.empty()) {
        Finished next = std::move(finished_.front());
        finished_.pop_front();
        if (next.done) {
            next.done(std::move(next.response));
        }
    }
}

void CurlWebService::Poll() {
    if (!transfers_.empty()) {
        // Completed transfers are collected before the deadlines are checked, so an answer that
        // has arrived by this poll wins over a time-out due in the same poll.
        CollectCompleted();
        CollectTimedOut();
    }
    // Runs even without transfers, because requests that failed to start exist only in the
    // finished queue.
    Deliver();
}

void CurlWebService::WaitForActivity(std::chrono::milliseconds maxWait) {
    // An answer already queued needs a Poll(), not more network activity, so there is no sleep in
    // that case either.
    if (transfers_.empty() || !finished_.empty()) {
        return;
    }
    curl_multi_poll(AsMulti(multi_), nullptr, 0, static_cast<int>(maxWait.count()), nullptr);
}

} // namespace engine
