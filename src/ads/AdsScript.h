#pragma once
// Opens the link a button passes (http and https only; see Application::openUrl).
#include <string>

#include "platform/core/component.h"

namespace ads {

class AdsScript : public engine::Component {
    COMPONENT(AdsScript)
public:
    void InsertGameLink(const std::string& url);
};

}  // namespace ads
