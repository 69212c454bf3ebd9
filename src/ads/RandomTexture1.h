#pragma once
// A clickable promotion panel: shows one of its pictures, chosen at random when its scene starts,
// and a click opens the link that belongs to that picture.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/sprite.h"

namespace ads {

class RandomTexture1 : public engine::Component {
    COMPONENT(RandomTexture1)
public:
    std::vector<std::string> url;              // one link per picture, in the order of textures
    std::vector<engine::SpriteName> textures;  // the pictures
    int index = 0;

    void AdClick();

    void fieldsApplied() override;

protected:
    void started() override;
};

}  // namespace ads
