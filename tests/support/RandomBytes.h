/*
 * Draws each byte from the caller's generator, so equal seeds give equal data.
 */
#pragma once

#include <QByteArray>
#include <QRandomGenerator>

inline QByteArray RandomBytes(qsizetype ASize, QRandomGenerator& ARandom) {
    QByteArray data(ASize, Qt::Uninitialized);
    for (char& c : data) {
        c = static_cast<char>(ARandom.bounded(256));
    }
    return data;
}
