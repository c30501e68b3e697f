#pragma once

#include <QString>

// Every path of the router's management interface, as the client asks it and the simulated
// router answers it: relative to the host, without a leading "/". Qt Core alone, so that the
// simulated router can take this file without the rest of the router floor.

// The login page, whose head carries the verification token (also the fixed "Referer").
inline const QString LoginPagePath = QStringLiteral("html/login.htm");

inline const QString LoginPath = QStringLiteral("api/user/login");
inline const QString StateLoginPath = QStringLiteral("api/user/state-login");
inline const QString LogoutPath = QStringLiteral("api/user/logout");

inline const QString StatusPath = QStringLiteral("api/monitoring/status");
// The WiMAX signal and bandwidth, and the two WiMAX byte counters.
inline const QString WimaxStatusPath = QStringLiteral("api/wimax/status");
// The WiMAX 2+ and LTE byte counters and the date they were last cleared.
inline const QString MonthStatisticsPath = QStringLiteral("api/monitoring/month_statistics");
// The limit flag ("limitenable").
inline const QString LimitPath = QStringLiteral("api/net/net-wimax-limit");
// The mode: GET reads it, POST switches it.
inline const QString ModePath = QStringLiteral("api/net/net-mode-wimax");
// The operator the router is registered with ("FullName", "ShortName"); not on the HWD15.
inline const QString PlmnPath = QStringLiteral("api/net/current-plmn");
// POST "<Control>1</Control>" restarts the router.
inline const QString ControlPath = QStringLiteral("api/device/control");
