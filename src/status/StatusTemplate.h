#pragma once

#include <QJsonObject>
#include <QString>

// "roamlet --status --format 'TEMPLATE'": a short line for a narrow bar. Each "{key}" of the
// template is replaced by that key of the status's JSON object: text as it is, a byte figure
// ("today_bytes", "recent_bytes_max", …) as the line writes it ("1.2 GB"), a number or a flag
// as JSON writes it, and null as nothing; "{today}", "{recent}", "{month_lte}", "{month}",
// "{tonight}" and "{next}" write that total's bounds as the line does ("1.0～1.2 GB"). A "{word}"
// that is no key stays as written, so that a mistyped key shows where it is; "{{" and "}}" write a
// brace.
QString ApplyStatusTemplate(const QString& ATemplate, const QJsonObject& AStatus);
