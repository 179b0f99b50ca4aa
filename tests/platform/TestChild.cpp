// A child program for the process tests.
//   write-args FILE ARG...   writes its working folder and then each argument to FILE,
//                            separated by NUL bytes
//   remove-self FILE         removes its own executable and writes "removed" or "kept" to FILE
// FILE appears whole (written aside, then renamed), so a test can wait for it.

#include "ProgramStart.h"

#include <QDir>
#include <QSaveFile>

#include <cstring>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    QByteArray content;
    if (std::strcmp(argv[1], "write-args") == 0) {
        content = QFile::encodeName(QDir::currentPath());
        for (int i = 3; i < argc; ++i)
            content.append('\0').append(argv[i]);
    } else if (std::strcmp(argv[1], "remove-self") == 0) {
        content = Platform::RemoveOwnExecutable() ? "removed" : "kept";
    } else {
        return 2;
    }
    QSaveFile file(QFile::decodeName(argv[2]));
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(content);
    return file.commit() ? 0 : 1;
}
