#pragma once

#include <QIODevice>
#include <QString>
#include <QtGlobal>

// Writes the Base64 form (RFC 4648, "=" padding) of the input's bytes, from its current position
// to its end, into AOutput. AOneBytePerChar false writes every character as a UTF-16LE code unit.
// ALineLength is rounded down to a multiple of 4; above 0 the text is broken into lines of that
// many characters with CR LF, and no break follows the last line. Returns the number of bytes
// written.
qint64 Base64EncodeStream(QIODevice& AInput, QIODevice& AOutput, bool AOneBytePerChar,
                          qint32 ALineLength);

// The Base64 text of the input's bytes from its current position, without line breaks.
QString Base64EncodeStreamToString(QIODevice& AInput);
