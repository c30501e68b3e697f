#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

// A failed property aborts, so libFuzzer keeps the input as a crash like any other fault.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "property failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// The input as Count fields: the first Count-1 end at a line feed, the last keeps the rest,
// line feeds and all. Fields the input is too short for are empty. A readable layout, so seeds
// can be written by hand.
inline std::vector<QByteArray> SplitFields(const uint8_t* Data, size_t Size, int Count) {
    const QByteArray All(reinterpret_cast<const char*>(Data), qsizetype(Size));
    std::vector<QByteArray> Fields;
    qsizetype Pos = 0;
    for (int I = 0; I + 1 < Count; ++I) {
        const qsizetype Nl = Pos <= All.size() ? All.indexOf('\n', Pos) : -1;
        if (Nl < 0) {
            Fields.push_back(All.mid(Pos));
            Pos = All.size() + 1;
            continue;
        }
        Fields.push_back(All.mid(Pos, Nl - Pos));
        Pos = Nl + 1;
    }
    Fields.push_back(Pos <= All.size() ? All.mid(Pos) : QByteArray());
    return Fields;
}

// True when every surrogate is half of a pair.
inline bool IsValidUtf16(QStringView Text) {
    for (qsizetype I = 0; I < Text.size(); ++I) {
        const QChar C = Text[I];
        if (C.isHighSurrogate() && I + 1 < Text.size() && Text[I + 1].isLowSurrogate()) {
            ++I;
        } else if (C.isSurrogate()) {
            return false;
        }
    }
    return true;
}

// The bytes as UTF-16 code units, lone surrogates and all: text as a caller may hand it over.
inline QString RawUtf16(const QByteArray& Bytes) {
    return QString(reinterpret_cast<const QChar*>(Bytes.constData()), Bytes.size() / 2);
}
