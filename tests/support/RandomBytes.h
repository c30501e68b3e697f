#pragma once

#include <QByteArray>
#include <QRandomGenerator>

inline QByteArray RandomBytes(qsizetype size, QRandomGenerator& random) {
    QByteArray data(size, Qt::Uninitialized);
    for (char& c : data) {
        c = static_cast<char>(random.bounded(256));
    }
    return data;
}
