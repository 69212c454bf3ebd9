/*
 * Picks one texture name at random on start and sets it on the MeshRenderer of the same object; an
 * empty list leaves the look unchanged.
 */
#include "ads/RandomTexture.h"

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/reflect/describe.h"

namespace ads {

void RandomTexture::describe(engine::Describe<RandomTexture>& d) {
    d.field("textures", &RandomTexture::textures)
        .field("rend", &RandomTexture::rend)
        .field("index", &RandomTexture::index);
}
DEFINE_COMPONENT(RandomTexture)

void RandomTexture::started() {
    rend = engine::Ref<engine::MeshRenderer>(getComponent<engine::MeshRenderer>());
    if (textures.empty()) return;
    // Three textures give range(0, 3), whose result indexes the list directly, so the upper bound
    // must be exclusive.
    index = runtime().random().range(0, static_cast<int>(textures.size()));
    if (engine::MeshRenderer* r = rend.get())
        r->setMainTexture(textures[static_cast<size_t>(index)]);
}

}  // namespace ads
