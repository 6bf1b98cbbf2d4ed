#pragma once

#include "document/app.h"
#include "platform/commondialog.h"
#include "platform/messages.h"

#include <functional>
#include <vector>

namespace yorimaru {

class BusyPointer;
class CommonDialog;
struct LabelFileError;
struct Services;

// The New, Open and Save commands and the save-changes prompt. They work on the App through the
// Services and the owner window's dialog object; refreshPreview brings the owner's preview up to
// date (RefreshPreview of the main window), so that no widget is needed here.

inline const QString kLabelFileFilter = QStringLiteral("Data file (*.dat)|*.dat");
inline const QString kLabelFileExt = QStringLiteral(".dat");
inline const QString kOpenDialogTitle = QStringLiteral("ラベルファイルを開く");
inline const QString kSaveDialogTitle = QStringLiteral("ラベルファイルの保存");
inline const QString kSaveChangesQuestion =
    QStringLiteral("データが変更されています、保存しますか？");
inline constexpr int kOpenDialogFlags = cdlOFNHideReadOnly | cdlOFNPathMustExist | cdlOFNLongNames;
inline constexpr int kSaveDialogFlags = cdlOFNOverwritePrompt | cdlOFNHideReadOnly;

// "FILE.DAT - Yorimaru for Win": the caption of a document read from or written to a file.
QString TitledCaption(const QString& fileTitle);
// Sets the caption to TitledCaption(FileTitle); drops the "(更新)" marker.
void SetTitledCaption(App& app);

// The label file's error in its message box: its text (LabelFileErrorText), the critical-stop
// icon, the title "Yorimaru for Win". Nothing for no error.
void ShowLabelFileError(Messages& messages, const LabelFileError& error);
// Writes the document to path with the busy pointer; on failure shows the message and returns
// false, with the file on disk as it was. The document, DataChanged and the caption are left alone.
bool WriteLabelFile(const App& app, const QString& path, Messages& messages, BusyPointer& busy);
// Reads path into the document with the busy pointer; true when the file was opened and its
// header recognised, whatever the state of the rest (damagedLines, when given, receives the
// lines that were missing or damaged). On false the message was shown and the document is
// unchanged.
bool ReadLabelFile(App& app, const QString& path, Messages& messages, BusyPointer& busy,
                   std::vector<int>* damagedLines = nullptr);

// A new untitled document from the stored defaults: item settings, style, line options and
// position correction; DataChanged 0, untitled caption, no file.
void NewLabelFile(App& app, const Services& services, const std::function<void()>& refreshPreview);

// After a file is read: when its style is unknown here and the file carries the style's
// geometry, the geometry is used for this session and the user is asked whether to add it to the
// user's styles (Yes writes the styles file).
void OfferFileStyle(const App& app, const Services& services);

// Asks for a label file and reads it. Cancel changes nothing. FilePath and FileTitle take the
// chosen name even when the file is then refused (the next save dialog starts from it); the
// document, the caption and DataChanged change only when the file was read. A file read with
// missing or damaged lines is reported in a notice that names them, and the document is marked
// modified: the values those lines did not supply are still the previous document's.
// Returns whether a file was read.
bool OpenLabelFile(App& app, const Services& services, CommonDialog& dialog,
                   const std::function<void()>& refreshPreview);

enum class SaveOutcome { Saved, Cancelled, Failed };
// Asks for a file name, always, starting from FilePath, and writes the document. On success
// DataChanged is 0 and the caption the titled form; a failure was reported and leaves the old
// file, DataChanged and the caption as they were.
SaveOutcome SaveLabelFile(App& app, const Services& services, CommonDialog& dialog);

// "データが変更されています、保存しますか？" with Yes, No and Cancel, Yes the default. Yes saves
// and answers Yes only when the document was saved: a cancelled or failed save answers Cancel,
// so that the caller does not throw the changes away.
MsgAnswer AskSaveChanges(App& app, const Services& services, CommonDialog& dialog);

// Whether the document may be replaced or the program closed: true when nothing is unsaved,
// otherwise asks (AskSaveChanges) and is false on Cancel.
bool MayDiscardDocument(App& app, const Services& services, CommonDialog& dialog);

}  // namespace yorimaru
