// The server's command line (NUL-separated arguments), its listen address
// and its database URL: parsed or refused with a message, and the URL as it
// appears in logs never holds the password it was given.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ServerOptions.h"
#include "ServerStore.h"

using namespace td::server;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args{"tarvelo-server"};
    std::string cur;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(cur);
            cur.clear();
        } else {
            cur += static_cast<char>(data[i]);
        }
    }
    args.push_back(cur);
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    ServerOptions options;
    std::string error;
    const ParseOutcome outcome = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), &options, &error);
    if (outcome == ParseOutcome::Error && error.empty()) __builtin_trap();
    if (outcome == ParseOutcome::Run && (options.port < 0 || options.port > 65535)) __builtin_trap();

    std::string host;
    int port = -1;
    if (ParseListen(cur, &host, &port) && (port < 0 || port > 65535)) __builtin_trap();

    // A password in "scheme://user:PASSWORD@host" never survives redaction:
    // the logged URL has the same user and "***" in the password's place.
    // The authority ends at the first '/', '?' or '#'; the user part at its
    // last '@'.
    const std::string url = RedactUrl(cur);
    struct UserPart {
        std::string user, password;
        bool hasPassword = false;
    };
    const auto userPart = [](const std::string& u, UserPart& out) {
        const size_t scheme = u.find("://");
        if (scheme == std::string::npos) return false;
        const size_t authEnd = std::min(u.find_first_of("/?#", scheme + 3), u.size());
        const std::string authority = u.substr(scheme + 3, authEnd - scheme - 3);
        const size_t at = authority.rfind('@');
        if (at == std::string::npos) return false;
        const std::string userInfo = authority.substr(0, at);
        const size_t colon = userInfo.find(':');
        out.hasPassword = colon != std::string::npos;
        out.user = userInfo.substr(0, colon);
        if (out.hasPassword) out.password = userInfo.substr(colon + 1);
        return true;
    };
    UserPart given, logged;
    if (userPart(cur, given) && given.hasPassword) {
        if (!userPart(url, logged) || !logged.hasPassword || logged.password != "***" || logged.user != given.user)
            __builtin_trap();
    }
    return 0;
}
