#include "HttpServer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

#include "engine/core/Log.h"

namespace td::server {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using Parser = http::request_parser<http::string_body>;
// A connection's socket and stream, bound to its own network thread's loop.
using Socket = net::basic_stream_socket<tcp, net::io_context::executor_type>;
using Stream = beast::basic_stream<tcp, net::io_context::executor_type>;

namespace {

// After a refusal that closes the connection, what the client still sends
// is read and thrown away for a moment, so that closing does not reset the
// connection before the client has read the refusal.
constexpr size_t kDrainBytes = 64 * 1024;
constexpr auto kDrainTime = std::chrono::seconds(1);
constexpr auto kWriteTime = std::chrono::seconds(5);

std::chrono::steady_clock::duration Seconds(double s) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(s));
}

void Configure(Parser& p, const HttpLimits& limits) {
    p.header_limit(static_cast<std::uint32_t>(limits.maxHeader));
    // The larger limit of the one path that has it; the others are held to
    // maxBody once their headers show the path (see OnHeader).
    p.body_limit(std::max(limits.maxBody, limits.largeBodyPath.empty() ? 0 : limits.largeBody));
}

HttpRequest ToRequest(http::request<http::string_body>&& msg, std::string remote) {
    HttpRequest r;
    r.method = std::string(msg.method_string());
    r.target = std::string(msg.target());
    r.path = r.target.substr(0, r.target.find('?'));
    r.contentType = std::string(msg[http::field::content_type]);
    r.body = std::move(msg.body());
    r.remoteAddress = std::move(remote);
    return r;
}

bool IsTooLarge(const beast::error_code& ec) {
    return ec == http::error::body_limit || ec == http::error::header_limit || ec == http::error::buffer_overflow;
}

}  // namespace

const char* StatusReason(int status) {
    auto reason = http::obsolete_reason(static_cast<http::status>(status));
    return reason.empty() ? "Unknown" : reason.data();
}

ParsedHttpRequest ParseHttpRequest(std::string_view bytes, const HttpLimits& limits) {
    ParsedHttpRequest out;
    Parser p;
    Configure(p, limits);
    p.eager(true);
    size_t used = 0;
    while (!p.is_done()) {
        beast::error_code ec;
        size_t n = p.put(net::buffer(bytes.data() + used, bytes.size() - used), ec);
        used += n;
        if (ec == http::error::need_more || (!ec && n == 0)) {
            // Nothing more to give: headers too long are too large even
            // before they end.
            if (!p.is_header_done() && bytes.size() - (used - n) > limits.maxHeader)
                out.outcome = ParsedHttpRequest::Outcome::TooLarge;
            return out;
        }
        if (ec) {
            out.outcome = IsTooLarge(ec) ? ParsedHttpRequest::Outcome::TooLarge : ParsedHttpRequest::Outcome::Malformed;
            return out;
        }
    }
    out.outcome = ParsedHttpRequest::Outcome::Complete;
    out.keepAlive = p.get().keep_alive();
    out.consumed = used;
    out.request = ToRequest(p.release(), "");
    return out;
}

// One event loop a network thread. A connection belongs to one loop, so
// everything it does runs on that loop's thread, in order, and nothing is
// handed from thread to thread between a request and its reply.
struct Loop : net::io_context {
    Loop() : net::io_context(1) {}
    using net::io_context::shutdown;  // see ~Impl
    // Runs the loop on the calling thread, which knows it as its own.
    void RunHere();
};

namespace {
thread_local const Loop* tCurrentLoop = nullptr;
}  // namespace

void Loop::RunHere() {
    const Loop* before = tCurrentLoop;
    tCurrentLoop = this;
    run();
    tCurrentLoop = before;
}

struct HttpServer::Impl {
    HttpLimits limits;
    HttpHandler handler;
    std::mutex addressMutex;
    std::unordered_map<std::string, int> perAddress;
    std::atomic<int> open{0};
    std::atomic<bool> running{false};
    std::vector<std::unique_ptr<Loop>> loops;
    std::vector<net::executor_work_guard<net::io_context::executor_type>> keepRunning;
    std::optional<tcp::acceptor> acceptor;  // on the first loop
    std::atomic<unsigned> nextLoop{0};
    std::atomic<unsigned> nextPost{0};

    Impl(HttpLimits l, HttpHandler h) : limits(std::move(l)), handler(std::move(h)) {
        for (int i = 0; i < std::max(1, limits.threads); ++i) {
            loops.push_back(std::make_unique<Loop>());
            keepRunning.emplace_back(loops.back()->get_executor());
        }
        acceptor.emplace(*loops.front());
    }
    ~Impl() {
        keepRunning.clear();
        acceptor.reset();
        // A job waiting on one loop may hold a connection of another (an
        // answer handed over by the writers): every loop drops what it still
        // holds before any of them is gone.
        for (auto& l : loops) l->shutdown();
        loops.clear();
    }

    bool Admit(const std::string& address) {
        std::lock_guard lock(addressMutex);
        int& n = perAddress[address];
        if (limits.connectionsPerAddress > 0 && n >= limits.connectionsPerAddress) {
            if (n == 0) perAddress.erase(address);
            return false;
        }
        ++n;
        ++open;
        return true;
    }
    void Leave(const std::string& address) {
        std::lock_guard lock(addressMutex);
        auto it = perAddress.find(address);
        if (it != perAddress.end() && --it->second <= 0) perAddress.erase(it);
        --open;
    }

    void Accept();
};

namespace {

class Session : public std::enable_shared_from_this<Session> {
public:
    Session(HttpServer::Impl* server, Socket socket, std::string address)
        : server_(server), stream_(std::move(socket)), address_(std::move(address)) {}
    ~Session() { server_->Leave(address_); }

    void Start() {
        net::dispatch(stream_.get_executor(), beast::bind_front_handler(&Session::ReadHeader, shared_from_this()));
    }

private:
    void ReadHeader() {
        parser_.emplace();
        Configure(*parser_, server_->limits);
        stream_.expires_after(Seconds(server_->limits.headerSeconds));
        http::async_read_header(stream_, buffer_, *parser_,
                                beast::bind_front_handler(&Session::OnHeader, shared_from_this()));
    }

    void OnHeader(beast::error_code ec, size_t) {
        if (ec) return Failed(ec);
        if (parser_->is_done()) return Hand();
        const HttpLimits& limits = server_->limits;
        if (!limits.largeBodyPath.empty()) {
            const auto target = parser_->get().target();
            if (target.substr(0, target.find('?')) != limits.largeBodyPath) {
                const auto length = parser_->content_length();
                if (length && *length > limits.maxBody) return Failed(http::make_error_code(http::error::body_limit));
                parser_->body_limit(limits.maxBody);
            }
        }
        // Clients like curl hold a larger body back until told to go on.
        if (beast::iequals(parser_->get()[http::field::expect], "100-continue")) {
            auto go =
                std::make_shared<http::response<http::empty_body>>(http::status::continue_, parser_->get().version());
            stream_.expires_after(kWriteTime);
            http::async_write(stream_, *go, [self = shared_from_this(), go](beast::error_code e, size_t) {
                if (e) return self->Close();
                self->ReadBody();
            });
            return;
        }
        ReadBody();
    }

    void ReadBody() {
        stream_.expires_after(Seconds(server_->limits.bodySeconds));
        http::async_read(stream_, buffer_, *parser_, beast::bind_front_handler(&Session::OnBody, shared_from_this()));
    }

    void OnBody(beast::error_code ec, size_t) {
        if (ec) return Failed(ec);
        Hand();
    }

    void Failed(beast::error_code ec) {
        // A client that went away or ran out of time is simply let go.
        if (ec == http::error::end_of_stream || ec == beast::error::timeout || ec == net::error::eof ||
            ec == net::error::operation_aborted ||
            ec.category() != http::make_error_code(http::error::body_limit).category())
            return Close();
        HttpReply r;
        r.status = IsTooLarge(ec) ? 413 : 400;
        r.body = IsTooLarge(ec) ? "Error: request too large" : "Error: bad request";
        Write(std::move(r), false);
    }

    void Hand() {
        stream_.expires_never();  // the reply may wait for a batch to be written
        keepAlive_ = parser_->get().keep_alive();
        version_ = parser_->get().version();
        ++served_;
        HttpRequest request = ToRequest(parser_->release(), address_);
        auto self = shared_from_this();
        server_->handler(std::move(request), [self](HttpReply reply) {
            // Inline when answered at once on this connection's strand.
            net::dispatch(self->stream_.get_executor(), [self, reply = std::move(reply)]() mutable {
                bool keep = self->keepAlive_ && self->served_ < self->server_->limits.requestsPerConnection;
                self->Write(std::move(reply), keep);
            });
        });
    }

    // The status line and the header fields go into one buffer the
    // connection keeps for its next reply, the body beside it: one write,
    // nothing allocated once the buffer has grown to a reply's size.
    void Write(HttpReply r, bool keep) {
        const unsigned version = version_ ? version_ : 11;
        head_.clear();
        head_ += version == 10 ? "HTTP/1.0 " : "HTTP/1.1 ";
        head_ += std::to_string(r.status);
        head_ += ' ';
        head_ += StatusReason(r.status);
        head_ += "\r\n";
        // A field the reply sets itself replaces the server's own.
        for (const auto& [k, v] : server_->limits.headers)
            if (std::none_of(r.headers.begin(), r.headers.end(),
                             [&k = k](const auto& f) { return beast::iequals(f.first, k); }))
                Field(k, v);
        for (const auto& [k, v] : r.headers) Field(k, v);
        Field("Content-Type", r.contentType);
        if (version >= 11 && !keep) Field("Connection", "close");
        if (version == 10 && keep) Field("Connection", "keep-alive");
        Field("Content-Length", std::to_string(r.body.size()));
        head_ += "\r\n";
        body_ = std::move(r.body);
        stream_.expires_after(kWriteTime);
        const std::array<net::const_buffer, 2> wire{net::buffer(head_), net::buffer(body_)};
        net::async_write(stream_, wire, [self = shared_from_this(), keep](beast::error_code ec, size_t) {
            if (ec) return self->Close();
            if (keep) return self->ReadHeader();
            self->Drain();
        });
    }
    void Field(std::string_view name, std::string_view value) {
        head_ += name;
        head_ += ": ";
        head_ += value;
        head_ += "\r\n";
    }

    // Says no more, reads what is still coming for a moment, then closes.
    void Drain() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        drained_ = 0;
        stream_.expires_after(kDrainTime);
        DrainSome();
    }
    void DrainSome() {
        stream_.async_read_some(net::buffer(drain_), [self = shared_from_this()](beast::error_code ec, size_t n) {
            self->drained_ += n;
            if (ec || self->drained_ > kDrainBytes) return self->Close();
            self->DrainSome();
        });
    }

    void Close() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream_.close();
    }

    HttpServer::Impl* server_;
    Stream stream_;
    beast::flat_buffer buffer_;
    std::optional<Parser> parser_;
    std::string address_;
    int served_ = 0;
    bool keepAlive_ = false;
    unsigned version_ = 11;
    size_t drained_ = 0;
    char drain_[4096];
    std::string head_;  // the reply being written
    std::string body_;
};

}  // namespace

void HttpServer::Impl::Accept() {
    // New connections take turns among the loops.
    Loop& loop = *loops[nextLoop++ % loops.size()];
    acceptor->async_accept(loop, [this](beast::error_code ec, Socket socket) {
        if (ec == net::error::operation_aborted || !acceptor->is_open()) return;
        if (!ec) {
            beast::error_code e2;
            auto remote = socket.remote_endpoint(e2);
            std::string address = e2 ? "?" : remote.address().to_string();
            if (Admit(address)) {
                socket.set_option(tcp::no_delay(true), e2);
                std::make_shared<Session>(this, std::move(socket), address)->Start();
            } else {
                socket.close(e2);  // over the cap for this address
            }
        } else if (ec == net::error::no_descriptors) {
            // Out of file descriptors: wait a little instead of spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        Accept();
    });
}

HttpServer::HttpServer(HttpLimits limits, HttpHandler handler)
    : impl_(std::make_shared<Impl>(std::move(limits), std::move(handler))) {}

HttpServer::~HttpServer() { Stop(); }

int HttpServer::Bind(const std::string& host, int port) {
    beast::error_code ec;
    auto address = net::ip::make_address(host == "localhost" ? "127.0.0.1" : host, ec);
    if (ec) return -1;
    tcp::endpoint ep(address, static_cast<unsigned short>(port));
    tcp::acceptor& a = *impl_->acceptor;
    a.open(ep.protocol(), ec);
    if (!ec) a.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec) a.bind(ep, ec);
    if (!ec) a.listen(net::socket_base::max_listen_connections, ec);
    if (ec) {
        a.close(ec);
        return -1;
    }
    return a.local_endpoint().port();
}

bool HttpServer::Run() {
    if (!impl_->acceptor->is_open()) return false;
    impl_->Accept();
    impl_->running = true;
    std::vector<std::thread> more;
    for (size_t i = 1; i < impl_->loops.size(); ++i)
        more.emplace_back([loop = impl_->loops[i].get()] { loop->RunHere(); });
    impl_->loops.front()->RunHere();
    for (auto& t : more) t.join();
    impl_->running = false;
    return true;
}

void HttpServer::Stop() {
    net::post(*impl_->loops.front(), [impl = impl_.get()] {
        beast::error_code ignored;
        impl->acceptor->close(ignored);
        for (auto& l : impl->loops) l->stop();
    });
    for (auto& l : impl_->loops) l->stop();
}

void HttpServer::Post(std::function<void()> job, int loop) {
    const auto count = static_cast<int>(impl_->loops.size());
    const int at = loop >= 0 && loop < count ? loop : static_cast<int>(impl_->nextPost++ % impl_->loops.size());
    net::post(*impl_->loops[static_cast<size_t>(at)], std::move(job));
}

int HttpServer::CurrentLoop() const {
    for (size_t i = 0; i < impl_->loops.size(); ++i)
        if (impl_->loops[i].get() == tCurrentLoop) return static_cast<int>(i);
    return -1;
}

int HttpServer::Loops() const { return static_cast<int>(impl_->loops.size()); }

bool HttpServer::IsRunning() const { return impl_->running; }

int HttpServer::OpenConnections() const { return impl_->open; }

}  // namespace td::server
