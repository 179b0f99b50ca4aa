// qor-reg: query, add, delete, export and import registry keys from the command line.
#include "QorRegCommand.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    const QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QTextStream in(stdin);
    QorReg::TConsole console{out, err, [&](const QString& question) {
                                 out << question << ' ' << Qt::flush;
                                 const QString answer = in.readLine().trimmed();
                                 if (in.atEnd() && answer.isEmpty())
                                     out << '\n'; // no answer came: end the question's line
                                 return answer.compare(QLatin1String("y"), Qt::CaseInsensitive) == 0
                                        || answer.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
                             }};
    // The raw bytes: the application's own argument list would replace invalid UTF-8 silently.
    return QorReg::RunCommandLine(std::vector<QByteArray>(argv + 1, argv + argc), console);
}
