// The house ads' two requests (AdsTable.h says what they answer).
#include <cstdint>
#include <string>

#include "AdsTable.h"
#include "Form.h"
#include "GameServer.h"
#include "protocol/GameProtocol.h"

namespace td::server {

namespace {

HttpReply Text(int status, std::string text) {
    HttpReply r;
    r.status = status;
    r.body = std::move(text);
    return r;
}

}  // namespace

HttpReply GameServer::AdsRequest(const HttpRequest& req) {
    if (req.contentType.rfind("application/x-www-form-urlencoded", 0) != 0)
        return Refuse(req, 415, "want a form post (application/x-www-form-urlencoded)");
    auto form = ParseForm(req.body);
    if (!form) return Refuse(req, 400, "malformed form");
    auto f = form->find(protocol::kFieldFormat);
    // Only a known word is ever compared and passed on, never pasted.
    if (f == form->end() || !IsAdFormat(f->second)) return Refuse(req, 400, "unknown ad format");
    auto rows = store_.Ads(f->second);
    if (!rows) return Text(503, "Error: storage unavailable");
    std::vector<AdRow> usable;
    for (const AdRow& r : *rows) {
        if (IsUsable(r))
            usable.push_back(r);
        else
            WarnOnce("ad " + std::to_string(r.id) +
                     " is not served: 1..60 seconds, a title of 1..120 bytes and an http(s) link or none, without ';'");
    }
    // No creative is an empty reply: the game takes it as no fill.
    return Text(200, FormatAds(usable));
}

HttpReply GameServer::AdPictureRequest(const HttpRequest& req) {
    const std::string id = req.path.substr(std::string(protocol::kAdPicturePath).size());
    if (id.empty() || id.size() > 18 || id.find_first_not_of("0123456789") != std::string::npos)
        return Text(404, "Error: not found");
    auto picture = store_.AdPicture(std::stoll(id));
    if (!picture || picture->empty()) return Text(404, "Error: not found");
    if (!IsServablePicture(*picture)) {
        WarnOnce("ad " + id + "'s picture is not served: a PNG or JPEG of at most 1 MiB");
        return Text(404, "Error: not found");
    }
    HttpReply r;
    r.body = std::move(*picture);
    r.contentType = PictureType(r.body);
    r.headers.emplace_back("Cache-Control", "max-age=3600");
    return r;
}

}  // namespace td::server
