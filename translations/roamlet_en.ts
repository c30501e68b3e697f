<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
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
