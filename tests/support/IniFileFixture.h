#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A settings file in a folder of its own, written and read back byte for byte.
class TIniFileFixture : public ::testing::Test {
protected:
    QTemporaryDir FDir;
    QString FPath = FDir.filePath("Roamlet.ini");

    void Put(const QByteArray& AContent) {
        QFile f(FPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(AContent), AContent.size());
    }
    QByteArray Get() const {
        QFile f(FPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};
