// The enemy AI's tuning as a scene file gives it: a few keys change those and leave the rest at the
// game's values; a bad one is refused naming the field and what it takes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/npc/npc_tuning.h"
#include "platform/reflect/describe.h"
#include "platform/reflect/load_context.h"

namespace {

using engine::NpcTuning;

TEST(NpcTuning, AFewKeysChangeOnlyThoseAndTheRestKeepTheGamesValues) {
    NpcTuning t;
    engine::readRecord(nlohmann::json::parse(R"({"cautious": {"peekSeconds": 4, "coverRings": [3]},
                                                 "friendly": {"leash": 20}})"),
                       t, "scene.json");
    const NpcTuning defaults;
    EXPECT_EQ(t.cautious.peekSeconds, 4.0f);
    EXPECT_EQ(t.cautious.coverRings, std::vector<float>{3.0f});
    EXPECT_EQ(t.friendly.leash, 20.0f);
    EXPECT_EQ(t.cautious.coverSecondsHigh, defaults.cautious.coverSecondsHigh);
    EXPECT_EQ(t.friendly.runBeyond, defaults.friendly.runBeyond);
    EXPECT_EQ(t.senses.thinkSeconds, defaults.senses.thinkSeconds);
}

struct BadTuning {
    const char* json;
    const char* names;  // the field the error must name
    const char* says;   // and a piece of what it must say
};

const BadTuning kBad[] = {
    {R"({"senses": {"thinkSeconds": 0}})", "senses.thinkSeconds", "a number from 0.01 to 10"},
    {R"({"attacks": {"facingToShoot": 2}})", "attacks.facingToShoot", "a number from -1 to 1"},
    {R"({"cautious": {"coverDirections": 0}})", "cautious.coverDirections",
     "a whole number from 1"},
    {R"({"cautious": {"coverRings": [2, -1]}})", "cautious.coverRings[1]", "a number from 0"},
    {R"({"attacks": {"fireIntervalLow": 1.2, "fireIntervalHigh": 1.0}})",
     "attacks.fireIntervalHigh", "not below fireIntervalLow (1.2)"},
    {R"({"passive": {"wanderPauseLow": 9}})", "passive.wanderPauseHigh",
     "not below wanderPauseLow (9)"},
    {R"({"cautious": {"coverSecondsHigh": 1}})", "cautious.coverSecondsHigh",
     "not below coverSecondsLow (1.5)"},
    {R"({"cautious": {"peek": 3}})", "cautious.peek", "unknown key"},
    {R"({"aggressive": 3})", "aggressive", "an object with"},
};

TEST(NpcTuning, ABadValueIsRefusedNamingItsField) {
    for (const BadTuning& c : kBad) {
        SCOPED_TRACE(c.json);
        NpcTuning t;
        try {
            engine::readRecord(nlohmann::json::parse(c.json), t, "scene.json");
            ADD_FAILURE() << "the tuning was taken";
        } catch (const engine::SceneFileError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(std::string("'") + c.names + "'"), std::string::npos) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
        }
    }
}

}  // namespace
