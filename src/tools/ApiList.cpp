/*
 * Reads the API list file within fixed limits and builds a tree from its lines. Bytes go from
 * ReadApiListFile through ApiListLines, which decodes and splits them; each line given to AddApi
 * is trimmed, split by SplitApiPath and walked segment by segment with FindTreeNode, which finds
 * or appends a node. Nodes are named by their index in one vector that only grows, so an index
 * stays good while a reference into the vector may not. Two hash tables, kept in step with the
 * nodes, save searching the siblings.
 */
#include "tools/ApiList.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

#include "common/CommonLib.h"
#include "common/WellFormedText.h"

// Only the last suffix is replaced: "/opt/my.tool.exe" looks for "/opt/my.tool.api".
QString ApiListFileName(const QString& AExecutable, const QString& ADataFolder) {
    const QFileInfo exe(AExecutable);
    const QString name = exe.completeBaseName() + QStringLiteral(".api");
    const QString beside = exe.absolutePath() + QLatin1Char('/') + name;
    if (QFileInfo::exists(beside) || ADataFolder.isEmpty()) {
        return beside;
    }
    const QString installed = ADataFolder + QLatin1Char('/') + name;
    return QFileInfo::exists(installed) ? installed : beside;
}

// For example, a/"b/c"/d gives a, b/c and d, and a//b gives an empty middle segment. An empty line
// gives no segments at all, not one empty one.
QStringList SplitApiPath(const QString& ALine) {
    QStringList segments;
    if (ALine.isEmpty()) {
        return segments;
    }
    const QChar quote = QLatin1Char('"');
    const QChar slash = QLatin1Char('/');
    qsizetype i = 0;
    const qsizetype n = ALine.size();
    while (true) {
        QString segment;
        if (i < n && ALine[i] == quote) {
            ++i;
            while (i < n) {
                if (ALine[i] == quote) {
                    if (i + 1 < n && ALine[i + 1] == quote) {
                        segment += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                segment += ALine[i++];
            }
        }
        // After a closing quote this picks up the rest of the segment; without a quote it takes
        // the whole of it. After an unclosed quote i equals n, so nothing is added and the loop
        // ends.
        const qsizetype next = ALine.indexOf(slash, i);
        const qsizetype end = next < 0 ? n : next;
        segment += QStringView(ALine).mid(i, end - i);
        segments.append(segment);
        if (end >= n) {
            break;
        }
        i = end + 1;  // a "/" at the very end leaves an empty last segment
    }
    return segments;
}

// "a\r\n\r\nb" gives a, an empty line and b. A line end at the very end of the text adds no empty
// line after it.
QStringList ApiListLines(const QByteArray& ABytes) {
    // Only the marks of UTF-8 and UTF-16 count: "FF FE 00 00" is UTF-16 with a NUL, not UTF-32.
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    if (ABytes.startsWith("\xFF\xFE")) {
        encoding = QStringConverter::Utf16LE;
    } else if (ABytes.startsWith("\xFE\xFF")) {
        encoding = QStringConverter::Utf16BE;
    }
    // The decoder drops the byte-order mark; bytes that do not decode become U+FFFD, and so does
    // a lone surrogate of UTF-16.
    const QString text = WellFormedText(QStringDecoder(encoding)(ABytes));
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) {
                ++i;
            }
            start = i + 1;
        }
    }
    if (start < n) {
        lines.append(text.mid(start));
    }
    return lines;
}

// A missing file is no error: Exists stays false and Error empty. On each failure Lines stays
// empty too.
TApiListFile ReadApiListFile(const QString& AFileName) {
    TApiListFile result;
    const QFileInfo info(AFileName);
    if (!info.exists()) {
        return result;
    }
    result.Exists = true;
    if (info.isDir()) {
        result.Error = QCoreApplication::translate("ApiList", "フォルダです");
        return result;
    }
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly)) {
        result.Error = file.errorString();
        return result;
    }
    // One byte past the limit tells whether anything was left out.
    QByteArray bytes = file.read(ApiListMaxBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        result.Error = file.errorString();
        return result;
    }
    if (bytes.size() > ApiListMaxBytes) {
        result.Cut = true;
        bytes.truncate(ApiListMaxBytes);
    }
    result.Lines = ApiListLines(bytes);
    if (result.Cut && !bytes.endsWith('\n') && !bytes.endsWith('\r') && !result.Lines.isEmpty()) {
        result.Lines
            .removeLast();  // cut in the middle: neither the line nor its last character is whole
    }
    if (result.Lines.size() > ApiListMaxLines) {
        result.Cut = true;
        result.Lines.resize(ApiListMaxLines);
    }
    return result;
}

// The limits are checked before the first node is made, so a refused line leaves the tree as it
// was. The first segment is looked up without a parent and so matches at any depth: after
// "api/monitoring/status", the line "monitoring/traffic" adds traffic under the monitoring that
// api already has.
TApiTree::TAddResult TApiTree::AddApi(const QString& ALine) {
    const QString line = TrimControl(ALine);
    if (line.isEmpty()) {
        return TAddResult::Empty;
    }
    if (line.size() > ApiListMaxLineLength) {
        return TAddResult::TooLong;
    }
    const QStringList segments = SplitApiPath(line);
    if (segments.size() > ApiListMaxSegments) {
        return TAddResult::TooLong;
    }
    int node = NoNode;
    for (const QString& segment : segments) {
        node = FindTreeNode(node, segment);
    }
    return TAddResult::Added;
}

int TApiTree::FindTreeNode(int AParent, const QString& AText) {
    if (AParent != NoNode) {
        const auto found = FChildByText[static_cast<size_t>(AParent)].constFind(AText);
        if (found != FChildByText[static_cast<size_t>(AParent)].constEnd()) {
            return found.value();
        }
    } else {
        const auto found = FFirstByText.constFind(AText);
        if (found != FFirstByText.constEnd()) {
            return found.value();
        }
    }
    const int index = Count();
    FNodes.push_back({AText, AParent, 0, {}});
    FChildByText.emplace_back();
    // Taken only after the push_back above, which may move the nodes and with them their Children.
    std::vector<int>& siblings =
        AParent == NoNode ? FTopLevel : FNodes[static_cast<size_t>(AParent)].Children;
    FNodes.back().Row = static_cast<int>(siblings.size());
    siblings.push_back(index);
    if (AParent != NoNode) {
        FChildByText[static_cast<size_t>(AParent)].insert(AText, index);
    }
    // Nodes are only ever appended, so the display order of those already there never changes;
    // a new node can still come before an older one of the same text.
    const auto first = FFirstByText.constFind(AText);
    // After the lines "a" and "b/x", the line "a/x" adds an x with rows 0,0, which comes before
    // the older one at 1,0, so the table now points to the new x.
    if (first == FFirstByText.constEnd() || Before(index, first.value())) {
        FFirstByText.insert(AText, index);
    }
    return index;
}

// Compares the rows on the way down from the top level: 0,1 comes before 0,1,0, and that before 1.
bool TApiTree::Before(int AFirst, int ASecond) const {
    const auto rows = [this](int ANode) {
        std::vector<int> path;
        for (int n = ANode; n != NoNode; n = Node(n).Parent) {
            path.push_back(Node(n).Row);
        }
        std::reverse(path.begin(), path.end());
        return path;
    };
    const std::vector<int> a = rows(AFirst);
    const std::vector<int> b = rows(ASecond);
    // An ancestor comes before its descendants: a shorter equal prefix sorts first.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
}

// Quotes are not put back, so the segments a and b/c give "a/b/c". NoNode gives an empty string.
QString TApiTree::PathOf(int ANode) const {
    QStringList texts;
    for (int n = ANode; n != NoNode; n = Node(n).Parent) {
        texts.prepend(Node(n).Text);
    }
    return texts.join(QLatin1Char('/'));
}
