// The profile's save operations and value formats.
#include "core/Profile.h"

#include <climits>
#include <cmath>
#include <string>

#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "engine/core/Log.h"

namespace td {

// ---------------------------------------------------------------- formats

std::string ProfileFormat::Integer(int value) { return std::to_string(value); }

std::string ProfileFormat::Thousandths(float value) {
    // Widening to double first keeps the product from being rounded to float precision; 0.0625
    // gives 62.5 and is stored as "62".
    double scaled = std::nearbyint(static_cast<double>(value) * 1000.0);
    // Must come before the clamps: infinity would otherwise become INT_MAX, and NaN would pass
    // both comparisons and reach the int cast, which is undefined for it.
    if (!std::isfinite(scaled)) scaled = 0;
    if (scaled > INT_MAX) scaled = INT_MAX;
    if (scaled < INT_MIN) scaled = INT_MIN;
    return Integer(static_cast<int>(scaled));
}

float ProfileFormat::ParseThousandths(std::string_view text) {
    std::string digits;
    for (char c : text)
        if (c != '-') digits += c;
    const float value = static_cast<float>(Modules::IntParseFast(digits)) / 1000.0f;
    // Only a leading "-" sets the sign, so "-1500" gives -1.5; the empty test guards front().
    return !text.empty() && text.front() == '-' ? -value : value;
}

std::string ProfileFormat::Counter(double value) {
    const double r = std::nearbyint(value);
    // Tested after rounding: 2147483647.4 is kept, 2147483647.5 rounds up and stores 0.
    if (!std::isfinite(r) || r > 2147483647.0 || r < -2147483648.0) {
        TD_LOG_WARN("profile", "counter out of range; stored as 0");
        return Integer(0);
    }
    return Integer(static_cast<int>(r));
}

std::string ProfileFormat::CodeList(const std::vector<std::string>& list) {
    std::string out;
    for (size_t i = 0; i < list.size(); ++i) {
        // Nothing is escaped, so a code must not contain ";" or SplitCodeList returns it as two.
        if (i) out += ';';
        out += list[i];
    }
    return out;
}

// ---------------------------------------------------------------- saves

namespace {

void Save(std::string_view key, const std::string& value) {
    // A failure is only logged, and callers get no result. The explicit length is needed because a
    // string_view need not end in a null.
    if (!SaveLoadData::SaveData(std::string(key), value, true))
        TD_LOG_WARN("profile", "could not store '%.*s'", static_cast<int>(key.size()), key.data());
}

}  // namespace

// Track position (the resume point).
void Modules::SaveIndexTypeTerrain() {
    Save(ProfileKeys::SaveIndexTypeTerrain, ProfileFormat::Integer(indexTypeTerrain));
}
void Modules::SaveIndexRunTerrain() { Save(ProfileKeys::SaveIndexRunTerrain, ProfileFormat::Integer(indexRunTerrain)); }
void Modules::SavePointRunTerrain() {
    Save(ProfileKeys::SavePointRunTerrain, ProfileFormat::Thousandths(pointRunTerrain));
}
void Modules::SavePointHeroTerrain() {
    Save(ProfileKeys::SavePointHeroTerrain, ProfileFormat::Thousandths(pointHeroTerrain));
}
// Already text, so it is written without a ProfileFormat call.
void Modules::SaveCodeRunTerrain() { Save(ProfileKeys::SaveCodeRunTerrain, listCodeTerrain); }

}  // namespace td
