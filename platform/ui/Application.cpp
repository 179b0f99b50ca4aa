/*
 * Starts and ends a Qt program. TApplication creates the QApplication if there is none, publishes
 * itself in the global Application, takes over exception handling and then initialises the
 * registered units. CreateForm passes each form to FormCreated, Run shows the main form and enters
 * Qt's event loop, and Terminate ends it. Destruction goes the other way: forms, then units in
 * reverse, then the exception handler and the global, with an owned QApplication last because it
 * is a member.
 */
#include "Application.h"

#include "Dialogs.h"
#include "Exception.h"
#include "ExceptionHandling.h"

#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace Platform {

TApplication* Application = nullptr;

namespace {

struct TApplicationUnit {
    std::function<void()> Initialize;
    std::function<void()> Finalize;
};

std::vector<TApplicationUnit>& ApplicationUnits()
{
    // A function-local static exists from the first call on, so units can register from static
    // initialisers of other source files, whatever order those run in.
    static std::vector<TApplicationUnit> units;
    return units;
}

} // namespace

void RegisterApplicationUnit(std::function<void()> Initialize, std::function<void()> Finalize)
{
    ApplicationUnits().push_back({std::move(Initialize), std::move(Finalize)});
    // The parameters have been moved from, so the stored copy is the one to call.
    if (Application)
        ApplicationUnits().back().Initialize();
}

TApplication::TApplication(int& argc, char** argv)
    : TComponent(nullptr)
{
    if (Application)
        throw Exception(QStringLiteral("An application exists already"));
    if (!QApplication::instance())
        FQtApplication = std::make_unique<QApplication>(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    FTitle = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    Application = this;
    SetExceptionHandler([this](TComponent* Sender) { HandleException(Sender); });
    InitializeUnits();
}

TApplication::~TApplication()
{
    Destroying();
    // The forms go while Qt is still there.
    DestroyComponents();
    FinalizeUnits();
    SetExceptionHandler(nullptr);
    Application = nullptr;
}

void TApplication::InitializeUnits()
{
    for (const TApplicationUnit& unit : ApplicationUnits())
        unit.Initialize();
}

void TApplication::FinalizeUnits()
{
    const std::vector<TApplicationUnit>& units = ApplicationUnits();
    for (auto unit = units.rbegin(); unit != units.rend(); ++unit)
        unit->Finalize();
}

void TApplication::Initialize()
{
    FTerminated = false;
}

void TApplication::FormCreated(TForm* form)
{
    if (!FMainForm)
        FMainForm = form;
    form->AfterConstruction();
}

void TApplication::Run()
{
    if (FMainForm && FShowMainForm)
        FMainForm->Show();
    if (!FTerminated)
        QApplication::exec();
}

void TApplication::ProcessMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::Terminate()
{
    // QCoreApplication::exit has no effect before the loop runs; in that case the flag makes Run
    // skip exec.
    FTerminated = true;
    QCoreApplication::exit(0);
}

void TApplication::SetTitle(const QString& value)
{
    FTitle = value;
    QCoreApplication::setApplicationName(value);
}

QString TApplication::ExeName() const
{
    return QCoreApplication::applicationFilePath();
}

void TApplication::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == TOperation::opRemove && component == FMainForm)
        FMainForm = nullptr;
}

void TApplication::HandleException(TComponent* Sender)
{
    const std::exception_ptr current = std::current_exception();
    if (!current)
        return;
    const auto handle = [&](const std::exception& E) {
        if (OnException)
            OnException(Sender, E);
        else
            ShowException(E);
    };
    // An exception thrown inside a catch clause is not caught by the clauses beside it, so a
    // failing OnException needs this outer try.
    try {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& E) {
            handle(E);
        } catch (...) {
            handle(Exception(QStringLiteral("Unknown exception")));
        }
    } catch (const std::exception& E) {
        // The handler itself failed: show that instead of leaving the event loop.
        ShowException(E);
    }
}

void TApplication::ShowException(const std::exception& E)
{
    // Only a last character coded above '.' gets the stop: "Disk full" becomes "Disk full.", while
    // "Disk full!" stays as it is.
    QString text = ExceptionMessage(E);
    // The text ends in a full stop, as the class library shows it.
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        text += QLatin1Char('.');
    MessageBox(text, FTitle, MB_OK | MB_ICONSTOP);
}

void Halt(int ExitCode)
{
    // _Exit runs no exit handlers or static destructors and need not flush, so buffered C output
    // is written first.
    std::fflush(nullptr);
    std::_Exit(ExitCode);
}

int TApplication::MessageBox(const QString& Text, const QString& Caption, unsigned Flags)
{
    return ShowMessageBox(Text, Caption, Flags);
}

} // namespace Platform
