#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

// Reads one HTTP/1.1 answer from the bytes of a connection as they come: the status line, the
// header fields, then the body framed by Content-Length, by chunks or by the end of the
// connection. Interim 1xx answers are skipped.
class THttpAnswer {
public:
    enum class TState {
        More,      // the answer is not complete (yet: or the connection ended first)
        Complete,  // Status, the fields and Body are there
        TooLarge,  // the body outgrows the cap
        Broken,    // not an HTTP answer, or a framing error
    };

    explicit THttpAnswer(qint64 AMaxBodyBytes);

    // Takes the next bytes of the connection.
    TState Feed(const QByteArray& ABytes);
    // The connection ended: completes a body that runs to the end of the connection; any other
    // unfinished answer stays incomplete.
    TState Closed();

    TState State() const { return FState; }
    // True once any byte came.
    bool Started() const { return FStarted; }
    long Status() const { return FStatus; }
    // The values of every field named AName (any case), in order.
    QList<QByteArray> Fields(const QByteArray& AName) const;
    const QByteArray& Body() const { return FBody; }
    // The connection may carry the next request after this answer.
    bool KeepAlive() const { return FKeepAlive; }

private:
    TState Step();
    bool ReadHead();
    TState ReadChunks();
    TState Fail(TState AState);

    enum class TFraming { Head, Length, Chunks, UntilClosed };

    qint64 FMaxBodyBytes;
    TState FState = TState::More;
    TFraming FFraming = TFraming::Head;
    bool FStarted = false;
    bool FKeepAlive = true;
    long FStatus = 0;
    QList<QPair<QByteArray, QByteArray>> FFields;
    QByteArray FPending;  // bytes not read yet
    QByteArray FBody;
    qint64 FLength = 0;      // the body's length, when Content-Length gives it
    qint64 FChunkLeft = -1;  // bytes left of the current chunk; -1 before its size line
    bool FTrailers = false;  // past the last chunk, reading the trailer fields
};
