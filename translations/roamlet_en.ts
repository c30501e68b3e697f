<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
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
</TS>
