#pragma once
// Gives its object one of several textures, chosen at random when its scene starts. Only this
// object's own material changes; others that share the look keep theirs.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/render_components.h"

namespace ads {

class RandomTexture : public engine::Component {
    COMPONENT(RandomTexture)
public:
    std::vector<std::string> textures;  // texture names
    engine::Ref<engine::MeshRenderer> rend;
    int index = 0;

protected:
    void started() override;
};

}  // namespace ads
