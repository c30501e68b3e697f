#pragma once

#include <gtest/gtest.h>
#include <memory>

#if defined(QT_WIDGETS_LIB)
#include <QApplication>
using TTestApplication = QApplication;
#else
#include <QCoreApplication>
using TTestApplication = QCoreApplication;
#endif

// The one application object of a test program, made before the first test and gone after the
// last: a QApplication where the test links Qt Widgets (on the offscreen platform unless the
// run names another), a QCoreApplication otherwise.
class TAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (QCoreApplication::instance() != nullptr) {
            return;
        }
        static char name[] = "roamlet-test";
        static char platform[] = "-platform";
        static char offscreen[] = "offscreen";
        static char* argv[] = {name, platform, offscreen, nullptr};
        static int argc = 1;
#if defined(QT_WIDGETS_LIB)
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            argc = 3;
        }
#endif
        FApp = std::make_unique<TTestApplication>(argc, argv);
    }
    void TearDown() override {
        FApp.reset();
    }

private:
    std::unique_ptr<TTestApplication> FApp;
};

inline const auto* const AppEnvironment = ::testing::AddGlobalTestEnvironment(new TAppEnvironment);
