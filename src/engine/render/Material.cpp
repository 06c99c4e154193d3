/*
 * Keeps a material's named floats as a flat list of pairs, scanned from the front on each lookup.
 */
#include "engine/render/Material.h"

namespace td {

void Material::SetFloat(const std::string& property, float value) {
    for (auto& [k, v] : floats_)
        if (k == property) {
            v = value;
            return;
        }
    // Reached only for a new name, so a name appears at most once.
    floats_.emplace_back(property, value);
}

float Material::GetFloat(const std::string& property, float fallback) const {
    for (const auto& [k, v] : floats_)
        if (k == property) return v;
    return fallback;
}

bool Material::HasFloat(const std::string& property) const {
    for (const auto& kv : floats_)
        if (kv.first == property) return true;
    return false;
}

}  // namespace td
