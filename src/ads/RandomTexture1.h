#pragma once
// A clickable promotion panel: shows one of its pictures, chosen at random when its scene starts,
// and a click opens the link that belongs to that picture.
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace ads {

class RandomTexture1 : public engine::Component {
    COMPONENT(RandomTexture1)
public:
    std::vector<std::string> url;       // one link per picture, in the order of textures
    std::vector<std::string> textures;  // sprite names
    int index = 0;

    void AdClick();

protected:
    void started() override;
};

}  // namespace ads
