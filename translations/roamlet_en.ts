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
    <message>
        <source>%1 に書き込めません</source>
        <translation>Cannot write %1</translation>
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
