#pragma once

#include <QString>

// The user's login autostart entry for the program (freedesktop autostart).
struct TAutoStart {
    QString FileName;    // $XDG_CONFIG_HOME/autostart/roamlet.desktop; empty: no such feature
    QString Executable;  // what the entry starts: the running program's own file

    // The entry is there and the user has not hidden it (Hidden=true counts as off).
    bool Enabled() const;
    // Writes the entry in one step, or removes it; nothing when it already is as asked, so an
    // entry the user hid stays as it is while the box stays off. False when the folder or file
    // refuses.
    bool Set(bool AOn) const;
    // The entry's text.
    QString Entry() const;
};

// For the running program: the user's autostart folder and this executable.
TAutoStart UserAutoStart();
