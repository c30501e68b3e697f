#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// One hand-over message on the local channel: a 4-byte big-endian length, then that many bytes
// of UTF-8 text holding the lines, each ended by CR LF.

inline constexpr qsizetype MaxMacroBytes = 64 * 1024;

// The whole message for the lines; empty when the text would exceed MaxMacroBytes.
QByteArray EncodeMacroFrame(const QStringList& ALines);

// The text length announced by a message's first four bytes.
quint32 MacroFrameLength(const char* AHeader);

// The lines of a message's text; none when it is not valid UTF-8 or holds a NUL character,
// which no command line can.
std::optional<QStringList> DecodeMacroText(const QByteArray& APayload);

// Splits at CR LF, CR or LF; a line break at the very end makes no empty line.
QStringList SplitMacroLines(QStringView AText);

// A status request ("roamlet --status") is a message of this one line, which no hand-over sends:
// a start with "--status" answers before the guard. The running instance answers it with one
// frame of its own (the same length header, then UTF-8 JSON) before it closes the connection.
inline const QString StatusRequestLine = QStringLiteral("--status");
inline constexpr qsizetype MaxStatusAnswerBytes = 16 * 1024;

bool IsStatusRequest(const QStringList& ALines);

// "roamlet --status --follow" asks with this one line instead: the instance answers at once and
// then sends a new answer frame each time its status changes, on the same connection, until
// either side closes it.
inline const QString StatusFollowLine = QStringLiteral("--status --follow");

bool IsStatusFollowRequest(const QStringList& ALines);

// The answer's frame; empty when AText exceeds MaxStatusAnswerBytes.
QByteArray EncodeAnswerFrame(const QByteArray& AText);

// Where the channel for ATopic listens inside a runtime folder; it depends on the topic alone,
// so the running instance is found whatever the executable is called.
QString ChannelSocketPath(const QString& ARuntimeDir, const QString& ATopic);
