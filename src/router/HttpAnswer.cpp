/*
 * Parses one HTTP answer step by step, however the connection cuts up its bytes. Feed collects
 * bytes in FPending and Step hands them on: ReadHead runs until a final head has chosen the
 * framing, then the body is moved to FBody by length, by chunks or until the connection ends. All
 * progress is kept in the fields, so parsing resumes where the last call stopped. Closed must be
 * called when the connection ends, since a body without a stated length completes there.
 */
#include "router/HttpAnswer.h"

namespace {

// A head larger than this is no router's answer.
constexpr qsizetype MaxHeadBytes = 64 * 1024;
const QByteArray LineEnd = "\r\n";

}  // namespace

THttpAnswer::THttpAnswer(qint64 AMaxBodyBytes) : FMaxBodyBytes(AMaxBodyBytes) {}

QList<QByteArray> THttpAnswer::Fields(const QByteArray& AName) const {
    QList<QByteArray> values;
    for (const auto& field : FFields) {
        if (field.first.compare(AName, Qt::CaseInsensitive) == 0) {
            values.append(field.second);
        }
    }
    return values;
}

// Drops the partial body and the unread bytes. The state is then no longer More, so Feed ignores
// whatever comes later.
THttpAnswer::TState THttpAnswer::Fail(TState AState) {
    FState = AState;
    FKeepAlive = false;
    FPending.clear();
    FBody.clear();
    return FState;
}

THttpAnswer::TState THttpAnswer::Feed(const QByteArray& ABytes) {
    if (FState != TState::More || ABytes.isEmpty()) {
        return FState;
    }
    FStarted = true;
    FPending.append(ABytes);
    return Step();
}

THttpAnswer::TState THttpAnswer::Closed() {
    FKeepAlive = false;
    // An answer still in its head, or framed by length or chunks, stays at More here, which tells
    // the caller that it was cut short.
    if (FState == TState::More && FFraming == TFraming::UntilClosed) {
        FState = TState::Complete;
    }
    return FState;
}

THttpAnswer::TState THttpAnswer::Step() {
    // ReadHead returns true with the framing still at Head after an interim answer, so the loop
    // goes on to the next head, which may already be in FPending.
    while (FFraming == TFraming::Head) {
        if (!ReadHead()) {
            return FState;
        }
    }
    switch (FFraming) {
        case TFraming::Head:
            break;
        case TFraming::Length: {
            // Takes no more than the body still lacks: with FLength 10, 7 bytes in FBody and 5
            // pending, 3 are taken and 2 dropped. A length of 0 completes at once.
            FBody.append(FPending.left(FLength - FBody.size()));
            FPending.clear();
            if (FBody.size() == FLength) {
                FState = TState::Complete;
            }
            break;
        }
        case TFraming::Chunks:
            return ReadChunks();
        case TFraming::UntilClosed:
            FBody.append(FPending);
            FPending.clear();
            if (FBody.size() > FMaxBodyBytes) {
                return Fail(TState::TooLarge);
            }
            break;
    }
    return FState;
}

// Reads the status line and the fields once they are all there, and picks the body's framing.
// False while more bytes are needed, or when the answer is done with or broken.
bool THttpAnswer::ReadHead() {
    const qsizetype end = FPending.indexOf("\r\n\r\n");
    if (end < 0) {
        if (FPending.size() > MaxHeadBytes) {
            Fail(TState::Broken);
        }
        return false;
    }
    const QList<QByteArray> lines = FPending.left(end).split('\n');
    // What stays in FPending after the blank line is the start of the body or, after an interim
    // answer, of the next head.
    FPending.remove(0, end + 4);
    // Splitting at the line feed leaves a carriage return on each line, which trimming removes
    // here and in the field values below.
    const QList<QByteArray> statusLine = lines[0].trimmed().split(' ');
    bool numeric = false;
    FStatus = statusLine.value(1).toLong(&numeric);
    if (!statusLine[0].startsWith("HTTP/1.") || !numeric || FStatus < 100 || FStatus > 999) {
        Fail(TState::Broken);
        return false;
    }
    FKeepAlive = statusLine[0] != "HTTP/1.0";
    // Fields of an earlier interim answer must not mix with those of the final one.
    FFields.clear();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon <= 0) {
            Fail(TState::Broken);
            return false;
        }
        FFields.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
    }
    if (FStatus < 200) {
        return true;  // an interim answer: the real one follows
    }
    for (const QByteArray& connection : Fields("Connection")) {
        if (connection.compare("close", Qt::CaseInsensitive) == 0) {
            FKeepAlive = false;
        }
    }
    const QList<QByteArray> lengths = Fields("Content-Length");
    // The order matters: Transfer-Encoding overrides any Content-Length, and 204 and 304 have no
    // body even when a length is given.
    if (!Fields("Transfer-Encoding").isEmpty()) {
        if (Fields("Transfer-Encoding").constLast().trimmed().toLower() != "chunked") {
            Fail(TState::Broken);
            return false;
        }
        FFraming = TFraming::Chunks;
    } else if (FStatus == 204 || FStatus == 304) {
        FFraming = TFraming::Length;
        FLength = 0;
    } else if (!lengths.isEmpty()) {
        bool valid = false;
        FLength = lengths.constFirst().toLongLong(&valid);
        // Repeated lengths are accepted only when their bytes are the same: "10" twice passes,
        // "10" with "010" does not.
        for (const QByteArray& other : lengths) {
            valid = valid && other == lengths.constFirst();
        }
        if (!valid || FLength < 0) {
            Fail(TState::Broken);
            return false;
        }
        if (FLength > FMaxBodyBytes) {
            Fail(TState::TooLarge);
            return false;
        }
        FFraming = TFraming::Length;
    } else {
        FFraming = TFraming::UntilClosed;
        FKeepAlive = false;
    }
    return true;
}

// FChunkLeft also holds the step: above 0 data is due, -2 the line end after it, -1 a size line.
// For size line "5", it goes 5, -2 once five bytes are taken, then -1. Size 0 switches to the
// trailers, where an empty line completes the answer.
THttpAnswer::TState THttpAnswer::ReadChunks() {
    for (;;) {
        if (FChunkLeft > 0) {
            const qsizetype take = qsizetype(qMin<qint64>(FChunkLeft, FPending.size()));
            FBody.append(FPending.left(take));
            FPending.remove(0, take);
            FChunkLeft -= take;
            if (FBody.size() > FMaxBodyBytes) {
                return Fail(TState::TooLarge);
            }
            if (FChunkLeft > 0) {
                return FState;
            }
            FChunkLeft = -2;  // the line end after the chunk's data
        }
        const qsizetype lineEnd = FPending.indexOf(LineEnd);
        // An unfinished line stays in FPending until more bytes come, even when the cut falls
        // between its carriage return and line feed.
        if (lineEnd < 0) {
            return FPending.size() > MaxHeadBytes ? Fail(TState::Broken) : FState;
        }
        const QByteArray line = FPending.left(lineEnd);
        FPending.remove(0, lineEnd + 2);
        if (FTrailers) {
            if (line.isEmpty()) {
                FState = TState::Complete;
                return FState;
            }
            // Trailer fields are skipped and never reach FFields.
            continue;
        }
        if (FChunkLeft == -2) {
            if (!line.isEmpty()) {
                return Fail(TState::Broken);
            }
            FChunkLeft = -1;
            continue;
        }
        bool valid = false;
        const qsizetype extension = line.indexOf(';');
        // The size is hexadecimal and anything from a semicolon on is ignored, so "1a;x" gives 26.
        FChunkLeft = (extension < 0 ? line : line.left(extension)).trimmed().toLongLong(&valid, 16);
        if (!valid || FChunkLeft < 0) {
            return Fail(TState::Broken);
        }
        if (FChunkLeft == 0) {
            FTrailers = true;
        } else if (FBody.size() + FChunkLeft > FMaxBodyBytes) {
            return Fail(TState::TooLarge);
        }
    }
}
