// Settings of the enciphered profile store.
#pragma once

#include <string_view>

namespace td {

struct StoreSettings {
    // The cipher key in force from program start until the profile loader
    // puts the device's own key in place. Every character is in the store's
    // alphabet, so all six count.
    static constexpr std::string_view kDefaultKey = "Tv7.dQ";
    // The enciphered copy of a value lives under its name plus this.
    static constexpr std::string_view kCopySuffix = "mh";
};

}  // namespace td
