#include "ads/RandomTexture1.h"

#include "platform/app/application.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/reflect/describe.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite_field.h"

namespace ads {

void RandomTexture1::describe(engine::Describe<RandomTexture1>& d) {
    d.field("url", &RandomTexture1::url)
        .field("textures", &RandomTexture1::textures)
        .field("index", &RandomTexture1::index)
        .handler("AdClick", &RandomTexture1::AdClick);
}
DEFINE_COMPONENT(RandomTexture1)

void RandomTexture1::fieldsApplied() {
    // Every picture needs its link, and a click with no pictures opens the first.
    if (url.empty() || url.size() < textures.size())
        engine::Log::warning("RandomTexture1 on '" + object().path() + "' has " +
                             std::to_string(url.size()) + " links for " +
                             std::to_string(textures.size()) +
                             " pictures; it needs one per picture and at least one");
}

void RandomTexture1::started() {
    if (textures.empty()) return;
    index = runtime().random().range(0, static_cast<int>(textures.size()));
    if (auto* image = getComponent<engine::Image>())
        image->sprite = textures[static_cast<size_t>(index)];
}

void RandomTexture1::AdClick() {
    // A scene that gives fewer links than pictures would send the click past the end of the list.
    if (index < 0 || index >= static_cast<int>(url.size())) {
        engine::Log::warning("RandomTexture1 on '" + object().path() +
                             "' has no link for picture " + std::to_string(index));
        return;
    }
    subsystem<engine::Application>().openUrl(url[static_cast<size_t>(index)]);
}

}  // namespace ads
