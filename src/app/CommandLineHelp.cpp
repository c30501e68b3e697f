/*
 * Decides what the command line's "--" words lead to before anything else needs to run.
 * RefusedOptionText checks them against the OptionWords table and returns an error text for the
 * first one it cannot accept; CommandLineAnswer returns the text for --help or --version. Both
 * only build text and leave printing and exit status to the caller, and std::nullopt from either
 * means there is nothing to say. Neither calls the other, so the caller chooses their order.
 */
#include "app/CommandLineHelp.h"

#include "common/CommonLib.h"

namespace {

// Both languages at once, whatever the desktop's: a script's author reads it once.
const char16_t* const Help =  // words: kept
    uR"(使い方: roamlet [/M=HS | /M=HSP | /M=NL] [/T=ファイル] [/H=ファイル] [/X] [/C]
Usage:  roamlet [/M=HS | /M=HSP | /M=NL] [/T=FILE] [/H=FILE] [/X] [/C]
        roamlet --status | --status=json [--follow] [--format 'TEMPLATE']

HWD15 モバイルルータをタスクトレイから見守り、通信モードを切り替えます。
Watches an HWD15 mobile router from the system tray and switches its mode.
Roamlet がすでに動いていれば、コマンドはそちらに渡されます。
When Roamlet already runs, the words are handed to the running instance.

  /M=HS       ハイスピードに切り替える
              switch the router to high speed
  /M=HSP      ハイスピードプラスエリア (LTE) に切り替える
              switch to high speed plus area (LTE)
  /M=NL       ノーリミットに切り替える
              switch to no limit
  /T=ファイル  通信量カウンタをファイルに追記する (CSV)
              append the traffic counters to FILE (CSV)
  /H=ファイル  通信量の履歴を日ごとにファイルに書き出す (CSV)
              write the usage history per day to FILE (CSV)
  /X          動いている Roamlet を終了する
              end the running instance
  /C          コマンドを実行したら終了する (最初の起動のみ)
              end once the words are done (first start only)
  --status    状態を 1 行で表示する (ステータスバー向け)
              print the state in one line, for status bars
  --status=json  同じ内容を JSON で表示する / the same as one JSON object:
              text tooltip class percentage (waybar 用 / for waybar)
              error (ルータが答えないときの理由、ほかは null / why the router
              does not answer, else null; class は disconnected、終了コード 0)
              source read_at network network_name operator signal signal_bars
              battery_percent battery_charging mode recent_days
              today_bytes today_bytes_min today_bytes_max
              recent_bytes recent_bytes_min recent_bytes_max
              month_lte_bytes month_lte_bytes_min month_lte_bytes_max
              month_bytes month_bytes_min month_bytes_max
              tonight_bytes tonight_bytes_min tonight_bytes_max
              next_bytes next_bytes_min next_bytes_max (…_min and …_max: the
              bounds of what the history knows; …_bytes is null unless they agree)
              recent_limit_bytes month_lte_limit_bytes month_limit_bytes
              in_evening limited_now tonight_limited tonight_unknown_reason
              tonight_from tonight_to next_limited next_unknown_reason next_left_bytes
              lte_guard evening_guard lte_guard_off_reason evening_guard_off_reason
              (不明・未設定は null / null when unknown or not set; man roamlet)
              ほかのコマンドとは一緒に使えません (終了コード 2)
              takes no other words (exit status 2)
  --follow    --status と共に: 変わるたびに 1 行ずつ表示し続ける
              with --status: keep running, print a line each time the state changes
  --format 'TEMPLATE'
              --status の行 (JSON では text) を {キー} の置き換えで作る
              make the line (in JSON: text) from the template, {key} for each JSON
              key: --format '{network_name} {signal}/{signal_bars} {today}'
  --help      この説明を表示する
              show this help
  --version   バージョンを表示する
              show the version

ルータ: 環境変数 ROAMLET_ROUTER (host[:port])、設定ファイルの [Router] Host、既定の hwd15.home の順
Router: ROAMLET_ROUTER (host[:port]), else [Router] Host of the settings file, else hwd15.home
設定ファイル / Settings file: ~/.config/Roamlet/Roamlet.ini
履歴 / Usage history: ~/.local/share/Roamlet/usage.sqlite
言語: 英語を先に選んだデスクトップでは英語、ほかは日本語。設定ファイルの [TaskTray] Language= (ja / en) が優先
Language: English where the desktop's languages (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) put English
before Japanese, else Japanese; [TaskTray] Language= (ja or en) of the settings file goes first
)";

// The "--" words the program takes, as the help lists them: the one table to add a word to.
struct TOptionWord {
    // Compared as a whole and with case, so a spelling with "=" needs its own row: "--status=json"
    // is listed, while "--format=x" counts as unknown.
    const char* Word = "";
    bool StatusOnly = false;  // taken only beside --status
    bool TakesValue = false;  // the parameter after it is its value
};
// Fields left out keep their defaults, so a plain row is a word that stands alone without a value.
// A row here only makes the word acceptable: the help text is separate, and a further spelling of
// --status would also have to join the test at the top of RefusedOptionText.
constexpr TOptionWord OptionWords[] = {
    {.Word = "--help"},
    {.Word = "--version"},
    {.Word = "--status"},
    {.Word = "--status=json"},
    {.Word = "--follow", .StatusOnly = true},
    {.Word = "--format", .StatusOnly = true, .TakesValue = true},
};

// The pointer leads into the constant table and stays valid for the whole run; nullptr means the
// word is not listed.
const TOptionWord* FindOption(const QString& AWord) {
    for (const TOptionWord& o : OptionWords) {
        if (AWord == QLatin1String(o.Word)) {
            return &o;
        }
    }
    return nullptr;
}

}  // namespace

// Goes through the words from left to right and stops at the first refusal, so the user hears of
// one problem at a time.
std::optional<QString> RefusedOptionText(const QStringList& AParams) {
    // Looked up over the whole list before the loop, so the order of words does not matter:
    // "--follow --status" passes just as "--status --follow" does, while "--follow" alone is
    // refused.
    const bool status = AParams.contains(QStringLiteral("--status")) ||
                        AParams.contains(QStringLiteral("--status=json"));
    for (qsizetype i = 0; i < AParams.size(); ++i) {
        const QString& word = AParams[i];
        // Words such as /M=HS are passed over here without a check, and so they never cause a
        // refusal.
        if (!word.startsWith(QLatin1String("--"))) {
            continue;
        }
        const TOptionWord* option = FindOption(word);
        if (option == nullptr) {
            return QStringLiteral("roamlet: unknown option %1; see roamlet --help\n").arg(word);
        }
        if (option->StatusOnly && !status) {
            return QStringLiteral("roamlet: option %1 needs --status; see roamlet --help\n")
                .arg(word);
        }
        // Steps over the value so that it is not judged as an option: in "--status --format --x"
        // the "--x" is the template. When --format is the last word, the index passes the end and
        // the loop finishes.
        if (option->TakesValue) {
            ++i;
        }
    }
    return std::nullopt;
}

// With both words given, --help wins because it is tested first. Their position among the other
// words makes no difference.
std::optional<QString> CommandLineAnswer(const QStringList& AParams) {
    if (AParams.contains(QStringLiteral("--help"))) {
        // Help is a zero-terminated UTF-16 literal, so fromUtf16 finds its length without being
        // told.
        return QString::fromUtf16(Help);
    }
    if (AParams.contains(QStringLiteral("--version"))) {
        return QStringLiteral("Roamlet %1\n").arg(GetApplicationVersion());
    }
    return std::nullopt;
}
