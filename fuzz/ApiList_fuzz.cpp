// The API list file as the console reads it: decoded lines never hold a line break or a lone
// surrogate, and the tree built from them stays a tree whose paths end in their nodes' texts.
#include "tools/ApiList.h"

#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const QByteArray Bytes(reinterpret_cast<const char*>(Data), qsizetype(Size));
    const QStringList Lines = ApiListLines(Bytes);
    TApiTree Tree;
    int Segments = 0;
    for (qsizetype I = 0; I < Lines.size() && I < 200; ++I) {
        const QString& Line = Lines[I];
        FUZZ_CHECK(!Line.contains(u'\n') && !Line.contains(u'\r'));
        FUZZ_CHECK(IsValidUtf16(Line));
        const QString Trimmed = TrimControl(Line);
        FUZZ_CHECK(Trimmed.isEmpty() ||
                   (Trimmed.front().unicode() > 32 && Trimmed.back().unicode() > 32));
        const int Before = Tree.Count();
        if (Tree.AddApi(Line) == TApiTree::TAddResult::Added) {
            Segments += int(SplitApiPath(Trimmed).size());
        } else {
            FUZZ_CHECK(Tree.Count() == Before);
        }
    }
    FUZZ_CHECK(Tree.Count() <= Segments);
    for (int N = 0; N < Tree.Count(); ++N) {
        const TApiTree::TNode& Node = Tree.Node(N);
        const std::vector<int>& Siblings =
            Node.Parent == TApiTree::NoNode ? Tree.TopLevel() : Tree.Node(Node.Parent).Children;
        FUZZ_CHECK(Node.Parent < N);
        FUZZ_CHECK(Node.Row >= 0 && size_t(Node.Row) < Siblings.size() &&
                   Siblings[size_t(Node.Row)] == N);
        FUZZ_CHECK(Tree.PathOf(N).endsWith(Node.Text));
    }
    return 0;
}
