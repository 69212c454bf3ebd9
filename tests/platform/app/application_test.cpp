#include <gtest/gtest.h>

#include "platform/app/application.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

TEST(Application, OnlyHttpAndHttpsLinksWithAHostAreOpened) {
    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {{"https://example.com/privacy", true},
                          {"http://example.com", true},
                          {"file:///etc/passwd", false},
                          {"javascript:alert(1)", false},
                          {"https://", false},
                          {"https:///path", false},
                          {"https://example.com/a b", false},
                          {"https://example.com/\n--help", false},
                          {"HTTPS://example.com", false},
                          {"market://details?id=x", false}};
    engine::Application app;
    for (const Case& c : cases) {
        engine::Log::clear();
        EXPECT_EQ(app.openUrl(c.url), c.opened) << c.url;
        if (!c.opened) {
            EXPECT_FALSE(engine::Log::lines().empty()) << "a refused link leaves a log line: " << c.url;
        }
    }
}

TEST(Random, IsRepeatableForASeedAndKeepsItsRanges) {
    engine::Random a(42), b(42);
    bool sawMin = false, sawMax = false;
    for (int i = 0; i < 10000; ++i) {
        const int x = a.range(0, 4);
        ASSERT_EQ(x, b.range(0, 4));
        ASSERT_GE(x, 0);
        ASSERT_LT(x, 4) << "the upper end of an integer range is excluded";
        sawMin |= x == 0;
        sawMax |= x == 3;
        const float f = a.range(0.9f, 1.1f);
        ASSERT_EQ(f, b.range(0.9f, 1.1f));
        ASSERT_GE(f, 0.9f);
        ASSERT_LE(f, 1.1f);
    }
    EXPECT_TRUE(sawMin && sawMax);
    EXPECT_EQ(a.range(5, 5), 5) << "an empty range gives its start";
}
