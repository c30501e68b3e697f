#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QStringList>

#include <optional>

// "roamlet --status": the state in one line for status bars, or one JSON object for scripts.
// It is answered before the guard and without a display: by the running instance over the local
// channel when one runs, else by one short read of the router; the usage history is only read.
// A router that does not answer is a state too ("class": "disconnected", its reason in "error").

enum class TStatusForm { Line, Json };

// "--status" or "--status=json" among the parameters; none when neither is there.
std::optional<TStatusForm> StatusFormAsked(const QStringList& AParams);

// What the status words ask for beside the form.
struct TStatusOptions {
    TStatusForm Form = TStatusForm::Line;
    bool Follow = false;              // "--follow": a line each time the state changes
    std::optional<QString> Template;  // "--format TEMPLATE" or "--format=TEMPLATE"
};

// The options of AParams; none, with the reason in varRefusal, when a word beside them is no
// status word (a command word, say: a script must not believe it carried out).
std::optional<TStatusOptions> StatusOptionsOf(const QStringList& AParams, TStatusForm AForm,
                                              QString& varRefusal);

// What is printed for a status object, without its line end: the line (or the template's), or
// the object (its "text" from the template, when one is given).
QByteArray StatusOutput(const TStatusOptions& AOptions, const QJsonObject& AStatus);

// Prints the status on standard output and returns 0, a router that does not answer included;
// 1 when no status can be made at all (a running instance that does not answer), with the
// reason on standard error. AParams with any word beside the status's own is refused with exit
// status 2, and none of those words is carried out.
int RunStatusCommand(const QStringList& AParams, TStatusForm AForm);
