// The promotion pictures: a picture drawn at random when the scene starts, and a click that opens
// the link of the picture shown; the textured object that changes only its own look.
#include <gtest/gtest.h>

#include <set>

#include "ads/RandomTexture.h"
#include "ads/RandomTexture1.h"
#include "platform/app/application.h"
#include "platform/core/log.h"
#include "platform/render/render_components.h"
#include "platform/ui/image.h"
#include "support/test_engine.h"

namespace {

// Writes small scenes as JSON text, loads each into a live engine and, after one frame, reads what
// the components made of it. `promo` splices the caller's two lists in unchanged, so each must
// already be a valid JSON array. Control runs from the seed, through the load and the first frame,
// to `index`, which is then held against the image's sprite and the links the engine recorded. The
// seed has to be set before the scene goes live, since the draw is over by the time a test looks.
std::string promo(const std::string& textures, const std::string& urls) {
    return R"({"objects": [{"name": "Promo", "components": [{"type": "Image", "sprite": "coin"},
      {"type": "RandomTexture1", "textures": )" +
           textures + R"(, "url": )" + urls + "}]}]}";
}

// Each link ends in the position of its picture, so the link expected for index 2 can be built as
// ".../2".
const std::string kThree =
    promo(R"(["promo_sniper", "promo_racer", "promo_zombie"])",
          R"(["https://a.example/0", "https://a.example/1", "https://a.example/2"])");

TEST(RandomTexture1, EveryPictureComesUpAndAClickOpensTheLinkOfThePictureShown) {
    test::TestEngine t;
    const std::string sprites[] = {"promo_sniper", "promo_racer", "promo_zombie"};
    std::set<int> seen;
    for (int start = 0; start < 30; ++start) {
        // Seeds 1 to 30 are fixed, so a run draws the same pictures as the last one.
        t->random().setSeed(uint64_t(start) + 1);
        t.live(kThree);
        t.frames(1);
        auto& panel = *t.at("Promo").getComponent<ads::RandomTexture1>();
        // Asserted, not just expected: an index outside 0 to 2 would read past the end of
        // `sprites` below.
        ASSERT_GE(panel.index, 0);
        ASSERT_LT(panel.index, 3);
        seen.insert(panel.index);
        EXPECT_EQ(t.at("Promo").getComponent<engine::Image>()->sprite, sprites[panel.index]);
        panel.AdClick();
        // One engine serves the whole loop and its links pile up, so only the newest belongs to
        // this click.
        EXPECT_EQ(t.openedLinks.back(), "https://a.example/" + std::to_string(panel.index));
    }
    EXPECT_EQ(seen.size(), 3u) << "over thirty starts each picture is drawn";

    // The same seed draws the same picture.
    t->random().setSeed(7);
    t.live(kThree);
    t.frames(1);
    const int first = t.at("Promo").getComponent<ads::RandomTexture1>()->index;
    // The first load has used up numbers from the generator; without seeding again the second draw
    // would continue the sequence.
    t->random().setSeed(7);
    t.live(kThree);
    t.frames(1);
    EXPECT_EQ(t.at("Promo").getComponent<ads::RandomTexture1>()->index, first);
}

TEST(RandomTexture1, WithOneOrNoPictureTheFirstLinkOpens) {
    struct Case {
        const char* textures;
        const char* sprite;  // what the image shows after the start
    };
    // With an empty list the image keeps "coin", the sprite `promo` gives it.
    for (const Case& c : {Case{R"(["promo_racer"])", "promo_racer"}, Case{"[]", "coin"}}) {
        SCOPED_TRACE(c.textures);
        test::TestEngine t;
        t.live(promo(c.textures, R"(["https://a.example/first"])"));
        t.frames(1);
        auto& panel = *t.at("Promo").getComponent<ads::RandomTexture1>();
        EXPECT_EQ(panel.index, 0);
        EXPECT_EQ(t.at("Promo").getComponent<engine::Image>()->sprite, c.sprite);
        panel.AdClick();
        // The whole list is compared, so a second opening from the same click would fail too.
        EXPECT_EQ(t.openedLinks, std::vector<std::string>{"https://a.example/first"});
    }
}

TEST(RandomTexture1, FewerLinksThanPicturesIsToldWhenTheSceneLoadsAndAClickPastThemOpensNothing) {
    test::TestEngine t;
    // The log is reached through static calls and outlives an engine; a line from an earlier test
    // must not satisfy the check below.
    engine::Log::clear();
    t->random().setSeed(3);
    t.live(
        promo(R"(["promo_sniper", "promo_racer", "promo_zombie"])", R"(["https://a.example/0"])"));
    EXPECT_TRUE(
        engine::Log::contains("RandomTexture1 on 'Promo' has 1 links for 3 pictures; it needs one "
                              "per picture and at least one"));
    // The seed is not set again here, so the ten starts run on through one sequence and can draw
    // different pictures.
    for (int start = 0; start < 10; ++start) {
        t.live(promo(R"(["promo_sniper", "promo_racer", "promo_zombie"])",
                     R"(["https://a.example/0"])"));
        t.frames(1);
        auto& panel = *t.at("Promo").getComponent<ads::RandomTexture1>();
        const size_t before = t.openedLinks.size();
        panel.AdClick();
        // With one link, index 0 adds one opening, while index 1 or 2 must leave the count as it
        // was.
        EXPECT_EQ(t.openedLinks.size(), before + (panel.index == 0 ? 1 : 0))
            << "picture " << panel.index;
    }
}

TEST(RandomTexture, ChangesOnlyItsOwnMaterial) {
    test::TestEngine t;
    t.live(R"({"objects": [
      {"name": "Poster", "components": [{"type": "MeshRenderer", "material": "Crate"},
                                        {"type": "RandomTexture", "textures": ["checker", "stripes"]}]},
      {"name": "Other", "components": [{"type": "MeshRenderer", "material": "Crate"}]}]})");
    t.frames(1);
    const auto& poster = *t.at("Poster").getComponent<ads::RandomTexture>();
    // The expected texture follows from the index drawn, so the test holds for either draw.
    const std::string chosen = poster.index == 0 ? "checker" : "stripes";
    EXPECT_EQ(t.at("Poster").getComponent<engine::MeshRenderer>()->mainTexture(), chosen);
    EXPECT_EQ(t.at("Other").getComponent<engine::MeshRenderer>()->mainTexture(), "grid")
        << "the other object that shares the look keeps it";
}

}  // namespace
