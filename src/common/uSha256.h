#pragma once

#include <QString>
#include <QtGlobal>

// The eight words of a SHA-256 state, H0 first.
struct TSHA256Table {
    quint32 H[8];
};

// Incremental SHA-256 (FIPS 180-4). Order of use: construct (or Init), Load any number of times,
// Final, then GetDigest or GetTable. Final does not reset the object; Init does.
class TSha256 {
public:
    TSha256();

    void Init();
    void Load(const void* pBuffer, quint32 dwSIze);
    void Final();
    // 64 hexadecimal digits, upper case.
    QString GetDigest() const;
    TSHA256Table GetTable() const;

protected:
    quint32 m_dwH[8];
    quint32 m_dwLNumBits;
    quint32 m_dwHNumBits;
    quint8 m_aBlock[64];
    quint32 m_nNumChr;

private:
    void Generate();
    static quint32 ReverseEndian(quint32 AValue);
};
