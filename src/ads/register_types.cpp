#include "ads/register_types.h"

#include "ads/RandomTexture.h"
#include "ads/RandomTexture1.h"
#include "platform/core/type_info.h"

namespace ads {

void registerTypes() {
    using R = engine::TypeRegistry;
    R::add<RandomTexture1>();
    R::add<RandomTexture>();
}

}  // namespace ads
