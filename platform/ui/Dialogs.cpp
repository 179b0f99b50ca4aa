/*
 * Shows modal message, input and file-open boxes through Qt, translating between Qt's values and
 * the flags, button sets and filter strings callers use. Message boxes rely on tables that pair
 * Qt's standard buttons with result codes: after exec returns, the clicked button is found by
 * comparing pointers with the box's own buttons. TOpenDialog keeps its settings in fields, builds
 * a fresh QFileDialog for each Execute and writes the chosen files and filter back only when the
 * user accepts.
 */
#include "Dialogs.h"

#include "Application.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <array>

namespace Platform {

namespace {

// The low four bits of the flags choose the buttons and the next four the icon: 0x24 splits into
// 0x04 and 0x20. Higher bits are ignored here.
constexpr unsigned ButtonMask = 0x0F;
constexpr unsigned IconMask = 0xF0;
// NameFilters turns this into "*", because Qt's wildcard needs the dot to be present and would
// hide a file named README.
const QString AllFilesPattern = QStringLiteral("*.*");

struct TButtonAnswer {
    QMessageBox::StandardButton Button;
    int Id;
};

constexpr std::array<TButtonAnswer, 7> ButtonAnswers{{
    {QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}, {QMessageBox::Abort, IDABORT},
    {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}, {QMessageBox::Yes, IDYES},
    {QMessageBox::No, IDNO},
}};

// MB_OK and any unknown button value both end in the default, so the box has at least one button.
QMessageBox::StandardButtons ButtonsOf(unsigned flags)
{
    switch (flags & ButtonMask) {
    case MB_OKCANCEL: return QMessageBox::Ok | QMessageBox::Cancel;
    case MB_ABORTRETRYIGNORE: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case MB_YESNOCANCEL: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MB_YESNO: return QMessageBox::Yes | QMessageBox::No;
    case MB_RETRYCANCEL: return QMessageBox::Retry | QMessageBox::Cancel;
    default: return QMessageBox::Ok;
    }
}

QMessageBox::Icon IconOf(unsigned flags)
{
    switch (flags & IconMask) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// One row serves both directions in MessageDlg: Button to Standard when the box is filled,
// Standard to Result when the click is read.
struct TDialogButton {
    TMsgDlgBtn Button;
    QMessageBox::StandardButton Standard;
    TModalResult Result;
};

// "All" has no standard button of its own: it gets one by caption.
constexpr std::array<TDialogButton, 11> DialogButtons{{
    {TMsgDlgBtn::mbYes, QMessageBox::Yes, mrYes},
    {TMsgDlgBtn::mbNo, QMessageBox::No, mrNo},
    {TMsgDlgBtn::mbOK, QMessageBox::Ok, mrOk},
    {TMsgDlgBtn::mbCancel, QMessageBox::Cancel, mrCancel},
    {TMsgDlgBtn::mbAbort, QMessageBox::Abort, mrAbort},
    {TMsgDlgBtn::mbRetry, QMessageBox::Retry, mrRetry},
    {TMsgDlgBtn::mbIgnore, QMessageBox::Ignore, mrIgnore},
    {TMsgDlgBtn::mbNoToAll, QMessageBox::NoToAll, mrNoToAll},
    {TMsgDlgBtn::mbYesToAll, QMessageBox::YesToAll, mrYesToAll},
    {TMsgDlgBtn::mbHelp, QMessageBox::Help, mrNone},
    {TMsgDlgBtn::mbClose, QMessageBox::Close, mrClose},
}};

// Falls back to Qt's application name while no Application object exists, so a message can be
// shown that early.
QString ApplicationTitle()
{
    return Application ? Application->Title() : QCoreApplication::applicationName();
}

} // namespace

int ShowMessageBox(const QString& text, const QString& caption, unsigned flags)
{
    QMessageBox box(IconOf(flags), caption, text, ButtonsOf(flags));
    box.exec();
    // Null when the box closed without a button. The null test in the loop matters because
    // button() also gives null for a button the box lacks: in a Yes/No box, null would otherwise
    // match the Ok row and answer IDOK.
    const QAbstractButton* clicked = box.clickedButton();
    for (const TButtonAnswer& answer : ButtonAnswers)
        if (clicked && clicked == box.button(answer.Button))
            return answer.Id;
    return IDCANCEL;
}

// The unnamed last parameter has no effect. Captions are fixed by type, except that mtCustom keeps
// the application title and shows no icon.
TModalResult MessageDlg(const QString& message, TMsgDlgType type, TMsgDlgButtons buttons, int)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption = ApplicationTitle();
    switch (type) {
    case TMsgDlgType::mtWarning: icon = QMessageBox::Warning; caption = QStringLiteral("Warning"); break;
    case TMsgDlgType::mtError: icon = QMessageBox::Critical; caption = QStringLiteral("Error"); break;
    case TMsgDlgType::mtInformation: icon = QMessageBox::Information; caption = QStringLiteral("Information"); break;
    case TMsgDlgType::mtConfirmation: icon = QMessageBox::Question; caption = QStringLiteral("Confirm"); break;
    case TMsgDlgType::mtCustom: break;
    }
    QMessageBox box(icon, caption, message);
    for (const TDialogButton& b : DialogButtons)
        if (buttons.Contains(b.Button))
            box.addButton(b.Standard);
    // The pointer is kept because this button can't be looked up through button() later; it stays
    // null when mbAll wasn't asked for.
    const QAbstractButton* all =
        buttons.Contains(TMsgDlgBtn::mbAll) ? box.addButton(QStringLiteral("&All"), QMessageBox::AcceptRole) : nullptr;
    // Checked after "All" is added, so a box with only that button gets no extra OK.
    if (box.buttons().isEmpty())
        box.addButton(QMessageBox::Ok);
    box.exec();
    const QAbstractButton* clicked = box.clickedButton();
    if (clicked && clicked == all)
        return mrAll;
    // The membership test skips an OK button that was added only because the set was empty; that
    // box answers with the fallback below.
    for (const TDialogButton& b : DialogButtons)
        if (clicked && clicked == box.button(b.Standard) && buttons.Contains(b.Button))
            return b.Result;
    return buttons.Contains(TMsgDlgBtn::mbCancel) ? mrCancel : mrClose;
}

void ShowMessage(const QString& message)
{
    ShowMessageBox(message, ApplicationTitle(), MB_OK);
}

// The incoming value is the initial text. Cancelling leaves it untouched and returns false;
// accepting an empty field returns true and empties it.
bool InputQuery(const QString& caption, const QString& prompt, QString& value)
{
    bool ok = false;
    const QString text = QInputDialog::getText(nullptr, caption, prompt, QLineEdit::Normal, value, &ok);
    if (ok)
        value = text;
    return ok;
}

// ---- TOpenDialog

TOpenDialog::TOpenDialog(TComponent* AOwner)
    : TComponent(AOwner)
{
}

// Built once, on the first call, on top of the list inherited from TComponent, and shared by all
// instances.
const TPropertyList& TOpenDialog::PublishedProperties() const
{
    static const TPropertyList list(TComponent::PublishedProperties(), {
        PublishProperty<TOpenDialog, QString>(QStringLiteral("DefaultExt"), TPropertyKind::String, &TOpenDialog::DefaultExt, &TOpenDialog::SetDefaultExt),
        PublishProperty<TOpenDialog, QString>(QStringLiteral("FileName"), TPropertyKind::String, &TOpenDialog::FileName, &TOpenDialog::SetFileName),
        PublishProperty<TOpenDialog, QString>(QStringLiteral("Filter"), TPropertyKind::String, &TOpenDialog::Filter, &TOpenDialog::SetFilter),
        PublishProperty<TOpenDialog, int>(QStringLiteral("FilterIndex"), TPropertyKind::Integer, &TOpenDialog::FilterIndex, &TOpenDialog::SetFilterIndex),
        PublishProperty<TOpenDialog, QString>(QStringLiteral("InitialDir"), TPropertyKind::String, &TOpenDialog::InitialDir, &TOpenDialog::SetInitialDir),
        PublishProperty<TOpenDialog, QString>(QStringLiteral("Title"), TPropertyKind::String, &TOpenDialog::Title, &TOpenDialog::SetTitle),
    });
    return list;
}

// "Text|*.txt; *.log|All|*.*" becomes "Text (*.txt *.log)" and "All (*)". An empty filter gives an
// empty list, and a last description without patterns is dropped.
QStringList TOpenDialog::NameFilters(const QString& filter)
{
    // Pairs of description and patterns; the description shows, the patterns in the trailing
    // parentheses do the matching ("*.*" means every file, as on the original platform).
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == AllFilesPattern)
                pattern = QStringLiteral("*");
        }
        result << QStringLiteral("%1 (%2)").arg(parts[i].trimmed(), patterns.join(QLatin1Char(' ')));
    }
    return result;
}

bool TOpenDialog::Execute()
{
    QFileDialog dialog(nullptr, FTitle, FInitialDir);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    // Multiple selection is tested first and wins when both options are set; it accepts existing
    // files too. Without either option, a name that doesn't exist yet can be entered.
    if (FOptions.Contains(TOpenOption::ofAllowMultiSelect))
        dialog.setFileMode(QFileDialog::ExistingFiles);
    else if (FOptions.Contains(TOpenOption::ofFileMustExist))
        dialog.setFileMode(QFileDialog::ExistingFile);
    else
        dialog.setFileMode(QFileDialog::AnyFile);
    const QStringList filters = NameFilters(FFilter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // FFilterIndex counts from 1, so 1 picks entry 0. With two filters, an index of 0 selects
        // the first and 9 the second, which keeps at() within range.
        dialog.selectNameFilter(filters.at(std::clamp<qsizetype>(FFilterIndex - 1, 0, filters.size() - 1)));
    }
    // A wildcard extension such as "*" is no usable suffix, so it isn't passed on.
    if (!FDefaultExt.isEmpty() && !FDefaultExt.contains(QLatin1Char('*')))
        dialog.setDefaultSuffix(FDefaultExt);
    if (!FFileName.isEmpty())
        dialog.selectFile(FFileName);
    // Returning here leaves FFiles, FFileName and FFilterIndex as they were; the empty check also
    // protects front() below.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    FFiles = dialog.selectedFiles();
    FFileName = FFiles.front();
    // Converts back to counting from 1. Of identical filter entries the first is reported, and a
    // filter not found in the list keeps the previous index.
    if (const qsizetype index = filters.indexOf(dialog.selectedNameFilter()); index >= 0)
        FFilterIndex = static_cast<int>(index) + 1;
    return true;
}

} // namespace Platform
