#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// The API list file: one API path a line ("api/monitoring/status"), read into a tree whose
// levels are the path's segments. Widget-free; the console shows the tree.

// What is read at most, so that a hostile file cannot stall or exhaust the program.
constexpr qint64 ApiListMaxBytes = 1024 * 1024;
constexpr int ApiListMaxLines = 10000;
// A longer line, or one with more segments, is left out: no API path comes near, and a tree that
// deep or an item that wide would only stall the view.
constexpr int ApiListMaxLineLength = 2048;
constexpr int ApiListMaxSegments = 64;

// The list file's name: beside the executable with its base name and ".api"; when there is none
// there, the same name in ADataFolder; when neither exists, the one beside the executable.
QString ApiListFileName(const QString& AExecutable, const QString& ADataFolder);

// Strips leading and trailing characters with codes up to 32.
QString TrimControl(const QString& AText);

// Splits a trimmed line at every "/". A segment that begins with a double quote runs to its
// closing quote, with "/" kept and a doubled quote standing for one; what follows the closing
// quote up to the next "/" is kept as written. An unclosed quote runs to the line's end.
QStringList SplitApiPath(const QString& ALine);

// Decodes the file's bytes (UTF-8, or what a UTF-8 or UTF-16 byte-order mark says) and splits
// them into lines at CR LF, LF or CR.
QStringList ApiListLines(const QByteArray& ABytes);

struct TApiListFile {
    bool Exists = false;
    QString Error;  // the file exists but cannot be read: why
    QStringList Lines;
    bool Cut = false;  // the file went past ApiListMaxBytes or ApiListMaxLines
};

// Reads at most ApiListMaxBytes and ApiListMaxLines; a line cut by the byte limit is dropped.
TApiListFile ReadApiListFile(const QString& AFileName);

// The tree of API paths: node texts only, children in the order added.
class TApiTree {
public:
    static constexpr int NoNode = -1;

    enum class TAddResult { Added, Empty, TooLong };

    struct TNode {
        QString Text;
        int Parent = NoNode;
        int Row = 0;  // position among its siblings
        std::vector<int> Children;
    };

    // Trims the line and adds its segments; an empty line adds nothing.
    TAddResult AddApi(const QString& ALine);
    // The child of AParent with text AText (the first in order); without a parent, the first
    // node at any depth in display order. Added as the last child, or last top-level node,
    // when none matches.
    int FindTreeNode(int AParent, const QString& AText);

    int Count() const { return static_cast<int>(FNodes.size()); }
    const TNode& Node(int AIndex) const { return FNodes[static_cast<size_t>(AIndex)]; }
    const std::vector<int>& TopLevel() const { return FTopLevel; }
    // The texts from the top-level node down to ANode, joined with "/".
    QString PathOf(int ANode) const;

private:
    // True when AFirst comes before ASecond in display order (a node, its children, its next
    // sibling).
    bool Before(int AFirst, int ASecond) const;

    std::vector<TNode> FNodes;
    std::vector<int> FTopLevel;
    // The first child of each node with a given text, and the first node at any depth.
    std::vector<QHash<QString, int>> FChildByText;
    QHash<QString, int> FFirstByText;
};
