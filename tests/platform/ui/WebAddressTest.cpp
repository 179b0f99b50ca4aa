/*
 * Checks which addresses are passed on to the desktop's opener, using a spy that catches what
 * would be opened.
 */
#include "WebAddress.h"

#include "../../UrlOpenSpy.h"

#include <gtest/gtest.h>

using Platform::OpenWebAddress;

TEST(WebAddress, OnlyWebAndMailAddressesReachTheDesktopsOpener)
{
    struct Case {
        const char* Address;
        bool Opened;
    };
    // Surrounding blanks are accepted, but a blank inside, a missing scheme or a scheme with
    // nothing after it is refused.
    const Case cases[] = {
        {"https://example.org/page?q=1", true},
        {"http://example.org", true},
        {"HTTPS://Example.org/", true}, // schemes are not case-sensitive
        {"  https://example.org  ", true},
        {"mailto:someone@example.org", true},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org/file", false},
        {"https://", false},
        {"mailto:", false},
        {"example.org", false},
        {"https://exa mple.org", false},
        {"", false},
    };
    // Every scheme here is caught, so a refused address that slipped through would show up too.
    TUrlOpenSpy spy({"http", "https", "mailto", "file", "javascript", "ftp"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Address);
        // One spy serves all rows, so its list is emptied first and the count below belongs to
        // this row alone.
        spy.Opened.clear();
        EXPECT_EQ(OpenWebAddress(QString::fromLatin1(c.Address)), c.Opened);
        // The return value and the actual hand-over are checked separately, as they must agree.
        EXPECT_EQ(spy.Opened.size(), c.Opened ? 1u : 0u);
    }
}
