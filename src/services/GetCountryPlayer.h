// Makes sure a country code is stored for the board requests.
#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace td {

class GetCountryPlayer : public Component {
    TD_COMPONENT(GetCountryPlayer)
public:
    std::string nameVarCodeCountry = "CodeCountry";

    void Start() override;
    // The country chosen for a language: "US" for every language for now.
    static std::string ToCountryCode(int language);
};

}  // namespace td
