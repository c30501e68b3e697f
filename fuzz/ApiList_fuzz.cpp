// The API list file as the console reads it: decoded lines never hold a line break or a lone
// surrogate, and the tree built from them stays a tree whose paths end in their nodes' texts.
#include "tools/ApiList.h"

#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    const QByteArray bytes(reinterpret_cast<const char*>(AData), qsizetype(ASize));
    const QStringList lines = ApiListLines(bytes);
    TApiTree tree;
    int segments = 0;
    for (qsizetype i = 0; i < lines.size() && i < 200; ++i) {
        const QString& line = lines[i];
        FUZZ_CHECK(!line.contains(u'\n') && !line.contains(u'\r'));
        FUZZ_CHECK(IsValidUtf16(line));
        const QString trimmed = TrimControl(line);
        FUZZ_CHECK(trimmed.isEmpty() ||
                   (trimmed.front().unicode() > 32 && trimmed.back().unicode() > 32));
        const int before = tree.Count();
        if (tree.AddApi(line) == TApiTree::TAddResult::Added) {
            segments += int(SplitApiPath(trimmed).size());
        } else {
            FUZZ_CHECK(tree.Count() == before);
        }
    }
    FUZZ_CHECK(tree.Count() <= segments);
    for (int n = 0; n < tree.Count(); ++n) {
        const TApiTree::TNode& node = tree.Node(n);
        const std::vector<int>& siblings =
            node.Parent == TApiTree::NoNode ? tree.TopLevel() : tree.Node(node.Parent).Children;
        FUZZ_CHECK(node.Parent < n);
        FUZZ_CHECK(node.Row >= 0 && size_t(node.Row) < siblings.size() &&
                   siblings[size_t(node.Row)] == n);
        FUZZ_CHECK(tree.PathOf(n).endsWith(node.Text));
    }
    return 0;
}
