// The browser service hands on only https addresses it builds from its settings.
#include "engine/platform/Browser.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Browser;

// Swaps the opener for one that only records addresses, so no real browser starts. The host and
// the privacy address are static settings, so SetUp saves them and TearDown puts them back for the
// next test.
class BrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        m_host = Browser::StoreHost();
        m_privacy = Browser::PrivacyAddress();
        Browser::SetOpener([this](const std::string& a) {
            opened.push_back(a);
            return true;
        });
    }
    void TearDown() override {
        // The recording opener holds a pointer to this fixture, so it must be gone before the
        // fixture is destroyed.
        Browser::SetOpener({});
        Browser::SetStoreHost(m_host);
        Browser::SetPrivacyAddress(m_privacy);
    }
    std::vector<std::string> opened;
    std::string m_host, m_privacy;
};

TEST_F(BrowserTest, TheStorePageIsBuiltFromTheHostAndThePackage) {
    ASSERT_TRUE(Browser::SetStoreHost("store.example.org"));
    EXPECT_TRUE(Browser::OpenStorePage("com.studio.sniper"));
    // This has to be an ASSERT, since the next line would read past the end of an empty list.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://store.example.org/store/apps/details?id=com.studio.sniper");
    // A package name that could change the address is refused before anything opens.
    for (const char* id : {"", "com.studio.sniper&x=1", "com.studio sniper", "../etc", "com"})
        EXPECT_FALSE(Browser::OpenStorePage(id)) << id;
    // Still the one address from before: none of the refused names reached the opener.
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(BrowserTest, OnlyPlainHttpsAddressesAreHandedOn) {
    struct Row {
        const char* address;
        bool safe;
    };
    // The refused rows cover other schemes, an empty host, a space, shell characters, a host that
    // starts with a hyphen, a line break and a user name before the host.
    for (Row r : {Row{"https://studio.example/privacy", true}, Row{"https://a.b/c?d=e&f=g#h", true},
                  Row{"http://studio.example/privacy", false}, Row{"file:///etc/passwd", false},
                  Row{"https://", false}, Row{"https://host with space/x", false},
                  Row{"https://studio.example/$(reboot)\"", false}, Row{"https://-bad.host/", false},
                  Row{"https://studio.example/a\nb", false}, Row{"javascript:alert(1)", false},
                  Row{"https://user@host/", false}})
        EXPECT_EQ(Browser::IsSafeAddress(r.address), r.safe) << r.address;
    EXPECT_FALSE(Browser::SetPrivacyAddress("http://plain.example/"));
    EXPECT_FALSE(Browser::SetStoreHost("evil.example/x?y"));
    EXPECT_FALSE(Browser::SetStoreHost(""));
    ASSERT_TRUE(Browser::SetPrivacyAddress("https://studio.example/sniper/privacy.html"));
    EXPECT_TRUE(Browser::OpenPrivacyPage());
    ASSERT_EQ(opened.size(), 1u);
    // The privacy address is handed on exactly as it was set.
    EXPECT_EQ(opened[0], "https://studio.example/sniper/privacy.html");
}

} // namespace
