/*
 * Runs the New, Open and Save commands and the question about unsaved changes on the App. Open and
 * Save share ChooseLabelFile, which puts the chosen name into the App; the read or write then
 * works from that path and reports its own errors. The label count, preview, zoom type, caption
 * and DataChanged are brought into line only after the document has its new content.
 * MayDiscardDocument is the check to make before a document is replaced, and it may lead through
 * AskSaveChanges into a full save.
 */
#include "files/filecommands.h"

#include "files/designentries.h"
#include "files/labelfile.h"
#include "platform/busypointer.h"
#include "platform/commondialog.h"
#include "platform/services.h"
#include "settings/settingsops.h"
#include "settings/userstyles.h"

namespace yorimaru {

namespace {

// Shows the open or save dialog with the label file's settings. False on Cancel or an empty
// name; otherwise FilePath and FileTitle hold the choice.
template <typename ShowFn>
bool ChooseLabelFile(App& app, CommonDialog& dialog, const QString& title, int flags, ShowFn show) {
    dialog.DialogTitle = title;
    dialog.Flags = flags;
    dialog.DefaultExt = kLabelFileExt;
    dialog.Filter = kLabelFileFilter;
    if (!show()) return false;
    if (dialog.FileName.isEmpty()) return false;
    // Reached only with a name chosen, so Cancel leaves the previous path and title in place.
    app.FilePath = dialog.FileName;
    app.FileTitle = dialog.FileTitle;
    return true;
}

}  // namespace

void ShowLabelFileError(Messages& messages, const LabelFileError& error) {
    if (!error) return;
    ShowMessage(messages, LabelFileErrorText(error), MsgButtons::Ok, MsgIcon::Critical);
}

bool WriteLabelFile(const App& app, const QString& path, Messages& messages, BusyPointer& busy) {
    LabelFileError e;
    {
        // The inner block ends the busy scope before a message box can open and wait for the user.
        BusyScope scope(busy);
        e = WriteLabelFileTo(app, path);
    }
    ShowLabelFileError(messages, e);
    return !e;
}

bool ReadLabelFile(App& app, const QString& path, Messages& messages, BusyPointer& busy,
                   std::vector<int>* damagedLines) {
    LabelFileRead r;
    {
        BusyScope scope(busy);
        r = ReadLabelFileFrom(app, path);
    }
    ShowLabelFileError(messages, r.error);
    // Filled on failure too, so a caller's list never keeps lines from an earlier read.
    if (damagedLines) *damagedLines = r.damagedLines;
    return r.ok();
}

QString TitledCaption(const QString& fileTitle) {
    return fileTitle.toUpper() + QStringLiteral(" - ") + kAppName;
}

void SetTitledCaption(App& app) { app.SetCaption(TitledCaption(app.FileTitle)); }

void NewLabelFile(App& app, const Services& services, const std::function<void()>& refreshPreview) {
    BusyScope busy(*services.busy);
    ResetDocument(app);
    LoadDefaultItemSettings(app, *services.settings);
    LoadPosCorrect(app, *services.settings);
    app.DataChanged = 0;
    SetUntitledCaption(app);
    app.FilePath.clear();
    app.FileTitle.clear();
    // The count depends on LabelStyle, so it is set once the stored defaults are loaded, and
    // before the preview is refreshed.
    SetLabelCountFromStyle(app, app.LabelStyle);
    if (refreshPreview) refreshPreview();
    app.PrevViewZoomType = app.MainViewZoomType;
}

void OfferFileStyle(const App& app, const Services& services) {
    const SheetStyle* added = AddFileStyle(app);
    if (!added) return;
    const QString text = QStringLiteral(
                             "このファイルの用紙「%1」は登録されていません.\n"
                             "ファイルに記録された用紙の寸法で表示します.\n\n"
                             "この用紙を用紙の登録に加えますか？")
                             .arg(added->name);
    // Any answer but Yes keeps the session's row, and the document still displays with it.
    if (ShowMessage(*services.messages, text, MsgButtons::YesNo, MsgIcon::Question) !=
        MsgAnswer::Yes)
        return;
    std::vector<SheetStyle> styles = UserStyles();
    styles.push_back(*added);
    // `added` points at the table row that RemoveSheetStyle is about to take out, so the style is
    // copied first and only the copy is used afterwards.
    const SheetStyle copy = *added;
    // The session's row gives way to the user's, of the same geometry.
    RemoveSheetStyle(copy.name);
    // When the user's styles could not be replaced, the session's row goes back in, so that the
    // open document's style can still be found by name.
    if (!ReplaceUserStyles(styles, services.userStylesPath ? services.userStylesPath() : QString(),
                           *services.messages))
        AddSheetStyle(copy);
}

bool OpenLabelFile(App& app, const Services& services, CommonDialog& dialog,
                   const std::function<void()>& refreshPreview) {
    // The file name is left as the last open or save left it.
    if (!ChooseLabelFile(app, dialog, kOpenDialogTitle, kOpenDialogFlags,
                         [&dialog] { return dialog.ShowOpen(); }))
        return false;
    std::vector<int> damaged;
    if (!ReadLabelFile(app, app.FilePath, *services.messages, *services.busy, &damaged))
        return false;
    // Comes before the label count and the preview, as both work from the document's style and the
    // file may have just brought its row.
    OfferFileStyle(app, services);
    SetLabelCountFromStyle(app, app.LabelStyle);
    if (refreshPreview) refreshPreview();
    app.PrevViewZoomType = app.MainViewZoomType;
    // Cleared before the damage check below: the other way round, a document with damaged lines
    // would lose its modified mark.
    app.DataChanged = 0;
    SetTitledCaption(app);
    if (!damaged.empty()) {
        // What the file lacks still holds the document that was open before: the mixture is
        // shown as modified, so that it is never saved unseen.
        MarkDataChanged(app);
        ShowMessage(*services.messages, DamagedLinesText(damaged), MsgButtons::Ok,
                    MsgIcon::Exclamation);
    }
    return true;
}

SaveOutcome SaveLabelFile(App& app, const Services& services, CommonDialog& dialog) {
    dialog.FileName = app.FilePath;
    if (!ChooseLabelFile(app, dialog, kSaveDialogTitle, kSaveDialogFlags,
                         [&dialog] { return dialog.ShowSave(); }))
        return SaveOutcome::Cancelled;
    // The App already holds the chosen path here, so after a failed write the next save dialog
    // starts from that name.
    if (!WriteLabelFile(app, app.FilePath, *services.messages, *services.busy))
        return SaveOutcome::Failed;
    app.DataChanged = 0;
    SetTitledCaption(app);
    return SaveOutcome::Saved;
}

MsgAnswer AskSaveChanges(App& app, const Services& services, CommonDialog& dialog) {
    const MsgAnswer a = ShowMessage(*services.messages, kSaveChangesQuestion,
                                    MsgButtons::YesNoCancel, MsgIcon::Question, 0);
    switch (a) {
        case MsgAnswer::Yes:
            // Only Saved lets the caller go on; Cancelled and Failed both become Cancel.
            return SaveLabelFile(app, services, dialog) == SaveOutcome::Saved ? MsgAnswer::Yes
                                                                              : MsgAnswer::Cancel;
        case MsgAnswer::No:
            return MsgAnswer::No;
        default:
            return MsgAnswer::Cancel;
    }
}

bool MayDiscardDocument(App& app, const Services& services, CommonDialog& dialog) {
    // Unsaved changes are marked by -1; with any other value, such as the 0 set after a save, no
    // question is asked.
    if (app.DataChanged != -1) return true;
    return AskSaveChanges(app, services, dialog) != MsgAnswer::Cancel;
}

}  // namespace yorimaru
