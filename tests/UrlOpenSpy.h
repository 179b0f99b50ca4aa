#pragma once

#include <QDesktopServices>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <vector>

/// Takes the desktop's place as the opener of the given schemes while it lives, recording every
/// address handed to it: no test starts a browser or a mail program.
class TUrlOpenSpy : public QObject {
    Q_OBJECT

public:
    explicit TUrlOpenSpy(QStringList Schemes) : FSchemes(std::move(Schemes))
    {
        for (const QString& scheme : FSchemes)
            QDesktopServices::setUrlHandler(scheme, this, "Open");
    }
    ~TUrlOpenSpy() override
    {
        for (const QString& scheme : FSchemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }

    Q_INVOKABLE void Open(const QUrl& url) { Opened.push_back(url); }

    std::vector<QUrl> Opened;

private:
    QStringList FSchemes;
};
