/*
 * Checks how a list of API paths becomes a tree, and how the list's file is found, read and
 * limited. Bytes are split by ApiListLines, lines go one by one into TApiTree::AddApi, and Dump
 * turns the nodes back into text, so that one string compare covers shape, order and node texts.
 * The file tests write into a temporary folder and read back through ReadApiListFile, whose result
 * tells a missing file, an unreadable one and a cut one apart.
 */
#include "tools/ApiList.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/RandomBytes.h"

namespace {

// The tree as text: each node's text ("<>" when empty), its children in parentheses.
QString Dump(const TApiTree& ATree, const std::vector<int>& ANodes) {
    // Parentheses come only for a node with children, so a parent and its child read "a(b)" and
    // two siblings "a,b". Texts are not escaped: a case whose segment holds a comma or a
    // parenthesis would be ambiguous.
    QStringList parts;
    for (const int n : ANodes) {
        const TApiTree::TNode& node = ATree.Node(n);
        QString part = node.Text.isEmpty() ? QStringLiteral("<>") : node.Text;
        if (!node.Children.empty()) {
            part += QLatin1Char('(') + Dump(ATree, node.Children) + QLatin1Char(')');
        }
        parts.append(part);
    }
    return parts.join(QLatin1Char(','));
}

// One tree takes the lines in order, so a case can show what a later line reuses of an earlier
// one. AddApi's result is dropped; an empty line shows only by adding nothing.
QString TreeOf(const QStringList& ALines) {
    TApiTree tree;
    for (const QString& line : ALines) {
        tree.AddApi(line);
    }
    return Dump(tree, tree.TopLevel());
}

// A line's first segment may match a node at any depth, its later ones only children of the node
// reached. After a/b, c/x and a/x there are two nodes x; x/z goes under the one below a, since a
// walk from the top meets it first, although c's x is older. A quote counts as quoting only at the
// start of a segment.
TEST(ApiList, LinesBuildTheTreeOfTheirSegments) {
    const struct {
        const char* Name;
        QStringList Lines;
        QString Tree;
    } cases[] = {
        {"shared leading segments",
         {u"api/monitoring/status"_qs, u"api/monitoring/month_statistics"_qs,
          u"api/wimax/status"_qs},
         u"api(monitoring(status,month_statistics),wimax(status))"_qs},
        {"a repeated line adds nothing", {u"api/a"_qs, u"api/a"_qs}, u"api(a)"_qs},
        {"a leading slash gives an empty top-level node", {u"/api/x"_qs}, u"<>(api(x))"_qs},
        {"empty middle and last segments", {u"a//b/"_qs}, u"a(<>(b(<>)))"_qs},
        {"blanks, tabs, control characters and empty lines",
         {u"  api/a \t"_qs, QString(), u" \x01 "_qs,
          u"\x1f"_qs
          "api/b\r"_qs},
         u"api(a,b)"_qs},
        {"blanks inside a line stay", {u"api/a b"_qs}, u"api(a b)"_qs},
        {"a later line reuses a deeper node",
         {u"api/net/net-mode-wimax"_qs, u"net/net-wimax-limit"_qs},
         u"api(net(net-mode-wimax,net-wimax-limit))"_qs},
        {"texts compare case-sensitively",
         {u"api/A"_qs, u"api/a"_qs, u"API/a"_qs},
         u"api(A,a),API(a)"_qs},
        // a/x is added after c/x but stands before it in display order.
        {"the first node in display order takes the first segment",
         {u"a/b"_qs, u"c/x"_qs, u"a/x"_qs, u"x/z"_qs},
         u"a(b,x(z)),c(x)"_qs},
        {"a quoted segment keeps its slash", {u"api/\"a/b\"/c"_qs}, u"api(a/b(c))"_qs},
        {"a doubled quote stands for one", {u"\"say \"\"hi\"\"\"/x"_qs}, u"say \"hi\"(x)"_qs},
        {"an unclosed quote runs to the end", {u"api/\"a/b"_qs}, u"api(a/b)"_qs},
        {"text after the closing quote stays in the segment", {u"\"a/\"b/c"_qs}, u"a/b(c)"_qs},
        {"a quote inside a segment is plain", {u"a\"b/c\"d"_qs}, u"a\"b(c\"d)"_qs},
        {"an empty quoted segment", {u"a/\"\"/b"_qs}, u"a(<>(b))"_qs},
        {"a closing quote ends the line", {u"api/\"a/b\""_qs, u"\"c\""_qs}, u"api(a/b),c"_qs},
    };
    for (const auto& c : cases) {
        // The case's name goes into the message, as the texts alone may not tell which rule broke.
        EXPECT_EQ(TreeOf(c.Lines).toStdString(), c.Tree.toStdString()) << c.Name;
    }
}

// PathOf joins with slashes and does not put quotes back: the segment "a/b" comes out as two
// steps, so adding such a path again would build other nodes.
TEST(ApiList, PathOfJoinsTheTextsFromTheTop) {
    TApiTree tree;
    tree.AddApi(u"/api/x"_qs);
    tree.AddApi(u"api/\"a/b\"/c"_qs);
    QStringList leaves;
    // Goes by node number, from 0 to Count() - 1. Of the five nodes here (the empty one, api, x,
    // a/b and c) only x and c have no children, so these two end a path.
    for (int i = 0; i < tree.Count(); ++i) {
        if (tree.Node(i).Children.empty()) {
            leaves.append(tree.PathOf(i));
        }
    }
    // The second line's "api" is the one under the empty top-level node.
    EXPECT_EQ(leaves, QStringList({u"/api/x"_qs, u"/api/a/b/c"_qs}));
}

// Both limits are inclusive and share the result TooLong. A line of n slashes has n + 1 empty
// segments, so ApiListMaxSegments - 1 slashes just fit and one more is too many.
TEST(ApiList, OverlongLinesAreLeftOutAndSaySo) {
    const struct {
        QString Line;
        TApiTree::TAddResult Result;
    } cases[] = {
        {QString(100000, u'/'), TApiTree::TAddResult::TooLong},
        {QString(ApiListMaxLineLength + 1, u'a'), TApiTree::TAddResult::TooLong},
        {QString(ApiListMaxLineLength, u'a'), TApiTree::TAddResult::Added},
        {QString(ApiListMaxSegments, u'/'), TApiTree::TAddResult::TooLong},
        {QString(ApiListMaxSegments - 1, u'/'), TApiTree::TAddResult::Added},
        {u" \t "_qs, TApiTree::TAddResult::Empty},
    };
    for (const auto& c : cases) {
        // A fresh tree for each line: Count() then shows whether a refused line left some of its
        // nodes behind.
        TApiTree tree;
        EXPECT_EQ(tree.AddApi(c.Line), c.Result) << c.Line.size();
        EXPECT_EQ(tree.Count() > 0, c.Result == TApiTree::TAddResult::Added) << c.Line.size();
    }
}

// The encoder puts the byte order mark first. Its call gives a deferred result that becomes bytes
// in the return statement, while the encoder still lives.
QByteArray Encoded(QStringConverter::Encoding AEncoding, const QString& AText) {
    QStringEncoder encoder(AEncoding, QStringConverter::Flag::WriteBom);
    return encoder(AText);
}

// CR LF is one line end, while LF CR is two: "a\n\rb" has an empty line in the middle. A line end
// closes a line and does not open another, so "a\r\n" gives one line and "\r\r" two empty ones.
TEST(ApiList, BytesDecodeByTheirByteOrderMarkAndSplitAtEveryLineEnd) {
    const QString text = u"api/日本\r\nb\nc\rd"_qs;
    const QStringList lines{u"api/日本"_qs, u"b"_qs, u"c"_qs, u"d"_qs};
    // Bytes with a NUL need their length given, or the literal would end there. Some literals are
    // split so that a hex escape does not swallow the letter a after it, which is a hex digit too.
    const struct {
        const char* Name;
        QByteArray Bytes;
        QStringList Lines;
    } cases[] = {
        {"UTF-8 without a mark", text.toUtf8(), lines},
        {"UTF-8 with a mark", Encoded(QStringConverter::Utf8, text), lines},
        {"UTF-16 LE", Encoded(QStringConverter::Utf16LE, text), lines},
        {"UTF-16 BE", Encoded(QStringConverter::Utf16BE, text), lines},
        {"a last line end adds no line", "a\r\n", {u"a"_qs}},
        {"CR CR is two lines", "\r\r", {QString(), QString()}},
        {"LF CR is two line ends", "a\n\rb", {u"a"_qs, QString(), u"b"_qs}},
        {"bytes that do not decode", "a\x80z", {u"a\uFFFDz"_qs}},
        {"a NUL byte stays", QByteArray("a\0z", 3), {QStringView(u"a\0z", 3).toString()}},
        {"nothing", QByteArray(), {}},
        // Found by fuzzing: a UTF-32 mark decoded as UTF-32 gave lone surrogates.
        {"a UTF-32 LE mark is UTF-16 LE with a NUL",
         QByteArray("\xFF\xFE\0\0a\0", 6),
         {QStringView(u"\0a", 2).toString()}},
        {"a UTF-32 BE mark is no mark",
         QByteArray("\0\0\xFE\xFF"
                    "aa\0/",
                    8),
         {QStringView(u"\0\0\uFFFD\uFFFD"
                      u"aa\0/",
                      8)
              .toString()}},
        {"a lone surrogate of UTF-16",
         QByteArray("\xFF\xFE\x00\xD8"
                    "a\0",
                    6),
         {u"\uFFFDa"_qs}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ApiListLines(c.Bytes), c.Lines) << c.Name;
    }
}

class ApiListFileTest : public ::testing::Test {
protected:
    // Replaces a file of the same name, which the loops below rely on. AName may hold a sub-path,
    // but its folder must exist already. The file is closed on return, so a reader sees all its
    // bytes.
    QString Write(const QByteArray& ABytes, const QString& AName = u"roamlet.api"_qs) {
        const QString name = FDir.filePath(AName);
        QFile file(name);
        // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(ABytes);
        return name;
    }
    QTemporaryDir FDir;
};

TEST_F(ApiListFileTest, AMissingFileIsNoErrorAndAFolderIsOne) {
    const TApiListFile missing = ReadApiListFile(FDir.filePath(u"none.api"_qs));
    EXPECT_FALSE(missing.Exists);
    EXPECT_TRUE(missing.Error.isEmpty());

    ASSERT_TRUE(QDir(FDir.path()).mkdir(u"folder.api"_qs));
    // The folder has the name asked for, so it exists, but it can't be read as a file: that is an
    // error and not a missing list.
    const TApiListFile folder = ReadApiListFile(FDir.filePath(u"folder.api"_qs));
    EXPECT_TRUE(folder.Exists);
    EXPECT_FALSE(folder.Error.isEmpty());
    EXPECT_TRUE(folder.Lines.isEmpty());

    const QString locked = Write("api/a\n", u"locked.api"_qs);
    QFile::setPermissions(locked, QFileDevice::Permissions());
    QFile probe(locked);
    // Ends the test early where permissions do not bind, so checks added after this block would be
    // skipped there.
    if (probe.open(QIODevice::ReadOnly)) {
        return;  // a superuser reads it all the same
    }
    const TApiListFile unreadable = ReadApiListFile(locked);
    EXPECT_TRUE(unreadable.Exists);
    EXPECT_FALSE(unreadable.Error.isEmpty());
}

// The limit of 1,048,576 bytes holds 1048 lines of 1000 bytes and 576 bytes of the next; that rest
// is dropped and not given as a short line.
TEST_F(ApiListFileTest, ReadsAtMostTheFirstMebibyteInWholeLines) {
    // 1000-character lines: the limit falls in the middle of one.
    const QByteArray line = QByteArray(999, 'a') + '\n';
    const TApiListFile big = ReadApiListFile(Write(line.repeated(50 * 1024)));  // 50 MB
    EXPECT_TRUE(big.Cut);
    EXPECT_EQ(big.Lines.size(), ApiListMaxBytes / line.size());
    // ASSERT stops at the first wrong line instead of reporting a thousand.
    for (const QString& l : big.Lines) {
        ASSERT_EQ(l.size(), 999);
    }

    // The limit right after a line end: that line is whole and stays.
    for (const char end : {'\n', '\r'}) {
        const QByteArray whole = QByteArray(1023, 'a') + end;
        const TApiListFile atEnd = ReadApiListFile(Write(whole.repeated(1024 + 1)));
        EXPECT_TRUE(atEnd.Cut);
        EXPECT_EQ(atEnd.Lines.size(), 1024) << int(end);
    }

    // Exactly the limit leaves nothing out, so Cut stays false, and a last line without a line end
    // counts.
    const TApiListFile exact = ReadApiListFile(Write(QByteArray(ApiListMaxBytes, 'a')));
    EXPECT_FALSE(exact.Cut);
    EXPECT_EQ(exact.Lines.size(), 1);
}

// Two bytes a line keep even 100000 lines, 200,000 bytes, below the byte limit, so the line limit
// alone decides.
TEST_F(ApiListFileTest, ReadsAtMostTenThousandLines) {
    const struct {
        int Lines;
        bool Cut;
    } cases[] = {{ApiListMaxLines, false}, {ApiListMaxLines + 1, true}, {100000, true}};
    for (const auto& c : cases) {
        const TApiListFile file = ReadApiListFile(Write(QByteArray("x\n").repeated(c.Lines)));
        EXPECT_EQ(file.Cut, c.Cut) << c.Lines;
        EXPECT_EQ(file.Lines.size(), std::min(c.Lines, ApiListMaxLines)) << c.Lines;
    }
}

TEST_F(ApiListFileTest, GarbageBuildsATreeWithoutFault) {
    // The fixed seed gives the same bytes at each run, so a failure can be repeated.
    QRandomGenerator random(13);
    const TApiListFile file = ReadApiListFile(Write(RandomBytes(2 * ApiListMaxBytes, random)));
    EXPECT_TRUE(file.Cut);
    TApiTree tree;
    for (const QString& line : file.Lines) {
        tree.AddApi(line);
    }
    EXPECT_GT(tree.Count(), 0);
}

TEST_F(ApiListFileTest, TheFileIsBesideTheExecutableElseInTheDataFolder) {
    const QString bin = FDir.filePath(u"bin"_qs);
    const QString data = FDir.filePath(u"share/roamlet"_qs);
    ASSERT_TRUE(QDir().mkpath(bin));
    ASSERT_TRUE(QDir().mkpath(data));
    const QString beside = bin + u"/roamlet.api"_qs;
    const QString installed = data + u"/roamlet.api"_qs;

    // The steps build on each other: no file yet, then only the installed one, then both. Without
    // any file the answer is still the place beside the executable.
    EXPECT_EQ(ApiListFileName(bin + u"/roamlet"_qs, data), beside) << "neither";
    Write("", u"share/roamlet/roamlet.api"_qs);
    EXPECT_EQ(ApiListFileName(bin + u"/roamlet"_qs, data), installed) << "installed only";
    Write("", u"bin/roamlet.api"_qs);
    EXPECT_EQ(ApiListFileName(bin + u"/roamlet"_qs, data), beside) << "both";
    // The file beside the executable is still there from the step before. The name's extension is
    // replaced, not added to: roamlet.bin gives roamlet.api.
    EXPECT_EQ(ApiListFileName(bin + u"/roamlet.bin"_qs, QString()), beside) << "extension";
}

}  // namespace
