/*
 * Sends form requests through the page's fetch() and hands the answers back when polled. Send
 * files the callback under a fresh id, notes the client as that id's owner, then starts the fetch.
 * When the fetch settles, td_fetch_settled pulls the bytes out of the page, looks up the owner and
 * calls Settled, which moves the callback and reply to the ready queue. Poll empties that queue,
 * keeps the counts and runs the callbacks.
 */
#include "platform/web/FetchHttpClient.h"

#include <emscripten.h>

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"

// The page's side. A settled fetch parks its bytes in Module.tdFetches and
// tells the C++ side their sizes; the C++ side makes room and takes them.
// clang-format off
EM_JS(void, td_fetch_start, (int id, const char* method, const char* url, const char* body, int timeoutMs,
                             int maxBytes), {
    var fetches = Module["tdFetches"] || (Module["tdFetches"] = {});
    var verb = UTF8ToString(method);
    var abort = typeof AbortController !== "undefined" ? new AbortController() : null;
    var timedOut = false;
    var timer = abort && timeoutMs > 0 ? setTimeout(function() {
        // Set before the abort, so the rejection that follows is reported as "timed out" and not
        // with the browser's own abort text.
        timedOut = true;
        abort.abort();
    }, timeoutMs) : 0;
    var init = {method : verb, redirect : "error", cache : "no-store", credentials : "same-origin"};
    if (abort) init.signal = abort.signal;
    if (verb === "POST") {
        init.body = UTF8ToString(body);
        init.headers = {"Content-Type" : "application/x-www-form-urlencoded"};
    }
    function settle(status, bytes, error) {
        if (timer) clearTimeout(timer);
        fetches[id] = {bytes : bytes, error : error};
        // lengthBytesUTF8 leaves out the terminating zero, hence the extra one: "timed out" is 9
        // bytes and is announced as 10.
        _td_fetch_settled(id, status, bytes.length, lengthBytesUTF8(error) + 1);
    }
    var none = new Uint8Array(0);
    try {
        fetch(UTF8ToString(url), init)
            .then(function(reply) {
                return reply.arrayBuffer().then(function(buffer) {
                    // A body of exactly maxBytes still passes. An oversized one settles with
                    // status 0 and no bytes, the same shape as a network failure.
                    if (buffer.byteLength > maxBytes)
                        settle(0, none, "reply too large");
                    else
                        settle(reply.status, new Uint8Array(buffer), "");
                });
            })
            .catch(function(e) { settle(0, none, timedOut ? "timed out" : String((e && e.message) || e)); });
    } catch (e) {
        // fetch() threw while Send is still on the stack; the delay lets Send return before the
        // failure arrives, as it does for every other outcome.
        setTimeout(function() { settle(0, none, String((e && e.message) || e)); }, 0);
    }
});

EM_JS(void, td_fetch_take, (int id, char* body, char* error, int errorBytes), {
    var fetches = Module["tdFetches"];
    var f = fetches[id];
    delete fetches[id];
    if (!f) return;
    if (body) HEAPU8.set(f.bytes, body);
    stringToUTF8(f.error, error, errorBytes);
});

EM_JS(int, td_page_origin, (char* out, int bytes), {
    var origin = String(location.origin);
    if (out) stringToUTF8(origin, out, bytes);
    return lengthBytesUTF8(origin) + 1;
});
// clang-format on

namespace td {

namespace {

// Shared by all clients, since the ids are also keys in the page's one table.
int g_nextId = 1;
// Which client each fetch on its way belongs to.
std::map<int, FetchHttpClient*>& Owners() {
    static std::map<int, FetchHttpClient*> owners;
    return owners;
}

bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

void AppendEncoded(std::string& out, const std::string& text) {
    static const char* kHex = "0123456789ABCDEF";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (Unreserved(c)) {
            out += ch;
        } else {
            out += '%';
            // High half first, then low: a space (0x20) becomes "%20".
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
}

}  // namespace

std::string EncodeWebForm(const std::vector<std::pair<std::string, std::string>>& form) {
    std::string out;
    for (const auto& [name, value] : form) {
        // Even an empty name leaves its '=' behind, so the text is empty only before the first
        // field. {a: "x y"}, {b: "1"} gives "a=x%20y&b=1".
        if (!out.empty()) out += '&';
        AppendEncoded(out, name);
        out += '=';
        AppendEncoded(out, value);
    }
    return out;
}

std::string PageOrigin() {
    // The first call only measures, terminating zero included; the second fills the buffer, and
    // the resize drops the zero.
    const int bytes = td_page_origin(nullptr, 0);
    std::string origin(static_cast<size_t>(bytes), '\0');
    td_page_origin(origin.data(), bytes);
    origin.resize(static_cast<size_t>(bytes - 1));
    return origin;
}

FetchHttpClient::FetchHttpClient() = default;

FetchHttpClient::~FetchHttpClient() {
    // The fetches themselves run on. With their owner entries gone, td_fetch_settled still takes
    // their bytes out of the page but no longer reaches this object.
    for (auto it = Owners().begin(); it != Owners().end();) it = it->second == this ? Owners().erase(it) : ++it;
}

void FetchHttpClient::Send(HttpRequest request, HttpCallback done) {
    const int id = g_nextId++;
    ++counts_.sent;
    if (request.method != "GET" && request.method != "POST") {
        TD_LOG_WARN("http", "method '%s' is not spoken; the request fails", request.method.c_str());
        HttpResponse refused;
        refused.error = "unsupported method";
        // Queued like a real answer, so the callback runs from Poll and never inside Send.
        ready_.push_back({std::move(done), std::move(refused)});
        return;
    }
    // Both maps are filled before the fetch starts, because the answer is matched to them by id.
    inFlight_.emplace(id, std::move(done));
    Owners()[id] = this;
    const std::string body = request.method == "POST" ? EncodeWebForm(request.form) : std::string();
    // Seconds to milliseconds, 2.5 becoming 2500; 0 sets no timer in the page.
    const int timeoutMs = request.timeoutSeconds > 0 ? static_cast<int>(request.timeoutSeconds * 1000.0) : 0;
    td_fetch_start(
        id, request.method.c_str(), request.url.c_str(), body.c_str(), timeoutMs,
        static_cast<int>(request.maxReplyBytes ? std::min(request.maxReplyBytes, kMaxReplyBytes) : kMaxReplyBytes));
}

void FetchHttpClient::Settled(int id, HttpResponse response) {
    auto it = inFlight_.find(id);
    if (it == inFlight_.end()) return;
    ready_.push_back({std::move(it->second), std::move(response)});
    inFlight_.erase(it);
}

void FetchHttpClient::Poll() {
    // Callbacks may send again; those answers wait for the next Poll.
    std::vector<Ready> ready;
    // The loop runs over a local list, so a Send from a callback can append to ready_ without
    // disturbing it.
    ready.swap(ready_);
    for (Ready& r : ready) {
        if (r.response.status == 0) {
            ++counts_.failed;
            if (r.response.error.empty()) r.response.error = "no reply";
            TD_LOG_INFO("http", "request failed: %s", r.response.error.c_str());
        } else {
            ++counts_.answered;
        }
        counts_.lastStatus = r.response.status;
        // Copied before the callback, which is given the response by move.
        counts_.lastError = r.response.error;
        if (r.done) r.done(std::move(r.response));
    }
}

}  // namespace td

extern "C" {

// A fetch settled: its reply has `bodyBytes` bytes and its error text needs
// `errorBytes` (with the terminating zero).
EMSCRIPTEN_KEEPALIVE void td_fetch_settled(int id, int status, int bodyBytes, int errorBytes) {
    td::HttpResponse response;
    response.status = status;
    response.body.resize(static_cast<size_t>(bodyBytes));
    std::string error(static_cast<size_t>(errorBytes), '\0');
    // An empty body passes null, which makes the page skip the copy; the error text is always
    // written.
    td_fetch_take(id, bodyBytes > 0 ? response.body.data() : nullptr, error.data(), errorBytes);
    error.resize(error.find('\0') == std::string::npos ? error.size() : error.find('\0'));
    response.error = std::move(error);
    auto& owners = td::Owners();
    auto it = owners.find(id);
    if (it == owners.end()) return;  // its client is gone
    td::FetchHttpClient* client = it->second;
    owners.erase(it);
    client->Settled(id, std::move(response));
}

}  // extern "C"
