#pragma once

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

// Fonts, pixmaps and widgets need an application object; the offscreen platform needs no
// display. Registered once per test program by including this header.
class TGuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        static int argc = 1;
        static char name[] = "tray_test";
        static char* argv[] = {name, nullptr};
        FApp = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { FApp.reset(); }

private:
    std::unique_ptr<QApplication> FApp;
};

inline const auto* const GuiEnvironment = ::testing::AddGlobalTestEnvironment(new TGuiEnvironment);
