#pragma once

#include <QString>
#include <QtGlobal>

// Whole numbers as the router's answers and hand-edited settings write them: optional leading
// blanks, an optional "-" or "+", then decimal digits, or hexadecimal digits behind "$", "x",
// "X", "0x" or "0X". Nothing may follow the digits and the value must fit the type.
bool TextToInt32(const QString& AText, qint32& varValue);
bool TextToInt64(const QString& AText, qint64& varValue);

qint32 TextToInt32Def(const QString& AText, qint32 ADef);
qint64 TextToInt64Def(const QString& AText, qint64 ADef);
