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
</TS>
