// ravel-artwork: draws the uninstaller wizard's pictures, cover.png and logo.png, into a folder.
// The pictures in ravel/artwork/ were made with it.
#include "RavelArtwork.h"

#include <QDir>
#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: ravel-artwork FOLDER\n\nWrites the wizard's cover.png (225 x 433) and logo.png (80 x 70) into FOLDER.\n",
                   stderr);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists()) {
        std::fprintf(stderr, "ravel-artwork: the folder \"%s\" does not exist\n", argv[1]);
        return 1;
    }
    for (const auto& [name, image] : {std::pair{QStringLiteral("cover.png"), Tools::DrawRavelCover()},
                                      std::pair{QStringLiteral("logo.png"), Tools::DrawRavelLogo()}}) {
        if (!image.save(folder.filePath(name))) {
            std::fprintf(stderr, "ravel-artwork: cannot write \"%s\"\n", folder.filePath(name).toLocal8Bit().constData());
            return 1;
        }
    }
    return 0;
}
