#pragma once

// A QR code (model 2) of a short text, for a phone's camera: byte mode, error correction level M,
// the smallest version from 1 to 10 that holds it (up to 213 bytes), the mask of least penalty.

#include <QByteArray>
#include <QImage>
#include <QVector>

class QrCode {
public:
    // The code of pData; an empty code (size 0) when it is longer than version 10 holds.
    static QrCode encode(const QByteArray& pData);

    int size() const { return iSize; } // modules a side, 21 to 57; 0 for none
    int version() const { return iVersion; }
    bool dark(int x, int y) const {
        return x >= 0 && y >= 0 && x < iSize && y < iSize && lDark[y * iSize + x];
    }
    // Black modules of pScale pixels on white, with the four modules of quiet zone around.
    QImage image(int pScale) const;

private:
    void fillFunctions();
    void fillCodewords(const QByteArray& pCodewords);
    void applyMask(int pMask);
    void fillFormat(int pMask);
    long penalty() const;
    void set(int x, int y, bool pDark, bool pFunction = true);

    int iSize = 0;
    int iVersion = 0;
    QVector<bool> lDark;
    QVector<bool> lFunc; // the module belongs to a function pattern, not to the data
};
