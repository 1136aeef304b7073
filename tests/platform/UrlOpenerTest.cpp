/*
 * Tests which addresses UrlOpener::open() hands on, with launch() overridden so that nothing
 * reaches the desktop. Each row of the table gives an address and the result expected from open();
 * an accepted address must be launched exactly once and a refused one not at all. The accepted
 * rows all have the scheme http or https, in either case, and a host.
 */
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QUrl>
#include <string>

#include "platform/UrlOpener.h"

namespace memvane {
namespace {

// Records what would have been handed to the desktop.
class RecordingOpener final : public UrlOpener {
public:
    QStringList launched;

private:
    void launch(const QUrl& url) override { launched.append(url.toString()); }
};

struct AddressCase {
    std::string name;
    const char* address;
    bool handedOn;
};

class UrlOpenerTest : public testing::TestWithParam<AddressCase> {};

TEST_P(UrlOpenerTest, OnlyWebAddressesReachTheHandler) {
    const AddressCase& c = GetParam();
    RecordingOpener opener;
    const QString address = QString::fromUtf8(c.address);
    EXPECT_EQ(opener.open(address), c.handedOn);
    if (c.handedOn) {
        // Must stop the test on failure, since front() below needs a list that is not empty.
        ASSERT_EQ(opener.launched.size(), 1);
        EXPECT_EQ(QUrl(opener.launched.front()), QUrl(address));
    } else {
        EXPECT_TRUE(opener.launched.isEmpty()) << opener.launched.join(u' ').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, UrlOpenerTest,
    testing::Values(AddressCase{"Https", "https://www.example.org/memvane", true},
                    AddressCase{"Http", "http://example.org", true},
                    AddressCase{"UpperCaseScheme", "HTTPS://example.org/a?b=c#d", true},
                    AddressCase{"WithPort", "http://example.org:8080/", true},
                    AddressCase{"Empty", "", false},
                    AddressCase{"NoScheme", "www.example.org/memvane", false},
                    AddressCase{"File", "file:///etc/passwd", false},
                    AddressCase{"Javascript", "javascript:alert(1)", false},
                    AddressCase{"Ftp", "ftp://example.org/", false},
                    AddressCase{"Mailto", "mailto:someone@example.org", false},
                    AddressCase{"HttpWithoutHost", "http:///etc/passwd", false},
                    AddressCase{"HttpRelative", "http:example.org", false},
                    AddressCase{"SchemePrefixOnly", "https-evil://example.org", false},
                    AddressCase{"LeadingSpace", " https://example.org", false},
                    AddressCase{"CommandLike", "https://example.org\" & rm -rf ~", false}),
    [](const testing::TestParamInfo<AddressCase>& row) { return row.param.name; });

}  // namespace
}  // namespace memvane
