#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

#include "sim/SimStatus.h"

using TSimHeaders = QList<QPair<QByteArray, QByteArray>>;

// One request as it reached the simulated router.
struct TSimRequest {
    QByteArray Method;
    QString Path;  // without the leading "/" and without the query
    QByteArray Query;
    TSimHeaders Headers;
    QByteArray Body;
    int ConnectionId = 0;

    // Header values by name in any letter case; the empty value when missing.
    QByteArray Header(const QByteArray& AName) const;
    bool HasHeader(const QByteArray& AName) const;
    QByteArray Cookie(const QByteArray& AName) const;
};

struct TSimReply {
    int Status = 200;
    QByteArray ContentType = "text/html";
    QByteArray Body;
    TSimHeaders Headers;  // beside Content-Type, Content-Length and Connection
};

// Misbehaviour on demand, in place of the normal answer.
struct TSimFault {
    enum TKind {
        None,
        Delay,             // the normal answer, DelayMs later
        Hang,              // no answer until the client closes the connection or the sim stops
        Reset,             // the connection is reset (SO_LINGER 0, then closed)
        ErrorStatus,       // status Status
        Redirect,          // 302 to the login page
        EmptyBody,         // 200 with no body
        Oversized,         // 200 with a body larger than any sane answer (Content-Length)
        OversizedChunked,  // the same in chunked transfer coding, with no length up front
        Truncated,         // Content-Length larger than the body sent, then the connection closes
        NonUtf8,           // an XML answer that declares UTF-8 but holds invalid bytes
        Trickle,           // the normal answer, one byte every DelayMs (1000 when 0)
        TrickleBody,       // the same, but the head at once: only the body trickles
    };
    TKind Kind = None;
    int DelayMs = 0;
    int Status = 500;
};

struct TSimSession {
    QString Token;  // empty once a one-shot token is spent
    bool LoggedIn = false;
};

// What the simulated router knows. Routes read and change it under the simulator's lock.
struct TSimState {
    quint16 Port = 0;
    // SHA256Base64 of the admin password; the password itself is never kept.
    QString AdminPasswordHash;
    // What the plain login form (password_type 0) sends: Base64 of the password, as such a router
    // compares it.
    QString AdminPasswordBase64;
    bool OneShotTokens = false;
    QHash<QString, TSimSession> Sessions;  // by SessionID cookie value
    QString LastToken;
    QHash<QString, TSimReply> Answers;  // canned answers by path, before any built-in route
    // What the built-in status, mode and traffic answers report.
    TSimRouterState Router;
    // The simulator's clock when the request under way arrived, in milliseconds.
    qint64 NowMs = 0;
};

using TSimRoute = std::function<TSimReply(const TSimRequest&, TSimState&)>;
using TSimRoutes = QHash<QString, TSimRoute>;

// The session named by the request's "SessionID" cookie, or nullptr.
TSimSession* SimSessionOf(const TSimRequest& ARequest, TSimState& AState);

// The router's answer forms.
TSimReply SimXmlReply(const QString& AXml);
TSimReply SimErrorReply(int ACode);
TSimReply SimOkReply();
// The text of an element, by plain search; empty when missing.
QString SimXmlEntry(const QString& AXml, const QString& AEntry);
// Base64 of the lowercase hex SHA-256 of the UTF-8 text, computed with Qt's own hash.
QString SimSha256Base64(const QString& AText);

// The login page, the session and the user account (login, state, logout).
void RegisterUserRoutes(TSimRoutes& ARoutes);
// Status, WiMAX status, limit, mode (read and switch), month statistics and device control.
void RegisterStatusRoutes(TSimRoutes& ARoutes);
