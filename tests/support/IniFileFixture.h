#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A settings file in a folder of its own, written and read back byte for byte.
class IniFileFixture : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    QString Path = Dir.filePath("Roamlet.ini");

    void put(const QByteArray& AContent) {
        QFile f(Path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(AContent), AContent.size());
    }
    QByteArray get() const {
        QFile f(Path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};
