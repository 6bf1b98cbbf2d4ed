#pragma once

#include "document/design.h"
#include "document/fitmode.h"
#include "document/itemdraw.h"
#include "document/limits.h"
#include "document/sheetstyle.h"
#include "document/writingdirection.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace yorimaru {

inline constexpr double kTwipsPerMm = 56.7;

inline const QString kAppName = QStringLiteral("Yorimaru for Win");
inline const QString kAppVersion = QStringLiteral("Ver 2.01");
inline const QString kModifiedMark = QStringLiteral("(更新)");

// The item texts of one label. Every text is stored trimmed and padded with spaces to 60.
struct LabelText {
    std::array<QString, kItemMax> ItemText;
    LabelText();
    bool operator==(const LabelText&) const = default;
};

// The settings of an item, one entry each, in their order:
//   X(member, element type, place in a label file, first label-file version, store keys, values)
//
//   Item               1 printed; any other value is not
//   FontName           the font's face name
//   FontSize           points at 100 %
//   FontStyle          0 Regular, 1 Italic, 2 Bold, 3 Bold Italic (document/fontstyle.h)
//   FontColor          Windows RGB, red in the low byte
//   UpperLineStartPoi  mm from the label's top edge to the text
//   LeftLineStartPoi   mm from the label's left edge to the text
//   WritingDirection   0 横, 1 縦, 2 縦・漢数字, 3 縦・縦中横 (document/writingdirection.h)
//   FitMode            0 何もしない, 1 縮める, 2 折り返す (document/fitmode.h)
//   ItemDraw           0 text, 1 postcode boxes, 2 customer barcode, 3 outlined boxes
//                      (document/itemdraw.h)
//   ItemBoxScale       percent of the postcode boxes' size, 0 for 100 (document/itemdraw.h)
//
// What each column means, and the code that reads it, is in document/itemfields.h. The entry
// makes the member of LabelSetting (ten values) and of ItemSetting (one), its comparison and copy
// (every field is compared and copied by value), its label-file lines and its store keys; the
// dialogs and the drawing use the members by name.
#define YORIMARU_ITEM_FIELDS(X)                                          \
    X(Item, int16_t, SettingsLine, 1, Original, AnyValue)                \
    X(FontName, QString, SettingsLine, 1, Original, AnyValue)            \
    X(FontSize, float, SettingsLine, 1, Original, AnyValue)              \
    X(FontStyle, int16_t, SettingsLine, 1, Original, AnyValue)           \
    X(FontColor, int32_t, SettingsLine, 1, Original, AnyValue)           \
    X(UpperLineStartPoi, float, SettingsLine, 1, Original, AnyValue)     \
    X(LeftLineStartPoi, float, SettingsLine, 1, Original, AnyValue)      \
    X(WritingDirection, int16_t, OwnLines, 3, Added, IsWritingDirection) \
    X(FitMode, int16_t, NamedEntries, 4, Added, IsFitMode)               \
    X(ItemDraw, int16_t, NamedEntries, 4, Added, IsItemDraw)             \
    X(ItemBoxScale, int16_t, NamedEntries, 4, Added, IsBoxScale)

// The print settings of the ten items of one label: one array of ten per field.
struct LabelSetting {
#define YORIMARU_ITEM_FIELD_ARRAY(member, type, ...) std::array<type, kItemMax> member{};
    YORIMARU_ITEM_FIELDS(YORIMARU_ITEM_FIELD_ARRAY)
#undef YORIMARU_ITEM_FIELD_ARRAY
    bool operator==(const LabelSetting&) const = default;
};

// The settings of one item, as a row of the item settings dialog shows them and its Copy button
// copies them: one value of every field.
struct ItemSetting {
#define YORIMARU_ITEM_FIELD_VALUE(member, type, ...) type member{};
    YORIMARU_ITEM_FIELDS(YORIMARU_ITEM_FIELD_VALUE)
#undef YORIMARU_ITEM_FIELD_VALUE
    bool operator==(const ItemSetting&) const = default;
};

using LabelTextArray = std::array<LabelText, kLabelMax>;
using LabelSettingArray = std::array<LabelSetting, kLabelMax>;

// Removes ASCII blanks at both ends (ideographic spaces are text, not padding).
QString TrimBlanks(const QString& s);
// The stored form of an item text: trimmed, cut at 60 and padded with spaces to 60.
QString PadItemText(const QString& s);

// The one application object: the document, its working copies and the application values.
// Flags set by the program itself use -1 for true and 0 for false.
class App {
public:
    // --- the document
    LabelTextArray LabelTexts;
    LabelTextArray EditLabelTexts;
    LabelSettingArray LabelSettings;
    LabelSettingArray EditLabelSettings;
    QString LabelStyle;
    int16_t CuttingLine = 0;      // option index: 0 printed, 1 not printed
    int16_t CuttingLineType = 0;  // 0..6
    int16_t RuledLine = 0;        // option index: 0 printed, 1 not printed
    int16_t RuledLineLen = 0;     // 0..5
    int16_t PosCorrectX = 0;      // mm, positive moves the print right
    int16_t PosCorrectY = 0;      // mm, positive moves the print down
    // What the design says beyond its labels: item roles, the honorific, the list columns.
    DesignSettings Design;

    // --- describing the document
    int16_t LabelCount = 0;
    int16_t DataChanged = 0;
    QString FilePath;
    QString FileTitle;

    // --- application values (window places in twips)
    float MainPosLeft = 0, MainPosTop = 0, MainPosHeight = 0, MainPosWidth = 0;
    int16_t MainWindowState = 0;   // 0 normal, 1 minimised, 2 maximised
    int16_t MainViewZoomType = 0;  // 0..3
    double ViewZoom = 0;
    int16_t PrevViewZoomType = 0;
    int16_t MainIniSetup = 0;
    float TextEditPosLeft = 0, TextEditPosTop = 0;
    float ItemSettingPosLeft = 0, ItemSettingPosTop = 0;
    QString AboutAppVersion;
    int16_t TextEditLabelIndex = 0;
    int16_t TextCopyItemIndex = 0;
    int16_t ResizeEnabled = 0;
    int16_t StyleClickEnabled = 0;

    // The main window's caption. The window shows it through CaptionChanged.
    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    std::function<void(const QString&)> CaptionChanged;

private:
    QString caption_;
};

// Empties every text and zeroes every setting of the four arrays, and sets the design's roles,
// honorific and list columns back to none; nothing else.
void ResetDocument(App& app);
// The label count of a sheet style of the table (SheetStyles()); any other name leaves
// LabelCount as it was.
void SetLabelCountFromStyle(App& app, const QString& style);
// The labels a style shows, or -1 for a name that is none of the table's.
int LabelCountOfStyle(const QString& style);
// The zooms of the sheet previews by zoom index (MainViewZoomType): the main window's zoom menu
// and the list dialog's zoom box offer them in this order.
inline constexpr std::array<double, 4> kViewZooms{0.5, 0.75, 1.0, 2.0};
// ViewZoom from MainViewZoomType; an index outside 0..3 leaves it unchanged.
void SetViewZoom(App& app);
// DataChanged = -1 and "(更新)" once at the end of the caption.
void MarkDataChanged(App& app);
// The caption of an untitled document: "無題 - Yorimaru for Win".
void SetUntitledCaption(App& app);
// The name a print job of the document goes by (a PDF's title): the label file's name without
// its folder and extension, or "無題" for an untitled document.
QString DocumentTitle(const App& app);

}  // namespace yorimaru
