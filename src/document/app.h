#pragma once

#include "document/sheetstyle.h"
#include "document/writingdirection.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace yorimaru {

inline constexpr int kLabelMax = 30;        // labels in every document, 0..29
inline constexpr int kItemMax = 10;         // items of every label, 0..9
inline constexpr int kItemTextLength = 60;  // fixed width of an item text, UTF-16 units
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

// The seven print settings of an item, in the order of a label file's settings line and of the
// settings keys: X(member, element type, meaning).
//   Item               1 printed; any other value is not
//   FontName           the font's face name
//   FontSize           points at 100 %
//   FontStyle          0 Regular, 1 Italic, 2 Bold, 3 Bold Italic
//   FontColor          Windows RGB, red in the low byte
//   UpperLineStartPoi  mm from the label's top edge to the text
//   LeftLineStartPoi   mm from the label's left edge to the text
#define YORIMARU_ITEM_FIELDS(X) \
    X(Item, int16_t)            \
    X(FontName, QString)        \
    X(FontSize, float)          \
    X(FontStyle, int16_t)       \
    X(FontColor, int32_t)       \
    X(UpperLineStartPoi, float) \
    X(LeftLineStartPoi, float)

// The print settings of the ten items of one label: one array of ten per field.
struct LabelSetting {
#define YORIMARU_ITEM_FIELD_ARRAY(member, type) std::array<type, kItemMax> member{};
    YORIMARU_ITEM_FIELDS(YORIMARU_ITEM_FIELD_ARRAY)
#undef YORIMARU_ITEM_FIELD_ARRAY
    // Not a settings-line field: a label file keeps it on lines of its own, the settings store
    // under a key of its own.
    std::array<int16_t, kItemMax> WritingDirection{};  // 0 横, 1 縦, 2 縦・漢数字
    bool operator==(const LabelSetting&) const = default;
};

// The settings of one item, as a row of the item settings dialog shows them and its Copy button
// copies them: the seven fields and the writing direction.
struct ItemSetting {
#define YORIMARU_ITEM_FIELD_VALUE(member, type) type member{};
    YORIMARU_ITEM_FIELDS(YORIMARU_ITEM_FIELD_VALUE)
#undef YORIMARU_ITEM_FIELD_VALUE
    int16_t WritingDirection = 0;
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

// Empties every text and zeroes every setting of the four arrays; nothing else.
void ResetDocument(App& app);
// 12 or 2 for a known style name; any other name leaves LabelCount as it was.
void SetLabelCountFromStyle(App& app, const QString& style);
// The labels a style shows, or -1 for a name that is none of the four.
int LabelCountOfStyle(const QString& style);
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
