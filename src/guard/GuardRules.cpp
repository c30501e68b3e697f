#include "guard/GuardRules.h"

#include <QCoreApplication>
#include <QStringList>

#include "history/HistoryRules.h"

std::optional<TGuardEvening> GuardEveningOf(const TQuotaSettings& AQuota,
                                            const std::optional<TEveningState>& AState,
                                            const QDateTime& ANow) {
    if (!AQuota.HasEvening()) {
        return std::nullopt;
    }
    TGuardEvening e;
    e.Day = EveningDay(AQuota.EveningFrom, AQuota.EveningTo, ANow);
    e.From = EveningStart(AQuota.EveningFrom, e.Day);
    e.To = EveningEnd(AQuota.EveningFrom, AQuota.EveningTo, e.Day);
    e.PreviousTo = EveningEnd(AQuota.EveningFrom, AQuota.EveningTo, e.Day.addDays(-1));
    // A state of another evening says nothing of this one.
    if (AState && AState->Tonight == e.Day) {
        e.Limited = AState->TonightLimited;
    }
    return e;
}

QString LteGuardKey(const QDate& ADay) {
    return QStringLiteral("lte-guard:") + ADay.toString(QStringLiteral("yyyy-MM"));
}

QString EveningGuardKey(const QDate& AEveningDay) {
    return QStringLiteral("evening-guard:") + AEveningDay.toString(QStringLiteral("yyyy-MM-dd"));
}

namespace {

// The words' context: the unit's name.
struct TGuardWords {
    Q_DECLARE_TR_FUNCTIONS(GuardRules)
};

const char* ModeWord(int AMode) {
    const TModeWords* words = ModeWordsOf(AMode);
    return words != nullptr ? words->Word : "unknown";
}

QString DayText(const QDate& ADay) {
    return ADay.toString(QStringLiteral("yyyy-MM-dd"));
}

// The share of the month's LTE limit, in whole bytes: reached at the share itself.
bool LteShareReached(const TGuardFacts& AFacts) {
    const qint64 shareTimes100 =
        AFacts.Quota.MonthLteMB * BytesPerMB * AFacts.Settings.LteGuardPercent;
    return *AFacts.MonthLteBytes >= (shareTimes100 + 99) / 100;
}

bool LteGuardWatching(const TGuardFacts& AFacts) {
    return AFacts.Settings.LteGuard && AFacts.Quota.MonthLteMB > 0;
}

TGuardStep Step(TGuardAction AAction, const QString& AKey, TGuardDone ADone) {
    TGuardStep s;
    s.Action = AAction;
    s.Key = AKey;
    s.Done = ADone;
    return s;
}

TGuardStep SwitchStep(const char* AGuard, const QString& AKey, TGuardDone ADone, int AToMode) {
    TGuardStep s = Step(TGuardAction::Switch, AKey, ADone);
    s.ToMode = AToMode;
    s.NotTakenLog = QStringLiteral(
                        "%1: the router did not take the switch to %2; trying again "
                        "later")
                        .arg(QLatin1String(AGuard), QLatin1String(ModeWord(AToMode)));
    return s;
}

TGuardStep ReadModeStep() {
    return Step(TGuardAction::ReadMode, QString(), TGuardDone::Nothing);
}

// Tonight's evening is on and limited, and the guard has not looked at it yet.
bool EveningStartDue(const TGuardFacts& AFacts) {
    const TGuardEvening& e = *AFacts.Evening;
    return e.Limited == true && AFacts.Now >= e.From && AFacts.Now < e.To &&
           AFacts.TonightDone == TGuardDone::Nothing;
}

// An evening the guard holds in no limit whose end has come: back to high speed, unless the
// mode was changed meanwhile, or tonight's limited evening wants no limit now.
std::optional<TGuardStep> EveningEndStep(const TGuardFacts& AFacts, const QDate& ADay,
                                         const QDateTime& ATo, TGuardDone ADone) {
    if (ADone != TGuardDone::Switched || AFacts.Now < ATo) {
        return std::nullopt;
    }
    const QString key = EveningGuardKey(ADay);
    const TGuardEvening& e = *AFacts.Evening;
    if (ADay != e.Day && AFacts.TonightDone == TGuardDone::Switched) {
        // Tonight holds the router now (carried over below): this evening only ends.
        TGuardStep s = Step(TGuardAction::Remember, key, TGuardDone::Finished);
        s.Log = QStringLiteral(
                    "evening guard: the evening of %1 is over; the router stays in NL "
                    "for the evening of %2")
                    .arg(DayText(ADay), DayText(e.Day));
        return s;
    }
    if (!AFacts.Mode) {
        return ReadModeStep();
    }
    if (*AFacts.Mode == ModeNoLimit && ADay != e.Day && EveningStartDue(AFacts)) {
        // Tonight would be switched to no limit at once: the router stays there, held for
        // tonight, and is switched back at tonight's end.
        TGuardStep s = Step(TGuardAction::Remember, EveningGuardKey(e.Day), TGuardDone::Switched);
        s.Log = QStringLiteral(
                    "evening guard: the evening of %1 is limited too; the router stays "
                    "in NL from the evening of %2")
                    .arg(DayText(e.Day), DayText(ADay));
        return s;
    }
    if (*AFacts.Mode == ModeNoLimit) {
        TGuardStep s = SwitchStep("evening guard", key, TGuardDone::Finished, ModeHighSpeed);
        //: the evening guard's notification at the end of an evening it held in no limit
        s.Text = TGuardWords::tr("夜の速度制限の時間が終わったため、ハイスピードに戻しました");
        s.Log = QStringLiteral(
                    "evening guard: the evening of %1 is over; switched from NL back "
                    "to HS")
                    .arg(DayText(ADay));
        return s;
    }
    TGuardStep s = Step(TGuardAction::Remember, key, TGuardDone::Finished);
    s.Log = QStringLiteral(
                "evening guard: the evening of %1 is over and the router is in %2, "
                "changed by hand; left as it is")
                .arg(DayText(ADay), QLatin1String(ModeWord(*AFacts.Mode)));
    return s;
}

// Tonight's limited evening has begun and the guard has not looked at it yet.
std::optional<TGuardStep> EveningStartStep(const TGuardFacts& AFacts) {
    const TGuardEvening& e = *AFacts.Evening;
    if (!EveningStartDue(AFacts)) {
        return std::nullopt;
    }
    if (!AFacts.Mode) {
        return ReadModeStep();
    }
    const QString key = EveningGuardKey(e.Day);
    if (*AFacts.Mode == ModeHighSpeed) {
        TGuardStep s = SwitchStep("evening guard", key, TGuardDone::Switched, ModeNoLimit);
        s.RememberFirst = true;
        //: the evening guard's notification at the start of a limited evening: its span
        s.Text = TGuardWords::tr("今夜 %1 は速度制限が見込まれるため、ノーリミットに切り替えました")
                     .arg(EveningSpanText(AFacts.Quota));
        s.Log = QStringLiteral(
                    "evening guard: the evening of %1 is limited; switched from HS to "
                    "NL")
                    .arg(DayText(e.Day));
        return s;
    }
    TGuardStep s = Step(TGuardAction::Remember, key, TGuardDone::Finished);
    s.Log = QStringLiteral(
                "evening guard: the evening of %1 is limited, but the router is in %2; "
                "left as it is")
                .arg(DayText(e.Day), QLatin1String(ModeWord(*AFacts.Mode)));
    return s;
}

std::optional<TGuardStep> LteStep(const TGuardFacts& AFacts) {
    if (!LteGuardWatching(AFacts) || !AFacts.MonthLteBytes ||
        AFacts.LteDone != TGuardDone::Nothing || !LteShareReached(AFacts)) {
        return std::nullopt;
    }
    const QDate month = MonthStart(AFacts.Now.date());
    const auto& look = AFacts.LteLook;
    if (look && look->Month == month && *AFacts.MonthLteBytes <= look->Bytes) {
        return std::nullopt;
    }
    if (!AFacts.Mode) {
        return ReadModeStep();
    }
    if (*AFacts.Mode != ModeHighSpeedPlus) {
        return Step(TGuardAction::LteLooked, QString(), TGuardDone::Nothing);
    }
    TGuardStep s = SwitchStep("LTE guard", LteGuardKey(month), TGuardDone::Switched, ModeHighSpeed);
    const QString amount = AmountText(*AFacts.MonthLteBytes);
    const QString limit = LimitGBText(AFacts.Quota.MonthLteMB);
    //: the LTE guard's notification: the month's LTE total and the share of its limit ("上限 7 GB
    //: の 95%")
    s.Text =
        TGuardWords::tr(
            "今月の LTE 通信量が %1 になり、%2 に達したため、ハイスピードに切り替えました")
            .arg(amount, LimitShareText(AFacts.Quota.MonthLteMB, AFacts.Settings.LteGuardPercent));
    s.Log = QStringLiteral(
                "LTE guard: this month's LTE traffic reached %1 of %2 (%3%); switched "
                "from HSP to HS")
                .arg(amount, limit)
                .arg(AFacts.Settings.LteGuardPercent);
    return s;
}

}  // namespace

TGuardStep DecideGuards(const TGuardFacts& AFacts) {
    if (AFacts.Settings.EveningGuard && AFacts.Evening) {
        const TGuardEvening& e = *AFacts.Evening;
        for (const auto& step :
             {EveningEndStep(AFacts, e.Day.addDays(-1), e.PreviousTo, AFacts.PreviousDone),
              EveningEndStep(AFacts, e.Day, e.To, AFacts.TonightDone), EveningStartStep(AFacts)}) {
            if (step) {
                return *step;
            }
        }
    }
    return LteStep(AFacts).value_or(TGuardStep{});
}

bool GuardSwitchTook(int AModeBefore, int AModeAfter) {
    return AModeAfter != AModeBefore;
}

std::optional<QString> HandSwitchKey(const TGuardFacts& AFacts) {
    if (!AFacts.Settings.EveningGuard || !AFacts.Evening) {
        return std::nullopt;
    }
    const TGuardEvening& e = *AFacts.Evening;
    if (AFacts.PreviousDone == TGuardDone::Switched) {
        return EveningGuardKey(e.Day.addDays(-1));
    }
    if (AFacts.TonightDone == TGuardDone::Switched || (AFacts.Now >= e.From && AFacts.Now < e.To)) {
        return EveningGuardKey(e.Day);
    }
    return std::nullopt;
}

TGuardStates GuardStates(const TGuardFacts& AFacts) {
    TGuardStates s;
    if (LteGuardWatching(AFacts)) {
        s.Lte = AFacts.LteDone == TGuardDone::Nothing ? TGuardState::Waiting : TGuardState::Acted;
    }
    if (AFacts.Settings.EveningGuard && AFacts.Evening) {
        if (AFacts.PreviousDone == TGuardDone::Switched ||
            AFacts.TonightDone == TGuardDone::Switched) {
            s.Evening = TGuardState::Acted;
        } else if (AFacts.Quota.RecentMB > 0) {
            s.Evening = TGuardState::Waiting;
        }
    }
    //: why a guard is off: the user turned it off
    const QString turnedOff = TGuardWords::tr("設定でオフ");
    if (s.Lte == TGuardState::Off) {
        //: why the LTE guard is off: no monthly LTE limit is set
        s.LteOffReason =
            !AFacts.Settings.LteGuard ? turnedOff : TGuardWords::tr("今月の LTE 上限なし");
    }
    if (s.Evening == TGuardState::Off) {
        if (!AFacts.Settings.EveningGuard) {
            s.EveningOffReason = turnedOff;
        } else if (AFacts.Quota.RecentMB <= 0) {
            //: why the evening guard is off: no limit of the rolling window is set
            s.EveningOffReason = TGuardWords::tr("直近の上限なし");
        } else {
            //: why the evening guard is off: no evening is set
            s.EveningOffReason = TGuardWords::tr("夜の制限なし");
        }
    }
    return s;
}

namespace {

QString StateWord(TGuardState AState) {
    switch (AState) {
        case TGuardState::Waiting:
            return QStringLiteral("waiting");
        case TGuardState::Acted:
            return QStringLiteral("acted");
        case TGuardState::Off:
            break;
    }
    return QStringLiteral("off");
}

}  // namespace

QJsonObject GuardStatusJson(const TGuardStates& AStates) {
    const auto reason = [](const QString& AText) {
        return AText.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(AText);
    };
    return QJsonObject{{"lte_guard", StateWord(AStates.Lte)},
                       {"evening_guard", StateWord(AStates.Evening)},
                       {"lte_guard_off_reason", reason(AStates.LteOffReason)},
                       {"evening_guard_off_reason", reason(AStates.EveningOffReason)}};
}

QString GuardHintText(const TGuardStates& AStates) {
    QStringList words;
    if (AStates.Lte == TGuardState::Acted) {
        //: the tray hint's words once the LTE guard switched out of LTE this month
        words << TGuardWords::tr("LTE 自動切替済み");
    }
    if (AStates.Evening == TGuardState::Acted) {
        //: the tray hint's words while the evening guard holds the router in no limit
        words << TGuardWords::tr("夜 ノーリミットに自動切替中");
    }
    return JoinWords(words);
}
