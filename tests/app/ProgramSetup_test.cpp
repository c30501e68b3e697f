// What the start says of a router host it ignores.
#include "app/ProgramSetup.h"

#include <gtest/gtest.h>

#include "support/AppEnvironment.h"

namespace {

// The host in use is passed in, so the cases check which setting is named and how, not how the
// host is chosen. Empty settings and accepted hosts give no line; a URL, a path after the host and
// a port above 65535 each give one.
TEST(ProgramSetupTest, AnIgnoredHostIsNamedWithTheOneUsedInstead) {
    const struct {
        const char* Environment;
        const char* Configured;
        const char* Used;
        QStringList Lines;
    } cases[] = {
        {"", "", "hwd15.home", {}},
        {"127.0.0.1:8080", "192.168.100.1", "127.0.0.1:8080", {}},
        {"http://192.168.100.1/",
         "",
         "hwd15.home",
         {R"(ROAMLET_ROUTER "http://192.168.100.1/" is no host or host:port; ignored, using hwd15.home)"}},
        {"",
         "192.168.100.1/html",
         "hwd15.home",
         {R"([Router] Host "192.168.100.1/html" is no host or host:port; ignored, using hwd15.home)"}},
        {"router:99999",
         "192.168.100.1",
         "192.168.100.1",
         {R"(ROAMLET_ROUTER "router:99999" is no host or host:port; ignored, using 192.168.100.1)"}},
    };
    for (const auto& c : cases) {
        // The std::string in the middle makes this a string sum, as two char pointers cannot be
        // added.
        SCOPED_TRACE(c.Environment + std::string(" / ") + c.Configured);
        EXPECT_EQ(IgnoredHostLines(c.Environment, c.Configured, c.Used), c.Lines);
    }
}

}  // namespace
