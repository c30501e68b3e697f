// "--format 'TEMPLATE'": the short line a narrow bar asks for, from the status's JSON keys.
#include "status/StatusTemplate.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include "support/AppEnvironment.h"

namespace {

const QJsonObject Status = QJsonDocument::fromJson(R"({
    "network_name": "WiMAX2+", "signal": 3, "signal_bars": 4, "battery_percent": 80,
    "battery_charging": true, "mode": "HS", "percentage": null, "class": "normal",
    "today_bytes": 1288490188, "today_bytes_min": 1288490188, "today_bytes_max": 1288490188,
    "recent_bytes": null, "recent_bytes_min": 1073741824, "recent_bytes_max": 12884901888,
    "month_bytes": null, "month_bytes_min": null, "month_bytes_max": null,
    "next_left_bytes": 858993459})")
                               .object();

TEST(StatusTemplateTest, KeysAreReplacedAsTheLineWritesThem) {
    struct TCase {
        const char* Template;
        const char16_t* Line;
    };
    const TCase cases[] = {
        {"{network_name} {signal}/{signal_bars} {battery_percent}%", u"WiMAX2+ 3/4 80%"},
        {"{mode} {battery_charging} [{percentage}]", u"HS true []"},
        // Byte figures as the line writes them; a total by its name, with its bounds.
        {"{today_bytes} {next_left_bytes}", u"1.2 GB 819 MB"},
        {"{today} {recent}", u"1.2 GB 1.0～12.0 GB"},
        {"[{month}] [{month_bytes}]", u"[] []"},
        // A mistyped key shows where it is; doubled braces are braces; no key, no change.
        {"{netwrk_name} {Signal}", u"{netwrk_name} {Signal}"},
        {"{{{signal}}} {{signal}}", u"{3} {signal}"},
        {"", u""},
        {"電波 {signal} ", u"電波 3 "},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Template);
        EXPECT_EQ(ApplyStatusTemplate(QString::fromUtf8(c.Template), Status),
                  QString::fromUtf16(c.Line));
    }
}

}  // namespace
