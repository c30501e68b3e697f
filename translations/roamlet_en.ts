<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>ApiList</name>
    <message>
        <source>フォルダです</source>
        <translation>This is a folder</translation>
    </message>
</context>
<context>
    <name>CommonLibGui</name>
    <message>
        <source>情報</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>エラー</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>確認</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>EveningRules</name>
    <message>
        <source>H:mm</source>
        <extracomment>the form of the evening&apos;s times, a QTime format: &quot;18:00&quot;, &quot;2:00&quot;</extracomment>
        <translation>HH:mm</translation>
    </message>
    <message>
        <source>%1～翌%2</source>
        <extracomment>an evening that ends the next morning: &quot;18:00～翌2:00&quot;</extracomment>
        <translation>%1–%2</translation>
    </message>
    <message>
        <source>%1～%2</source>
        <extracomment>an evening that ends the same day: &quot;19:30～23:00&quot;</extracomment>
        <translation>%1–%2</translation>
    </message>
    <message>
        <source>%1 (24時間)</source>
        <extracomment>a limit that lasts the whole day: &quot;13:00～翌13:00 (24時間)&quot;</extracomment>
        <translation>%1 (24 hours)</translation>
    </message>
    <message>
        <source>今</source>
        <comment>at the start of a line</comment>
        <extracomment>a 24-hour limit&apos;s evening, which is always on</extracomment>
        <translation>Now</translation>
    </message>
    <message>
        <source>今</source>
        <translation>now</translation>
    </message>
    <message>
        <source>今夜</source>
        <comment>at the start of a line</comment>
        <translation>Tonight</translation>
    </message>
    <message>
        <source>今夜</source>
        <translation>tonight</translation>
    </message>
    <message>
        <source>今日%1から</source>
        <extracomment>the next 24-hour limit, by its start: &quot;今日13:00から&quot;</extracomment>
        <translation>from %1 today</translation>
    </message>
    <message>
        <source>明日%1から</source>
        <extracomment>the next 24-hour limit, by its start: &quot;明日13:00から&quot;</extracomment>
        <translation>from %1 tomorrow</translation>
    </message>
    <message>
        <source>今日の夜</source>
        <translation>this evening</translation>
    </message>
    <message>
        <source>明日の夜</source>
        <translation>tomorrow night</translation>
    </message>
    <message>
        <source>%1 不明 (%2)</source>
        <extracomment>an evening the history cannot tell: &quot;今夜 不明 (記録のない日あり)&quot;</extracomment>
        <translation>slowdown %1 unknown (%2)</translation>
    </message>
    <message>
        <source>%1 不明</source>
        <translation>slowdown %1 unknown</translation>
    </message>
    <message>
        <source>%1 制限あり</source>
        <translation>slowed %1</translation>
    </message>
    <message>
        <source>%1 制限なし</source>
        <translation>not slowed %1</translation>
    </message>
    <message>
        <source>今日あと %1 で%2 制限</source>
        <extracomment>what may still move today before the next evening is limited: &quot;今日あと 1.5 GB で明日の夜 制限&quot;</extracomment>
        <translation>%1 more today slows %2</translation>
    </message>
    <message>
        <source>前日</source>
        <translation>the day before</translation>
    </message>
    <message numerus="yes">
        <source>前日までの%n日間</source>
        <translation>
            <numerusform>%n day before</numerusform>
            <numerusform>%n days before</numerusform>
        </translation>
    </message>
    <message>
        <source>%1・%2 不明 (%3)</source>
        <extracomment>tonight and the next evening unknown for one reason: &quot;今夜・明日の夜 不明 (記録のない日あり)&quot;</extracomment>
        <translation>slowdown %1 and %2 unknown (%3)</translation>
    </message>
    <message>
        <source>%1 制限あり (ノーリミット中)</source>
        <extracomment>a limited evening while the router is in no-limit mode: &quot;今夜 制限あり (ノーリミット中)&quot;</extracomment>
        <translation>slowed %1 (but not in No Limit)</translation>
    </message>
    <message>
        <source>%1 %2 終了 (%3 %4 / %5)&#x3000;%6</source>
        <extracomment>the history tab&apos;s evening line: tonight&apos;s evening, its span, that it is over, the days that decided it (their total / the limit), then the next evening</extracomment>
        <translation>%1 %2: over (%3: %4 / %5); %6</translation>
    </message>
    <message>
        <source>%1 %2 不明 (%3 %4 / %5)&#x3000;%6</source>
        <extracomment>the history tab&apos;s evening line: tonight&apos;s evening unknown; see the line &quot;終了&quot;</extracomment>
        <translation>%1 %2: unknown (%3: %4 / %5); %6</translation>
    </message>
    <message>
        <source>%1 %2 制限あり (%3 %4 / %5)&#x3000;%6</source>
        <extracomment>the history tab&apos;s evening line: tonight&apos;s evening limited; see the line &quot;終了&quot;</extracomment>
        <translation>%1 %2: slowed (%3: %4 / %5); %6</translation>
    </message>
    <message>
        <source>%1 %2 制限なし (%3 %4 / %5)&#x3000;%6</source>
        <extracomment>the history tab&apos;s evening line: tonight&apos;s evening not limited; see the line &quot;終了&quot;</extracomment>
        <translation>%1 %2: not slowed (%3: %4 / %5); %6</translation>
    </message>
    <message>
        <source>明日 %1 は速度制限の見込みです</source>
        <extracomment>what a full rolling window means: &quot;明日 18:00～翌2:00 は速度制限の見込みです&quot;</extracomment>
        <translation>A slowdown is expected tomorrow, %1.</translation>
    </message>
    <message>
        <source>今夜 %1 は速度制限の見込みです (%2 %3 / 上限 %4)</source>
        <extracomment>the notification of a limited evening: its span, the days that decided it, their total and the limit</extracomment>
        <translation>A slowdown is expected tonight, %1 (%2: %3 / cap %4).</translation>
    </message>
</context>
<context>
    <name>GuardRules</name>
    <message>
        <source>夜の速度制限の時間が終わったため、ハイスピードに戻しました</source>
        <extracomment>the evening guard&apos;s notification at the end of an evening it held in no limit</extracomment>
        <translation>The evening slowdown is over: switched back to High Speed.</translation>
    </message>
    <message>
        <source>今夜 %1 は速度制限が見込まれるため、ノーリミットに切り替えました</source>
        <extracomment>the evening guard&apos;s notification at the start of a limited evening: its span</extracomment>
        <translation>A slowdown is expected tonight, %1: switched to No Limit.</translation>
    </message>
    <message>
        <source>今月の LTE 通信量が %1 になり、%2 に達したため、ハイスピードに切り替えました</source>
        <extracomment>the LTE guard&apos;s notification: the month&apos;s LTE total and the share of its limit (&quot;上限 7 GB の 95%&quot;)</extracomment>
        <translation>LTE data usage this month is %1 and has reached %2: switched to High Speed.</translation>
    </message>
    <message>
        <source>設定でオフ</source>
        <extracomment>why a guard is off: the user turned it off</extracomment>
        <translation>turned off in Settings</translation>
    </message>
    <message>
        <source>今月の LTE 上限なし</source>
        <extracomment>why the LTE guard is off: no monthly LTE limit is set</extracomment>
        <translation>no monthly LTE cap</translation>
    </message>
    <message>
        <source>直近の上限なし</source>
        <extracomment>why the evening guard is off: no limit of the rolling window is set</extracomment>
        <translation>no recent cap</translation>
    </message>
    <message>
        <source>夜の制限なし</source>
        <extracomment>why the evening guard is off: no evening is set</extracomment>
        <translation>no evening slowdown</translation>
    </message>
    <message>
        <source>LTE 自動切替済み</source>
        <extracomment>the tray hint&apos;s words once the LTE guard switched out of LTE this month</extracomment>
        <translation>switched from LTE automatically</translation>
    </message>
    <message>
        <source>夜 ノーリミットに自動切替中</source>
        <extracomment>the tray hint&apos;s words while the evening guard holds the router in no limit</extracomment>
        <translation>switched to No Limit for the evening automatically</translation>
    </message>
</context>
<context>
    <name>HWD15Transport</name>
    <message>
        <source>%1 に接続できません</source>
        <translation>Cannot connect to %1</translation>
    </message>
    <message>
        <source>%1 に接続できません (%2)</source>
        <extracomment>%1 the router&apos;s host, %2 why (the name is unknown, refused, ...)</extracomment>
        <translation>Cannot connect to %1 (%2)</translation>
    </message>
    <message>
        <source>%1 の応答がありません (タイムアウト)</source>
        <translation>No answer from %1 (timed out)</translation>
    </message>
    <message>
        <source>HTTP ステータス %1</source>
        <translation>HTTP status %1</translation>
    </message>
    <message>
        <source>応答が大きすぎます</source>
        <translation>The answer is too large</translation>
    </message>
    <message>
        <source>応答が途切れたか壊れています</source>
        <translation>The answer broke off or is damaged</translation>
    </message>
    <message>
        <source>中断されました</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>ルータがエラーを返しました</source>
        <translation>The router returned an error</translation>
    </message>
    <message>
        <source>ルータのエラー %1</source>
        <translation>Router error %1</translation>
    </message>
</context>
<context>
    <name>HistoryChart</name>
    <message>
        <source>■速度制限の夜</source>
        <translation>■Slowed evening</translation>
    </message>
    <message>
        <source>□不明な夜</source>
        <translation>□Unknown evening</translation>
    </message>
    <message>
        <source>■日をまたぐ通信</source>
        <translation>■Multi-day usage</translation>
    </message>
    <message>
        <source>直近上限/日</source>
        <translation>Recent cap/day</translation>
    </message>
    <message>
        <source>LTE上限/日</source>
        <translation>LTE cap/day</translation>
    </message>
    <message>
        <source>月上限/日</source>
        <translation>Monthly cap/day</translation>
    </message>
    <message>
        <source>履歴はまだありません</source>
        <translation>No history yet</translation>
    </message>
    <message>
        <source>日をまたぐ通信 %1～%2 %3</source>
        <translation>Multi-day usage %1–%2 %3</translation>
    </message>
</context>
<context>
    <name>HistoryRules</name>
    <message>
        <source>記録のない日あり</source>
        <translation>days without records</translation>
    </message>
    <message>
        <source>日付をまたぐ記録あり</source>
        <translation>records across midnight</translation>
    </message>
    <message>
        <source>%1 以上</source>
        <extracomment>a total without an upper bound: &quot;819 MB 以上&quot;</extracomment>
        <translation>at least %1</translation>
    </message>
    <message>
        <source>%1～%2</source>
        <extracomment>a total known within bounds: &quot;8.0～9.5 GB&quot;, &quot;819 MB～1.2 GB&quot;</extracomment>
        <translation>%1–%2</translation>
    </message>
    <message>
        <source>上限 %1 の %2%</source>
        <extracomment>a share of a limit: &quot;上限 7 GB の 95%&quot;</extracomment>
        <translation>%2% of the %1 cap</translation>
    </message>
    <message>
        <source> </source>
        <extracomment>between the parts of the tray hint&apos;s and the status line&apos;s words</extracomment>
        <translation>, </translation>
    </message>
    <message numerus="yes">
        <source>%n日間 %1</source>
        <extracomment>the tray hint&apos;s rolling window against its limit: &quot;3日間 8.5/10 GB&quot;</extracomment>
        <translation>
            <numerusform>%n day %1</numerusform>
            <numerusform>%n days %1</numerusform>
        </translation>
    </message>
    <message>
        <source>今月LTE %1</source>
        <extracomment>the tray hint&apos;s LTE of the month against its limit: &quot;今月LTE 1.0/7 GB&quot;</extracomment>
        <translation>LTE this month %1</translation>
    </message>
    <message>
        <source>今月 %1</source>
        <extracomment>the tray hint&apos;s WiMAX 2+ and LTE of the month against its limit: &quot;今月 2.0/7 GB&quot;</extracomment>
        <translation>this month %1</translation>
    </message>
    <message>
        <source>%1 (上限なし)</source>
        <extracomment>a total without a limit set: &quot;1.0 GB (上限なし)&quot;</extracomment>
        <translation>%1 (no cap)</translation>
    </message>
    <message>
        <source>%1% 以上</source>
        <extracomment>a share without an upper bound: &quot;10% 以上&quot;</extracomment>
        <translation>at least %1%</translation>
    </message>
    <message>
        <source>%1～%2%</source>
        <extracomment>a share known within bounds: &quot;80～90%&quot;</extracomment>
        <translation>%1–%2%</translation>
    </message>
    <message numerus="yes">
        <source>直近%n日間 %1&#x3000;今月の LTE %2&#x3000;今月 (WiMAX 2+ と LTE) %3</source>
        <extracomment>the history tab&apos;s totals, each &quot;8.0 GB / 10 GB (80%)&quot;, with the month&apos;s limit set</extracomment>
        <translation>
            <numerusform>Last %n day: %1; LTE this month: %2; this month (WiMAX 2+ and LTE): %3</numerusform>
            <numerusform>Last %n days: %1; LTE this month: %2; this month (WiMAX 2+ and LTE): %3</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>直近%n日間 %1&#x3000;今月の LTE %2</source>
        <extracomment>the history tab&apos;s totals, each &quot;8.0 GB / 10 GB (80%)&quot;</extracomment>
        <translation>
            <numerusform>Last %n day: %1; LTE this month: %2</numerusform>
            <numerusform>Last %n days: %1; LTE this month: %2</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>HttpFailure</name>
    <message>
        <source>名前を解決できません</source>
        <translation>cannot resolve the name</translation>
    </message>
    <message>
        <source>接続を拒否されました</source>
        <translation>connection refused</translation>
    </message>
    <message>
        <source>ネットワークに届きません</source>
        <translation>network unreachable</translation>
    </message>
    <message>
        <source>タイムアウト</source>
        <translation>timed out</translation>
    </message>
</context>
<context>
    <name>PollRules</name>
    <message>
        <source>このルーターには通信モードの切り替えがありません</source>
        <translation>This router has no modes to switch</translation>
    </message>
</context>
<context>
    <name>QuotaAlerts</name>
    <message>
        <source>%1。%2</source>
        <extracomment>a limit&apos;s warning, then the evening it slows down: two sentences</extracomment>
        <translation>%1 %2</translation>
    </message>
    <message numerus="yes">
        <source>直近%n日間の通信量が %1 になり、%2 に達しました</source>
        <extracomment>the rolling window&apos;s total and the share of its limit it reached (&quot;上限 10 GB の 80%&quot;)</extracomment>
        <translation>
            <numerusform>Data usage of the last %n day is %1 and has reached %2.</numerusform>
            <numerusform>Data usage of the last %n days is %1 and has reached %2.</numerusform>
        </translation>
    </message>
    <message>
        <source>今月の LTE 通信量が %1 になり、%2 に達しました</source>
        <extracomment>the month&apos;s LTE total and the share of its limit it reached (&quot;上限 7 GB の 80%&quot;)</extracomment>
        <translation>LTE data usage this month is %1 and has reached %2.</translation>
    </message>
    <message>
        <source>今月の通信量 (WiMAX 2+ と LTE) が %1 になり、%2 に達しました</source>
        <extracomment>the month&apos;s total and the share of its limit it reached (&quot;上限 7 GB の 80%&quot;)</extracomment>
        <translation>Data usage this month (WiMAX 2+ and LTE) is %1 and has reached %2.</translation>
    </message>
</context>
<context>
    <name>RoamletApp</name>
    <message>
        <source>Roamlet はまだルータの状態を読んでいません</source>
        <extracomment>the running program&apos;s status before its first poll</extracomment>
        <translation>Roamlet has not read the router yet</translation>
    </message>
</context>
<context>
    <name>RouterCodes</name>
    <message>
        <source>ハイスピード</source>
        <translation>High Speed</translation>
    </message>
    <message>
        <source>ハイスピードプラスエリア</source>
        <translation>High Speed Plus Area</translation>
    </message>
    <message>
        <source>ノーリミット</source>
        <translation>No Limit</translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>%1 に書き込めません</source>
        <translation>Cannot write %1</translation>
    </message>
</context>
<context>
    <name>SetupRules</name>
    <message>
        <source>▼バージョン</source>
        <translation>▼Version</translation>
    </message>
    <message>
        <source>▼免責</source>
        <translation>▼Disclaimer</translation>
    </message>
    <message>
        <source>このアプリケーションを利用して起こったいかなる
損害も作者は負いません</source>
        <translation>The authors are not liable for any
damage from using this application</translation>
    </message>
    <message>
        <source>▼作者</source>
        <translation>▼Authors</translation>
    </message>
    <message>
        <source>Roamlet 開発チーム</source>
        <translation>The Roamlet developers</translation>
    </message>
</context>
<context>
    <name>StatusCommand</name>
    <message>
        <source>動いている Roamlet が答えません</source>
        <extracomment>--status: a running instance that did not answer</extracomment>
        <translation>The running Roamlet does not answer</translation>
    </message>
    <message>
        <source>動いている Roamlet の答えが読めません</source>
        <extracomment>--status: a running instance&apos;s answer that is no status</extracomment>
        <translation>Cannot read the running Roamlet&apos;s answer</translation>
    </message>
</context>
<context>
    <name>StatusSnapshot</name>
    <message>
        <source>ルータに接続できません</source>
        <extracomment>why the status has no reading, when the router client gave no reason</extracomment>
        <translation>Cannot connect to the router</translation>
    </message>
</context>
<context>
    <name>StatusText</name>
    <message>
        <source>今日 %1</source>
        <extracomment>today&apos;s total: &quot;今日 1.2 GB&quot;</extracomment>
        <translation>today %1</translation>
    </message>
    <message>
        <source>電波 %1/%2</source>
        <extracomment>the signal&apos;s bars lit of all: &quot;電波 3/4&quot;</extracomment>
        <translation>signal %1/%2</translation>
    </message>
    <message>
        <source>電池 %1% 充電中</source>
        <extracomment>the battery&apos;s level while it charges: &quot;電池 80% 充電中&quot;</extracomment>
        <translation>battery %1% (charging)</translation>
    </message>
    <message>
        <source>電池 %1%</source>
        <extracomment>the battery&apos;s level: &quot;電池 80%&quot;</extracomment>
        <translation>battery %1%</translation>
    </message>
</context>
<context>
    <name>TApiForm</name>
    <message>
        <source>API接続</source>
        <translation>API Console</translation>
    </message>
    <message>
        <source>ログイン(&amp;L)</source>
        <translation>Log &amp;In</translation>
    </message>
    <message>
        <source>ログアウト(&amp;O)</source>
        <translation>Log &amp;Out</translation>
    </message>
    <message>
        <source>パスワード(&amp;P):</source>
        <translation>&amp;Password:</translation>
    </message>
    <message>
        <source>選択と同時にGET(&amp;S)</source>
        <translation>GET on &amp;selection</translation>
    </message>
    <message>
        <source>APIリストファイルを読み込めません。
%1
%2</source>
        <translation>Cannot read the API list file.
%1
%2</translation>
    </message>
    <message>
        <source>APIリストファイルの一部を読み込みませんでした。
%1
読み込むのは先頭の 1 MiB、%2 行までで、%3 文字、%4 階層を超える行は読み込みません。</source>
        <translation>Part of the API list file was not read.
%1
Only the first 1 MiB and at most %2 lines are read; lines longer than %3 characters or deeper than %4 levels are left out.</translation>
    </message>
    <message>
        <source>(取得できませんでした)</source>
        <translation>(Could not get an answer)</translation>
    </message>
    <message>
        <source>取得に失敗しました</source>
        <translation>Could not get an answer</translation>
    </message>
    <message>
        <source>ログイン完了</source>
        <translation>Logged in</translation>
    </message>
    <message>
        <source>ログインできませんでした</source>
        <translation>Could not log in</translation>
    </message>
    <message>
        <source>ログインしていません</source>
        <translation>Not logged in</translation>
    </message>
    <message>
        <source>ログアウトしました</source>
        <translation>Logged out</translation>
    </message>
    <message>
        <source>ログアウトに失敗しました</source>
        <translation>Could not log out</translation>
    </message>
</context>
<context>
    <name>THideForm</name>
    <message>
        <source>ハイスピード(&amp;H)</source>
        <translation>&amp;High Speed</translation>
    </message>
    <message>
        <source>ハイスピードプラスエリア(&amp;P) - LTE</source>
        <translation>High Speed &amp;Plus Area - LTE</translation>
    </message>
    <message>
        <source>ノーリミット(&amp;N)</source>
        <translation>&amp;No Limit</translation>
    </message>
    <message>
        <source>ツール(&amp;T)</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>データ使用量(&amp;D)...</source>
        <translation>&amp;Data Usage...</translation>
    </message>
    <message>
        <source>&amp;API接続...</source>
        <translation>&amp;API Console...</translation>
    </message>
    <message>
        <source>設定(&amp;S)...</source>
        <translation>&amp;Settings...</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
</context>
<context>
    <name>TSetupForm</name>
    <message>
        <source>直近の上限を設定すると有効になります</source>
        <translation>Takes effect once a recent cap is set</translation>
    </message>
    <message>
        <source>設定</source>
        <extracomment>the window title</extracomment>
        <translation>Settings</translation>
    </message>
    <message>
        <source>タスクトレイ</source>
        <translation>Tray</translation>
    </message>
    <message>
        <source>その他</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>通信量</source>
        <translation>Usage</translation>
    </message>
    <message>
        <source>自動切替</source>
        <translation>Auto Switch</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>アンテナレベル(&amp;S)</source>
        <translation>&amp;Signal level</translation>
    </message>
    <message>
        <source>バッテリー残量(&amp;B)</source>
        <translation>&amp;Battery level</translation>
    </message>
    <message>
        <source>更新間隔(&amp;U):</source>
        <translation>&amp;Update interval:</translation>
    </message>
    <message>
        <source>秒</source>
        <extracomment>the unit of the update interval</extracomment>
        <translation>seconds</translation>
    </message>
    <message>
        <source>設定ファイルの場所を開く(&amp;O)</source>
        <translation>&amp;Open Settings Folder</translation>
    </message>
    <message>
        <source>Roamlet の &amp;Webサイト</source>
        <translation>Roamlet &amp;Website</translation>
    </message>
    <message>
        <source>ログイン時に起動(&amp;L)</source>
        <translation>Start at &amp;login</translation>
    </message>
    <message>
        <source>言語(&amp;I):</source>
        <translation>Lan&amp;guage:</translation>
    </message>
    <message>
        <source>デスクトップの言語</source>
        <translation>Desktop&apos;s language</translation>
    </message>
    <message>
        <source>次回の起動から有効になります</source>
        <translation>Takes effect at the next start</translation>
    </message>
    <message>
        <source>なし</source>
        <extracomment>a limit of 0: no limit</extracomment>
        <translation>none</translation>
    </message>
    <message>
        <source>直近の日数(&amp;D):</source>
        <translation>Recent &amp;days:</translation>
    </message>
    <message>
        <source>日</source>
        <extracomment>the unit of the recent days</extracomment>
        <translation>days</translation>
    </message>
    <message>
        <source>直近の上限(&amp;R):</source>
        <translation>&amp;Recent cap:</translation>
    </message>
    <message>
        <source>今月の LTE 上限(&amp;M):</source>
        <translation>&amp;Monthly LTE cap:</translation>
    </message>
    <message>
        <source>今月の上限(&amp;T):</source>
        <translation>Mon&amp;thly cap:</translation>
    </message>
    <message>
        <source>警告する割合(&amp;A):</source>
        <translation>W&amp;arn at:</translation>
    </message>
    <message>
        <source>夜の速度制限を見込む(&amp;Y)</source>
        <translation>&amp;Expect the evening slowdown</translation>
    </message>
    <message>
        <source>夜の制限 開始(&amp;E):</source>
        <translation>Slowdown &amp;from:</translation>
    </message>
    <message>
        <source>終了(&amp;N):</source>
        <translation>U&amp;ntil:</translation>
    </message>
    <message>
        <source>上限は WiMAX 2+ と LTE の合計で、
ノーリミットモードの通信は数えません。
直近の上限は今日を含む日数分です
(1 GB = 1024 MB)。</source>
        <translation>The caps count WiMAX 2+ and LTE together,
never the No Limit mode. The recent cap
counts its days up to today, today included
(1 GB = 1024 MB).</translation>
    </message>
    <message>
        <source>今月の LTE が上限に近づいたら
ハイスピードに切り替える(&amp;G)</source>
        <translation>Switch to &amp;High Speed when this
month&apos;s LTE nears its cap</translation>
    </message>
    <message>
        <source>上限の割合(&amp;P):</source>
        <translation>&amp;Percent of the cap:</translation>
    </message>
    <message>
        <source>今月の LTE 上限を設定すると有効になります</source>
        <translation>Takes effect once a monthly LTE cap is set</translation>
    </message>
    <message>
        <source>速度制限が見込まれる夜は
ノーリミットに切り替える(&amp;V)</source>
        <translation>Switch to No Limit on e&amp;venings
when a slowdown is expected</translation>
    </message>
    <message>
        <source>夜の終わりにハイスピードに戻します。
手動でモードを変えたあとは、LTE は
その月、夜はその夜のあいだ切り替えません。</source>
        <translation>Back to High Speed when the evening ends.
After you change the mode by hand, the LTE
switch rests for that month, the evening
switch for that night.</translation>
    </message>
    <message>
        <source>夜の制限: %1</source>
        <translation>Evening slowdown: %1</translation>
    </message>
    <message>
        <source>夜の速度制限は見込みません</source>
        <translation>No evening slowdown expected</translation>
    </message>
</context>
<context>
    <name>TSleepWatch</name>
    <message>
        <source>スリープ前の通信量を記録します</source>
        <translation>Recording the data usage before sleep</translation>
    </message>
</context>
<context>
    <name>TTrafficForm</name>
    <message>
        <source>モード</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>ダウンロード</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>アップロード</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>合計</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>通信量</source>
        <translation>Data Usage</translation>
    </message>
    <message>
        <source>アプリの起動時から</source>
        <translation>Since Start</translation>
    </message>
    <message>
        <source>ルータのカウンタ</source>
        <translation>Router&apos;s Counters</translation>
    </message>
    <message>
        <source>履歴</source>
        <translation>History</translation>
    </message>
    <message>
        <source>コピー(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>&amp;MB/KB表示</source>
        <translation>In &amp;MB/KB</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>履歴を利用できません: %1</source>
        <translation>History unavailable: %1</translation>
    </message>
    <message>
        <source>基準値を保存できません</source>
        <translation>Cannot save the baseline</translation>
    </message>
</context>
<context>
    <name>TrafficRules</name>
    <message>
        <source>合計</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>今日のアプリ初回起動から (%1 ～)</source>
        <translation>Since First Start Today (%1 –)</translation>
    </message>
    <message>
        <source>ルータのカウンタ (%1 ～)</source>
        <translation>Router&apos;s Counters (%1 –)</translation>
    </message>
</context>
<context>
    <name>TrayTexts</name>
    <message>
        <source>接続中</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>未接続</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <source>データ取得失敗</source>
        <translation>Cannot read the router</translation>
    </message>
    <message>
        <source>種別 %1</source>
        <extracomment>the hint for a network type code no table knows</extracomment>
        <translation>Type %1</translation>
    </message>
    <message>
        <source>%1 へ接続しました</source>
        <translation>Connected to %1</translation>
    </message>
</context>
</TS>
