// Runs the fuzz target once on each file given, and on every file of each folder given: the saved
// inputs and the test files become a regression test that any compiler builds.

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t pSize);

int main(int argc, char** argv) {
    LLVMFuzzerInitialize(&argc, &argv);
    QStringList lFile;
    for (int i = 1; i < argc; ++i) {
        const QString sArg = QString::fromLocal8Bit(argv[i]);
        if (QFileInfo(sArg).isDir()) {
            QDirIterator oIter(sArg, QDir::Files, QDirIterator::Subdirectories);
            while (oIter.hasNext())
                lFile << oIter.next();
        } else if (QFileInfo(sArg).isFile()) {
            lFile << sArg;
        } else {
            // the shared corpus beside the project is optional: a fresh clone has none
            std::printf("fuzz replay: no file or folder at %s, skipped\n", qPrintable(sArg));
        }
    }
    lFile.sort();
    for (const QString& sPath : lFile) {
        QFile oFile(sPath);
        if (!oFile.open(QIODevice::ReadOnly)) continue;
        const QByteArray oBytes = oFile.read(16 * 1024 * 1024);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(oBytes.constData()), size_t(oBytes.size()));
    }
    std::printf("fuzz replay: %lld inputs ran clean\n", static_cast<long long>(lFile.size()));
    return lFile.isEmpty() ? 1 : 0;
}
