/*
 * Queues the start-up callback and each load's failure as closures that run in order at the next
 * Poll, so a caller is never re-entered.
 */
#include "platform/AdService.h"

#include <utility>

namespace td {

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
    }
    return "banner";
}

void OfflineAdService::Initialize(const AdServiceSettings&, std::function<void()> done) {
    if (done) pending_.push_back(std::move(done));
}

void OfflineAdService::Load(AdFormat, const std::string&, AdListener listener) {
    if (listener.failedToLoad) pending_.push_back([fn = std::move(listener.failedToLoad)] { fn("offline"); });
}

void OfflineAdService::Show(AdFormat) {}

void OfflineAdService::Poll() {
    std::vector<std::function<void()>> now;
    // Callbacks run from the swapped-out list, so one that calls Load again adds to pending_
    // without disturbing the loop.
    now.swap(pending_);
    for (auto& fn : now) fn();
}

}  // namespace td
