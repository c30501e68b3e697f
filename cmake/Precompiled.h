// The headers most of the tree includes, parsed once per target instead of once per source
// file. Only what every target of a kind can reach: Qt Core always, Qt Widgets where the target
// builds against it, the test frameworks in the test programs.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#if defined(QT_WIDGETS_LIB)
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QWidget>
#endif

#if defined(ROAMLET_TEST_PROGRAM)
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#endif
