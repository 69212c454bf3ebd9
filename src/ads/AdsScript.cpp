/*
 * Registers InsertGameLink as a handler that scene data can name, and hands the link it receives
 * unchanged to the Application subsystem.
 */
#include "ads/AdsScript.h"

#include "platform/app/application.h"
#include "platform/core/runtime.h"
#include "platform/reflect/describe.h"

namespace ads {

void AdsScript::describe(engine::Describe<AdsScript>& d) {
    d.handler("InsertGameLink", &AdsScript::InsertGameLink);
}
DEFINE_COMPONENT(AdsScript)

void AdsScript::InsertGameLink(const std::string& url) {
    subsystem<engine::Application>().openUrl(url);
}

}  // namespace ads
