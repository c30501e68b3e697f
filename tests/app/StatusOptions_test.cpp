// The words "roamlet --status" takes beside its form, and what it prints for them.
#include <QJsonDocument>

#include <gtest/gtest.h>

#include "app/StatusCommand.h"
#include "support/AppEnvironment.h"

namespace {

TEST(StatusOptionsTest, FollowAndFormatAreTakenAndAnyOtherWordRefusesTheWhole) {
    // Template tells "no template given" (nullopt) from an empty one: "--format=" yields "" and is
    // taken, while a bare "--format" with no word after it is refused.
    const struct {
        QStringList Words;
        bool Taken;
        bool Follow;
        std::optional<QString> Template;
    } cases[] = {
        {{"--status"}, true, false, std::nullopt},
        {{"--status=json", "--follow"}, true, true, std::nullopt},
        {{"--follow", "--status", "--format", "{mode} {today}"}, true, true, "{mode} {today}"},
        {{"--status", "--format={signal}"}, true, false, "{signal}"},
        {{"--status", "--format="}, true, false, ""},
        // A template that looks like a word is still the template.
        {{"--status", "--format", "/X"}, true, false, "/X"},
        {{"--status", "--format"}, false, false, std::nullopt},
        {{"--status", "--follow", "/M=NL"}, false, false, std::nullopt},
        {{"--status", "--Follow"}, false, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Words.join(' ').toStdString());
        QString refusal;
        // The form is handed in as Line for every row, so "--status=json" is checked here as a
        // word that is accepted, not for the form it asks for.
        const auto options = StatusOptionsOf(c.Words, TStatusForm::Line, refusal);
        ASSERT_EQ(options.has_value(), c.Taken);
        // The refusal text and the missing result go together: a refused row must leave words to
        // show, a taken one must leave none.
        EXPECT_EQ(refusal.isEmpty(), c.Taken);
        if (options) {
            EXPECT_EQ(options->Follow, c.Follow);
            EXPECT_EQ(options->Template, c.Template);
        }
    }
}

TEST(StatusOptionsTest, TheTemplateMakesTheLineOrTheJsonText) {
    const QJsonObject status{{"text", "WiMAX2+ 電波 3/4"}, {"signal", 3}, {"class", "normal"}};
    TStatusOptions options;
    EXPECT_EQ(StatusOutput(options, status), "WiMAX2+ 電波 3/4");
    options.Template = "[{signal}]";
    EXPECT_EQ(StatusOutput(options, status), "[3]");
    options.Form = TStatusForm::Json;
    // In JSON form the filled template replaces the value of "text", while "class" passes through
    // from the status unchanged, so "[3]" stands beside "normal".
    const QJsonObject json = QJsonDocument::fromJson(StatusOutput(options, status)).object();
    EXPECT_EQ(json["text"].toString(), "[3]");
    EXPECT_EQ(json["class"].toString(), "normal");
}

}  // namespace
