#include "router/TrafficLog.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

qint64 Clamped(__int128 AValue) {
    return static_cast<qint64>(std::clamp<__int128>(AValue, std::numeric_limits<qint64>::min(),
                                                    std::numeric_limits<qint64>::max()));
}

}  // namespace

qint64 ClampedSum(std::initializer_list<qint64> AValues) {
    __int128 sum = 0;
    for (qint64 v : AValues) {
        sum += v;
    }
    return Clamped(sum);
}

qint64 SaturatedSub(qint64 ALeft, qint64 ARight) {
    return Clamped(__int128(ALeft) - ARight);
}

TTrafficCounters operator+(const TTrafficCounters& ALeft, const TTrafficCounters& ARight) {
    return {ClampedSum({ALeft.W2Down, ARight.W2Down}),   ClampedSum({ALeft.W2Up, ARight.W2Up}),
            ClampedSum({ALeft.LteDown, ARight.LteDown}), ClampedSum({ALeft.LteUp, ARight.LteUp}),
            ClampedSum({ALeft.WDown, ARight.WDown}),     ClampedSum({ALeft.WUp, ARight.WUp})};
}

TTrafficCounters operator-(const TTrafficCounters& ALeft, const TTrafficCounters& ARight) {
    return {SaturatedSub(ALeft.W2Down, ARight.W2Down),   SaturatedSub(ALeft.W2Up, ARight.W2Up),
            SaturatedSub(ALeft.LteDown, ARight.LteDown), SaturatedSub(ALeft.LteUp, ARight.LteUp),
            SaturatedSub(ALeft.WDown, ARight.WDown),     SaturatedSub(ALeft.WUp, ARight.WUp)};
}

qint64 CountersTotal(const TTrafficCounters& ACounters) {
    const TTrafficCounters& c = ACounters;
    return ClampedSum({c.W2Down, c.W2Up, c.LteDown, c.LteUp, c.WDown, c.WUp});
}

namespace {

constexpr char Header[] = "DateTime,Wimax2+Down,Wimax2+Up,LteDown,LteUp,WimaxDown,WimaxUp\r\n";

QByteArray RowBytes(const TTrafficCounters& ACounters, const QDateTime& ANow) {
    QByteArray row = ANow.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")).toUtf8();
    for (qint64 v : {ACounters.W2Down, ACounters.W2Up, ACounters.LteDown, ACounters.LteUp,
                     ACounters.WDown, ACounters.WUp}) {
        row += ',';
        row += QByteArray::number(v);
    }
    row += "\r\n";
    return row;
}

// The whole buffer in one write(): on an O_APPEND descriptor the kernel puts it at the end of
// the file in one piece, so rows of writers in other processes never interleave with it.
bool WriteOnce(int AFd, const QByteArray& ABytes) {
    for (;;) {
        const ssize_t n = ::write(AFd, ABytes.constData(), size_t(ABytes.size()));
        if (n < 0 && errno == EINTR) {
            continue;  // nothing was written
        }
        return n == ssize_t(ABytes.size());
    }
}

bool WriteAndClose(int AFd, const QByteArray& ABytes) {
    bool ok = WriteOnce(AFd, ABytes);
    if (::close(AFd) != 0 && errno != EINTR) {
        ok = false;
    }
    return ok;
}

enum class TCreate { Created, Exists, Unsupported, Failed };

// Makes the file appear with its first bytes already in it: they go into a private file in the
// same folder, which link() then gives the final name unless that name exists by then. So a
// concurrent saver either finds no file or one that starts with the header.
TCreate CreateWithContent(const QString& AFileName, const QByteArray& ABytes) {
    const QString folder = QFileInfo(AFileName).path();
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        temp = QFile::encodeName(folder + QStringLiteral("/.traffic-") +
                                 QString::number(QRandomGenerator::global()->generate64(), 16) +
                                 QStringLiteral(".tmp"));
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            return TCreate::Failed;
        }
    }
    if (fd < 0) {
        return TCreate::Failed;
    }
    if (!WriteAndClose(fd, ABytes)) {
        ::unlink(temp.constData());
        return TCreate::Failed;
    }
    const int linked = ::link(temp.constData(), QFile::encodeName(AFileName).constData());
    const int linkError = errno;
    ::unlink(temp.constData());
    if (linked == 0) {
        return TCreate::Created;
    }
    switch (linkError) {
        case EEXIST:
            return TCreate::Exists;
        case EPERM:  // file systems without hard links
        case ENOTSUP:
        case ENOSYS:
            return TCreate::Unsupported;
        default:
            return TCreate::Failed;
    }
}

}  // namespace

bool AppendTrafficRow(const QString& AFileName, const TTrafficCounters& ACounters,
                      const QDateTime& ANow) {
    if (AFileName.isEmpty() || !ANow.isValid()) {
        return false;
    }
    const QByteArray path = QFile::encodeName(AFileName);
    const QByteArray row = RowBytes(ACounters, ANow);
    // A file deleted between our look and our creation attempt is simply tried again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Non-blocking open: a FIFO or device named by the caller must not hang the writer.
        int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK);
        if (fd >= 0) {
            struct stat st {};
            if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
                ::close(fd);
                return false;
            }
            return WriteAndClose(fd, row);
        }
        if (errno != ENOENT) {
            return false;
        }
        switch (CreateWithContent(AFileName, Header + row)) {
            case TCreate::Created:
                return true;
            case TCreate::Exists:
                continue;
            case TCreate::Failed:
                return false;
            case TCreate::Unsupported:
                break;
        }
        // No hard links here: the exclusive creator writes header and row in one go.
        fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            return WriteAndClose(fd, Header + row);
        }
        if (errno != EEXIST) {
            return false;
        }
    }
    return false;
}

QString DailyTrafficFileName(const QString& AFolder, const QString& APrefix, const QDate& AToday) {
    QString name = AFolder;
    if (!name.endsWith(QLatin1Char('/'))) {
        name += QLatin1Char('/');
    }
    return name + AToday.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('.') + APrefix +
           QStringLiteral(".log");
}
