/*
 * Runs HTTP transfers on one worker thread around a curl multi handle and delivers their answers
 * on the thread that calls Poll. Send queues a transfer in incoming and wakes the worker; Start
 * sets up its easy handle, Write collects the reply, and Finish moves the outcome to finished,
 * where Poll picks it up and runs the callback. The mutex guards only those two queues, while the
 * list of running transfers belongs to the worker alone. A publicPeerOnly request also has its
 * peer address checked before a socket is opened, unless the settings allow private peers.
 */
#include "platform/CurlHttpClient.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

namespace td {

namespace {

constexpr long kMaxConnectMs = 5000;

void GlobalInit() {
    // The global set-up has to come before other curl use and is not thread-safe in every build of
    // the library, so clients constructed at the same time wait here for a single run.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The host part of an address, for log lines (never the form: it carries
// the device identifier).
std::string HostOf(const std::string& url) {
    size_t start = url.find("://");
    start = start == std::string::npos ? 0 : start + 3;
    const size_t end = url.find_first_of("/?#", start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool IsPublicV4(uint32_t a) {  // host order
    // Compares the leading bits only. For 0x64400000 with 10 bits the shift is 22 and both sides
    // must equal 401, so 0x647FFFFF is inside and 0x64800000 (402) is not. bits must stay between
    // 1 and 32, as shifting by 32 is undefined.
    auto in = [a](uint32_t net, int bits) { return (a >> (32 - bits)) == (net >> (32 - bits)); };
    return !(in(0x00000000, 8) || in(0x0A000000, 8) || in(0x64400000, 10) || in(0x7F000000, 8) || in(0xA9FE0000, 16) ||
             in(0xAC100000, 12) || in(0xC0000000, 24) || in(0xC0A80000, 16) || in(0xC6120000, 15) ||
             in(0xE0000000, 4) || in(0xF0000000, 4));
}

}  // namespace

// Null and any family other than IPv4 or IPv6 count as not public. IPv6 forms that carry an IPv4
// address are judged by the IPv4 rules, so a private address cannot pass in an IPv6 wrapping.
bool IsPublicPeerAddress(const sockaddr* address) {
    if (!address) return false;
    if (address->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        return IsPublicV4(ntohl(v4->sin_addr.s_addr));
    }
    if (address->sa_family != AF_INET6) return false;
    const unsigned char* b = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr.s6_addr;
    // Builds a host-order number whatever the machine's byte order: bytes 10, 0, 0, 1 give
    // 0x0A000001, which IsPublicV4 rejects.
    auto v4At12 = [b] {
        return (uint32_t(b[12]) << 24) | (uint32_t(b[13]) << 16) | (uint32_t(b[14]) << 8) | uint32_t(b[15]);
    };
    bool zero10 = std::all_of(b, b + 10, [](unsigned char c) { return c == 0; });
    if (zero10 && b[10] == 0xFF && b[11] == 0xFF) return IsPublicV4(v4At12());  // ::ffff:a.b.c.d
    if (zero10 && b[10] == 0 && b[11] == 0) return false;                       // ::, ::1 and the old ::a.b.c.d
    // The eight bytes not listed are zero, and the 12-byte comparison below requires them to be.
    static const unsigned char kNat64[12] = {0x00, 0x64, 0xFF, 0x9B};           // 64:ff9b::/96
    if (std::equal(b, b + 12, kNat64)) return IsPublicV4(v4At12());
    if ((b[0] & 0xFE) == 0xFC) return false;                  // fc00::/7 unique local
    if (b[0] == 0xFE && (b[1] & 0xC0) == 0x80) return false;  // fe80::/10 link local
    if (b[0] == 0xFE && (b[1] & 0xC0) == 0xC0) return false;  // fec0::/10 site local
    if (b[0] == 0xFF) return false;                           // multicast
    return true;
}

std::string EncodeFormFields(const std::vector<std::pair<std::string, std::string>>& form) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    auto encode = [&](const std::string& s) {
        // Unsigned matters: for byte 0xE9 the shift gives index 14 and the text "%E9", where a
        // signed char would index before the table.
        for (unsigned char c : s) {
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                c == '_' || c == '~') {
                out += static_cast<char>(c);
            } else if (c == ' ') {
                out += '+';
            } else {
                out += '%';
                out += hex[c >> 4];
                out += hex[c & 15];
            }
        }
    };
    // A field "a b" with value "1&2" becomes "a+b=1%262", so separators inside the data cannot
    // split a field. An empty form gives an empty string.
    for (size_t i = 0; i < form.size(); ++i) {
        if (i) out += '&';
        encode(form[i].first);
        out += '=';
        encode(form[i].second);
    }
    return out;
}

struct CurlHttpClient::Worker {
    // Curl holds raw pointers to this object, so it lives on the heap: moving its unique_ptr
    // between the queues and the running list leaves its address unchanged.
    struct Transfer {
        HttpRequest request;
        HttpCallback done;
        std::string body;  // the posted form; curl reads it in place
        std::string reply;
        // The callbacks set these two flags because curl's own error code would not tell Finish
        // why the transfer was stopped.
        bool tooLarge = false;
        bool refusedPeer = false;
        size_t cap = 0;  // the longest reply taken
        CURL* easy = nullptr;
    };
    struct Finished {
        HttpCallback done;
        HttpResponse response;
    };

    std::mutex mutex;
    std::deque<std::unique_ptr<Transfer>> incoming;  // guarded by mutex
    std::vector<Finished> finished;                  // guarded by mutex
    std::atomic<bool> stop{false};
    CURLM* multi = nullptr;
    std::thread thread;
    Settings settings;

    explicit Worker(Settings s) : settings(s) {
        GlobalInit();
        multi = curl_multi_init();
        // Started in the body, once every member is built, including settings, which is declared
        // after thread; Run uses multi straight away.
        thread = std::thread([this] { Run(); });
    }
    // The join must come before the cleanup, since Run still detaches its handles from multi on
    // the way out. Requests not yet delivered are dropped without their callbacks being run.
    ~Worker() {
        stop = true;
        curl_multi_wakeup(multi);
        if (thread.joinable()) thread.join();
        curl_multi_cleanup(multi);
    }

    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        // Tested before appending, so the reply never outgrows the cap: with a cap of 1024 and
        // 1000 bytes held, 24 more fit and 25 end the transfer.
        if (t->reply.size() + n > t->cap) {
            t->tooLarge = true;
            return 0;  // curl ends the transfer with a write error
        }
        t->reply.append(data, n);
        return n;
    }

    // Every connection a publicPeerOnly transfer makes is opened here, with
    // the address curl is about to connect to.
    static curl_socket_t OpenSocket(void* user, curlsocktype purpose, curl_sockaddr* address) {
        auto* t = static_cast<Transfer*>(user);
        // Looks at the resolved address rather than the host name, so a public name that resolves
        // to a private address is refused too.
        if (purpose != CURLSOCKTYPE_IPCXN || !IsPublicPeerAddress(&address->addr)) {
            t->refusedPeer = true;
            return CURL_SOCKET_BAD;
        }
        return socket(address->family, address->socktype, address->protocol);
    }

    void Start(std::unique_ptr<Transfer> t, std::vector<std::unique_ptr<Transfer>>& running) {
        CURL* e = curl_easy_init();
        if (!e) {
            // The failure still goes through finished, so the caller gets an answer and the
            // pending count comes down.
            HttpResponse r;
            r.error = "cannot start a transfer";
            std::lock_guard lock(mutex);
            finished.push_back({std::move(t->done), std::move(r)});
            return;
        }
        t->easy = e;
        // Curl reads a timeout of 0 as none at all, so 0.0004 seconds becomes 1 ms instead of 0.
        const long timeoutMs = std::max(1L, static_cast<long>(t->request.timeoutSeconds * 1000.0));
        curl_easy_setopt(e, CURLOPT_URL, t->request.url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // A redirect comes back to the caller as an ordinary 3xx response.
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::min(timeoutMs, kMaxConnectMs));
        // Zero asks for the client's own limit, and a larger wish is cut down to it.
        t->cap = t->request.maxReplyBytes ? std::min(t->request.maxReplyBytes, kMaxReplyBytes) : kMaxReplyBytes;
        // Stops early when the server announces the length; Write covers replies whose size is not
        // known beforehand.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->cap));
        curl_easy_setopt(e, CURLOPT_USERAGENT, "tarvelo-dash");
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Worker::Write);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        if (t->request.publicPeerOnly && !settings.allowPrivatePeers) {
            curl_easy_setopt(e, CURLOPT_OPENSOCKETFUNCTION, &Worker::OpenSocket);
            curl_easy_setopt(e, CURLOPT_OPENSOCKETDATA, t.get());
            // A proxy would connect in our place, out of sight of the check.
            curl_easy_setopt(e, CURLOPT_PROXY, "");
        }
        if (t->request.method == "POST") {
            t->body = EncodeFormFields(t->request.form);
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->body.c_str());
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->body.size()));
        } else {
            curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        }
        curl_multi_add_handle(multi, e);
        running.push_back(std::move(t));
    }

    void Finish(CURL* e, CURLcode code, std::vector<std::unique_ptr<Transfer>>& running) {
        auto it = std::find_if(running.begin(), running.end(), [e](const auto& t) { return t->easy == e; });
        if (it == running.end()) return;
        std::unique_ptr<Transfer> t = std::move(*it);
        running.erase(it);
        HttpResponse r;
        // Any HTTP status lands here, a 404 as well; the error text is for transfers that got no
        // complete reply.
        if (code == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
            r.status = static_cast<int>(status);
            r.body = std::move(t->reply);
        } else {
            // refusedPeer counts only on failure, because curl may try another address of the host
            // after a refusal and succeed.
            r.error = t->tooLarge || code == CURLE_FILESIZE_EXCEEDED ? "reply too large"
                      : t->refusedPeer                               ? "address not public"
                                                                     : curl_easy_strerror(code);
            TD_LOG_INFO("http", "%s %s: %s", t->request.method.c_str(), HostOf(t->request.url).c_str(),
                        r.error.c_str());
        }
        curl_multi_remove_handle(multi, e);
        curl_easy_cleanup(e);
        std::lock_guard lock(mutex);
        finished.push_back({std::move(t->done), std::move(r)});
    }

    void Run() {
        std::vector<std::unique_ptr<Transfer>> running;
        while (!stop) {
            std::deque<std::unique_ptr<Transfer>> fresh;
            {
                // Held only for the swap: Start locks the same mutex when it fails, which would
                // deadlock if it were still held.
                std::lock_guard lock(mutex);
                fresh.swap(incoming);
            }
            for (auto& t : fresh) Start(std::move(t), running);
            int still = 0;
            curl_multi_perform(multi, &still);
            int left = 0;
            // Finish removes the handle, which invalidates m, so it receives the handle and result
            // by value.
            while (CURLMsg* m = curl_multi_info_read(multi, &left))
                if (m->msg == CURLMSG_DONE) Finish(m->easy_handle, m->data.result, running);
            // Sleeps until a socket is ready, a timeout is due or Send wakes it.
            curl_multi_poll(multi, nullptr, 0, running.empty() ? 1000 : 100, nullptr);
        }
        for (auto& t : running) {
            curl_multi_remove_handle(multi, t->easy);
            curl_easy_cleanup(t->easy);
        }
    }
};

CurlHttpClient::CurlHttpClient() : CurlHttpClient(Settings{}) {}

CurlHttpClient::CurlHttpClient(Settings settings) : worker_(std::make_unique<Worker>(settings)) {}

CurlHttpClient::~CurlHttpClient() = default;

void CurlHttpClient::Send(HttpRequest request, HttpCallback done) {
    auto t = std::make_unique<Worker::Transfer>();
    t->request = std::move(request);
    t->done = std::move(done);
    ++pending_;
    {
        std::lock_guard lock(worker_->mutex);
        worker_->incoming.push_back(std::move(t));
    }
    // One of the few multi calls allowed from another thread; without it an idle worker could
    // leave the request waiting for up to a second.
    curl_multi_wakeup(worker_->multi);
}

void CurlHttpClient::Poll() {
    std::vector<Worker::Finished> ready;
    {
        std::lock_guard lock(worker_->mutex);
        // The lock is released before the callbacks run, so that one of them can call Send, which
        // takes it again.
        ready.swap(worker_->finished);
    }
    // Callbacks may send again; those answer on a later Poll.
    for (auto& f : ready) {
        // Counted down first, so a callback no longer finds its own request among the pending
        // ones.
        --pending_;
        if (f.done) f.done(std::move(f.response));
    }
}

}  // namespace td
