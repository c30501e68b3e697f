#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The command words a start carries out, from its own command line or handed over by a
// later start. Lines are compared without regard to ASCII case; NAME=VALUE splits at the
// first "=", and of several lines with one name the first counts.

// Letters A-Z match their lower-case forms; every other character must be identical.
bool AsciiSameText(QStringView ALeft, QStringView ARight);

// The value of the first line named AName (the text before its first "="), or none.
std::optional<QString> CommandValue(const QStringList& ALines, QStringView AName);

// True when some whole line equals AWord.
bool CommandLineExists(const QStringList& ALines, QStringView AWord);

// True when some parameter equals AKey as a whole (no split at "=", no prefix match).
bool ParamKeyExistsIn(const QStringList& AParams, QStringView AKey);

struct TCommandPlan {
    std::optional<int> Mode;  // WimaxMode code to switch to
    QString TrafficFile;      // file to append the traffic counters to; empty for none
    QString HistoryFile;      // file to write the usage history to; empty for none
    bool End = false;         // end the program after the other words
};

// What a list of command lines asks for: mode ("/M"), then traffic ("/T"), then the history
// ("/H"), then end ("/X").
// "/C" is not part of it: only a first start's own command line looks at it.
TCommandPlan PlanCommandWords(const QStringList& ALines);

// A later start sends its parameters to an instance that may run in another folder, so a
// relative file name after "/T" or "/H" is made absolute against the sender's working folder.
QStringList AbsolutiseTrafficPaths(const QStringList& AParams, const QString& ACwd);
