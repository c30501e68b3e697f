#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>
#include <source_location>
#include <string>

// A window's control, reached by the object name the window gives it, as tests reach every
// control. A control that is missing or of another type fails the test at the caller's line,
// naming it, and gives nullptr.
template <typename T>
T* Control(const QWidget* AWindow, const char* AName,
           const std::source_location& AWhere = std::source_location::current()) {
    const QString name = QLatin1String(AName);
    if (T* control = AWindow->findChild<T*>(name)) {
        return control;
    }
    const QObject* other = AWindow->findChild<QObject*>(name);
    ADD_FAILURE_AT(AWhere.file_name(), static_cast<int>(AWhere.line()))
        << AWindow->metaObject()->className() << " has no " << T::staticMetaObject.className()
        << " named \"" << AName << "\""
        << (other != nullptr ? std::string(": it is a ") + other->metaObject()->className()
                             : std::string());
    return nullptr;
}

// The Alt letter of a caption, upper case ("E&xit": X); none without one.
inline QChar AltLetter(const QString& ACaption) {
    const qsizetype at = ACaption.indexOf(u'&');
    return at >= 0 && at + 1 < ACaption.size() ? ACaption.at(at + 1).toUpper() : QChar();
}
