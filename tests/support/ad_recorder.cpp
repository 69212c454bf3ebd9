/*
 * Binds the recorder's counting handlers to their request names, so requests sent by name reach
 * them.
 */
#include "support/ad_recorder.h"

#include "platform/reflect/describe.h"

namespace test {

void AdRecorder::describe(engine::Describe<AdRecorder>& d) {
    d.handler("PellarKorvShow", &AdRecorder::PellarKorvShow)
        .handler("KorvJust", &AdRecorder::KorvJust);
}
DEFINE_COMPONENT(AdRecorder)

}  // namespace test
