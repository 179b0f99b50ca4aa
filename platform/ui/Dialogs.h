#pragma once

#include "Component.h"
#include "Form.h"
#include "SetOf.h"

#include <QString>
#include <QStringList>

namespace Platform {

// Message box flags: one button set, one icon.
constexpr unsigned MB_OK = 0x00;
constexpr unsigned MB_OKCANCEL = 0x01;
constexpr unsigned MB_ABORTRETRYIGNORE = 0x02;
constexpr unsigned MB_YESNOCANCEL = 0x03;
constexpr unsigned MB_YESNO = 0x04;
constexpr unsigned MB_RETRYCANCEL = 0x05;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONSTOP = MB_ICONERROR;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONEXCLAMATION = MB_ICONWARNING;
constexpr unsigned MB_ICONINFORMATION = 0x40;

// Message box answers.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

/// A modal message box; returns the ID of the button pressed (IDCANCEL when closed otherwise).
int ShowMessageBox(const QString& text, const QString& caption, unsigned flags);

enum class TMsgDlgType : std::uint8_t { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum class TMsgDlgBtn : std::uint8_t { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp, mbClose };
using TMsgDlgButtons = TSet<TMsgDlgBtn, std::uint16_t>;

/// A modal message dialog with an icon for the type and the given buttons; returns the modal result
/// of the button pressed (mrCancel, or mrClose when there is no Cancel button, for a dialog closed otherwise).
TModalResult MessageDlg(const QString& message, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext = 0);
/// A message box with one OK button and the application's title.
void ShowMessage(const QString& message);
/// A modal prompt for one line of text; value is changed only when the user confirms.
bool InputQuery(const QString& caption, const QString& prompt, QString& value);

enum class TOpenOption : std::uint8_t { ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofAllowMultiSelect, ofPathMustExist, ofFileMustExist };
using TOpenOptions = TSet<TOpenOption, std::uint16_t>;

/// The file-open dialog. Filter has the class library's form: "Text files (*.txt)|*.txt|All files|*.*".
class TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(TComponent* AOwner);

    QString ClassName() const override { return QStringLiteral("TOpenDialog"); }
    const TPropertyList& PublishedProperties() const override;

    const QString& Filter() const { return FFilter; }
    void SetFilter(const QString& value) { FFilter = value; }
    /// One-based index of the selected filter entry.
    int FilterIndex() const { return FFilterIndex; }
    void SetFilterIndex(int value) { FFilterIndex = value; }
    const QString& InitialDir() const { return FInitialDir; }
    void SetInitialDir(const QString& value) { FInitialDir = value; }
    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& value) { FFileName = value; }
    const QStringList& Files() const { return FFiles; }
    const QString& DefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(const QString& value) { FDefaultExt = value; }
    const QString& Title() const { return FTitle; }
    void SetTitle(const QString& value) { FTitle = value; }
    TOpenOptions Options() const { return FOptions; }
    void SetOptions(TOpenOptions value) { FOptions = value; }

    /// Runs the dialog modally; true when the user chose a file (FileName then holds its full path).
    bool Execute();

    /// The Qt name filters of a filter string of the class library's form.
    static QStringList NameFilters(const QString& filter);

private:
    QString FFilter;
    int FFilterIndex = 1;
    QString FInitialDir;
    QString FFileName;
    QStringList FFiles;
    QString FDefaultExt;
    QString FTitle;
    TOpenOptions FOptions{TOpenOption::ofHideReadOnly};
};

} // namespace Platform
