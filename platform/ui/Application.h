#pragma once

#include "Component.h"
#include "Form.h"

#include <QApplication>

#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace Platform {

using TExceptionEvent = std::function<void(TComponent* Sender, const std::exception& E)>;

/// The program's application object: owns the Qt application and the forms, runs the message loop
/// and shows the errors that no handler caught. One exists at a time; Application points at it.
class TApplication : public TComponent {
public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    QString ClassName() const override { return QStringLiteral("TApplication"); }

    void Initialize();
    /// Creates a form owned by the application, with Arguments after the owner; the first one
    /// becomes the main form.
    template <class T, class... TArguments>
    T* CreateForm(TArguments&&... Arguments)
    {
        auto* form = new T(this, std::forward<TArguments>(Arguments)...);
        FormCreated(form);
        return form;
    }
    template <class T>
    void CreateForm(T*& reference)
    {
        reference = CreateForm<T>();
    }

    /// Shows the main form and runs the message loop until Terminate.
    void Run();
    /// Handles the pending events, then returns.
    void ProcessMessages();
    void Terminate();
    bool Terminated() const { return FTerminated; }

    TForm* MainForm() const { return FMainForm; }
    bool ShowMainForm() const { return FShowMainForm; }
    void SetShowMainForm(bool value) { FShowMainForm = value; }
    const QString& Title() const { return FTitle; }
    void SetTitle(const QString& value);
    QString ExeName() const;

    /// Hands the exception being handled to OnException, or shows it (ShowException).
    void HandleException(TComponent* Sender);
    /// The default error display: a modal message box with the exception's text.
    void ShowException(const std::exception& E);
    /// A modal message box with the platform's button and icon flags (MB_...); returns the ID of the button pressed.
    int MessageBox(const QString& Text, const QString& Caption, unsigned Flags);

    TExceptionEvent OnException;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    void FormCreated(TForm* form);
    void InitializeUnits();
    void FinalizeUnits();

    std::unique_ptr<QApplication> FQtApplication;
    TForm* FMainForm = nullptr;
    bool FTerminated = false;
    bool FShowMainForm = true;
    QString FTitle;
};

/// The running application, or nullptr.
extern TApplication* Application;

/// A unit whose state lives as long as the application object: Initialize runs when the application
/// has been created (at once when one exists already), Finalize when it ends, after its forms are gone.
/// Units are initialised in the order they registered and finalised in the reverse order.
void RegisterApplicationUnit(std::function<void()> Initialize, std::function<void()> Finalize);

/// Ends the process at once with ExitCode, without closing forms or unwinding: the user's last
/// resort after an error, once confirmed.
[[noreturn]] void Halt(int ExitCode = 0);

} // namespace Platform
