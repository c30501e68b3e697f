#pragma once

#include <QByteArray>
#include <QString>

// Turns an answer body into text. A body that is an XML document (a byte-order mark, or "<?xml"
// at its start) is read in the encoding it names itself, UTF-8 when it names none, whatever media
// type it is labelled with. Otherwise an XML media type means UTF-8, and any other type is read
// by the charset parameter of the Content-Type, or byte for byte (Latin-1) without one. An
// encoding this program does not know reads as UTF-8 for XML and as Latin-1 for the rest.
// Code units that are no character (a lone surrogate) read as U+FFFD.
QString DecodeAnswerText(const QByteArray& ABody, const QByteArray& AContentType);
