/*
 * Answers a status request from the command line and turns its outcome into an exit status.
 * RunStatusCommand parses the words first, then either hands over to the follower or asks a
 * running instance through its local socket, and reads the router itself when that ask brings
 * neither an answer nor NoAnswer. Both sources end in a JSON object that PrintAnswer checks and
 * StatusOutput formats, so the printed form does not depend on where the status came from.
 */
#include "app/StatusCommand.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <cstdio>

#include "app/AppLog.h"
#include "app/ProgramSetup.h"
#include "app/StatusFollow.h"
#include "app/StatusRead.h"
#include "common/ProgramLog.h"
#include "shell/ChannelClient.h"
#include "shell/ChannelFrame.h"
#include "shell/RuntimeDir.h"
#include "shell/TaskTraySettings.h"
#include "shell/UiLanguage.h"
#include "status/StatusTemplate.h"
#include "status/StatusText.h"

namespace {

const QString JsonWord = QStringLiteral("--status=json");
const QString LineWord = QStringLiteral("--status");
const QString FollowWord = QStringLiteral("--follow");
const QString FormatWord = QStringLiteral("--format");
const QString ErrorKey = QStringLiteral("error");

void Print(FILE* AStream, const QByteArray& AText) {
    std::fputs(AText.constData(), AStream);
    std::fputc('\n', AStream);
}

int PrintAnswer(const TStatusOptions& AOptions, const QJsonObject& AAnswer) {
    // An answer with nothing but the reason: the instance could make no status at all.
    if (!AAnswer.contains(QStringLiteral("class"))) {
        Print(stderr, AAnswer.value(ErrorKey).toString().toUtf8());
        return 1;
    }
    Print(stdout, StatusOutput(AOptions, AAnswer));
    return 0;
}

}  // namespace

std::optional<TStatusForm> StatusFormAsked(const QStringList& AParams) {
    // Looked for first, so JSON wins when both words are given, whatever their order.
    if (AParams.contains(JsonWord)) {
        return TStatusForm::Json;
    }
    if (AParams.contains(LineWord)) {
        return TStatusForm::Line;
    }
    return std::nullopt;
}

std::optional<TStatusOptions> StatusOptionsOf(const QStringList& AParams, TStatusForm AForm,
                                              QString& varRefusal) {
    TStatusOptions options;
    options.Form = AForm;
    QStringList others;
    for (qsizetype i = 0; i < AParams.size(); ++i) {
        const QString& word = AParams[i];
        if (word == JsonWord || word == LineWord) {
            continue;
        }
        if (word == FollowWord) {
            options.Follow = true;
        } else if (word == FormatWord && i + 1 < AParams.size()) {
            // Takes the next word unseen, whatever it is: "--format --follow" makes "--follow" the
            // template and leaves Follow false. When a template is given twice, the last one
            // stands.
            options.Template = AParams[++i];
        } else if (word.startsWith(FormatWord + u'=')) {
            // The 1 skips the equals sign, so "--format=abc" gives "abc". A bare "--format=" gives
            // an empty template, which still counts as given.
            options.Template = word.mid(FormatWord.size() + 1);
        } else {
            // A "--format" at the very end has no template to take and is refused here with the
            // unknown words.
            others << word;
        }
    }
    if (!others.isEmpty()) {
        varRefusal = QStringLiteral("--status takes no other words; not carried out: %1")
                         .arg(others.join(u' '));
        return std::nullopt;
    }
    return options;
}

QByteArray StatusOutput(const TStatusOptions& AOptions, const QJsonObject& AStatus) {
    if (AOptions.Form == TStatusForm::Line) {
        return (AOptions.Template ? ApplyStatusTemplate(*AOptions.Template, AStatus)
                                  : AStatus.value(QStringLiteral("text")).toString())
            .toUtf8();
    }
    QJsonObject json = AStatus;
    if (AOptions.Template) {
        // Filled from AStatus, not from the copy, so the template still sees the original "text"
        // that it replaces here.
        json.insert(QStringLiteral("text"), ApplyStatusTemplate(*AOptions.Template, AStatus));
    }
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

int RunStatusCommand(const QStringList& AParams, TStatusForm AForm) {
    QString refusal;
    const std::optional<TStatusOptions> options = StatusOptionsOf(AParams, AForm, refusal);
    if (!options) {
        LogLine(AppLog(), refusal);
        return 2;
    }
    // The user's language before any word is made; the router client's sockets want the
    // application object too. No display is asked for.
    int qtArgc = 1;
    // QCoreApplication keeps references to argc and argv, so these locals are declared before app
    // and outlive it.
    char name[] = "roamlet";
    char* qtArgv[] = {name, nullptr};
    QCoreApplication app(qtArgc, qtArgv);
    InstallUiLanguage(app, ReadUiLanguageChoice(UserIniFileName(false)));
    if (options->Follow) {
        return RunStatusFollow(*options);
    }
    // A running instance's answer comes in its own words, whatever ours are.
    const QString runtime = RoamletRuntimeDir();
    if (!runtime.isEmpty()) {
        const TStatusAsk ask = AskStatus(ChannelSocketPath(runtime, ChannelTopic));
        // A silent instance ends the command here; the router is not read in its place.
        if (ask.Kind == TStatusAsk::NoAnswer) {
            //: --status: a running instance that did not answer
            Print(stderr,
                  QCoreApplication::translate("StatusCommand", "動いている Roamlet が答えません")
                      .toUtf8());
            return 1;
        }
        if (ask.Kind == TStatusAsk::Answered) {
            const QJsonDocument doc = QJsonDocument::fromJson(ask.Text);
            if (!doc.isObject()) {
                //: --status: a running instance's answer that is no status
                Print(stderr, QCoreApplication::translate("StatusCommand",
                                                          "動いている Roamlet の答えが読めません")
                                  .toUtf8());
                return 1;
            }
            return PrintAnswer(*options, doc.object());
        }
    }
    // The time limit starts only now, so the time spent asking an instance is not taken from the
    // router's read.
    const QDeadlineTimer deadline(StatusReadLimitMs);
    const TProgramSetup setup = UserProgramSetup(false);
    return PrintAnswer(*options, StatusJson(ReadRouterStatus(setup, deadline)));
}
