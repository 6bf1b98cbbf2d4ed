/*
 * Turns the bytes of an .xlsx or .ods file into rows of text for one sheet, and rows into CSV.
 * ReadSpreadsheet opens the zip archive and passes it to ReadXlsx or ReadOds, which stream through
 * the XML parts they need and place cells with SetCell. An .xlsx cell may need the shared strings
 * and number formats, so those are loaded before the sheet; an .ods file has its text in
 * content.xml. Failures come back as a message in the result's error, with no rows.
 */
#include "lists/spreadsheet.h"

#include <QDate>
#include <QHash>
#include <QLocale>
#include <QXmlStreamReader>

#include <zip.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace yorimaru {

namespace {

// Bounds the memory one unpacked part can take, since a small archive can unpack to a huge part.
// Part tests it against the stated size and again while reading.
constexpr qint64 kMaxPartBytes = 256LL * 1024 * 1024;
constexpr int kMaxColumns = 16384;
// Rows and cells an .ods file repeats (a sheet's empty tail is often written as one row
// repeated a million times) are only spelt out when text follows them.
constexpr int kMaxRows = 1048576;

const QString kDamaged = QStringLiteral("表計算ファイルが壊れているため、読み込むことができません");

// --- the archive

struct ZipCloser {
    // zip_discard closes the archive without writing anything back, which suits one opened
    // read-only.
    void operator()(zip_t* z) const { zip_discard(z); }
};

class Archive {
public:
    // The buffer is not copied (the 0 tells libzip not to free it either), so `bytes` must outlive
    // the Archive. An open archive owns the source; when opening fails the source is still ours
    // and must be freed here. Failure shows only through IsOpen.
    explicit Archive(const QByteArray& bytes) {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* source =
            zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
        if (source) {
            zip_.reset(zip_open_from_source(source, ZIP_RDONLY, &error));
            if (!zip_) zip_source_free(source);
        }
        zip_error_fini(&error);
    }
    bool IsOpen() const { return bool(zip_); }
    bool Has(const QString& name) const {
        return zip_ && zip_name_locate(zip_.get(), name.toUtf8().constData(), 0) >= 0;
    }
    // The unpacked part, or nullopt when it is missing, damaged or too large.
    std::optional<QByteArray> Part(const QString& name) const {
        if (!zip_) return std::nullopt;
        const QByteArray n = name.toUtf8();
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(zip_.get(), n.constData(), 0, &st) != 0) return std::nullopt;
        // The stated size is optional and comes from the file itself, so this test only saves
        // unpacking in vain; the loop below holds the limit on the bytes really read.
        if ((st.valid & ZIP_STAT_SIZE) && st.size > zip_uint64_t(kMaxPartBytes))
            return std::nullopt;
        zip_file_t* f = zip_fopen(zip_.get(), n.constData(), 0);
        if (!f) return std::nullopt;
        QByteArray out;
        char buffer[65536];
        for (;;) {
            const zip_int64_t got = zip_fread(f, buffer, sizeof buffer);
            if (got < 0 || out.size() + got > kMaxPartBytes) {
                zip_fclose(f);
                return std::nullopt;
            }
            if (got == 0) break;
            out.append(buffer, qsizetype(got));
        }
        // The check of the part's CRC is made at its end; a mismatch is a damaged part.
        if (zip_fclose(f) != 0) return std::nullopt;
        return out;
    }

private:
    std::unique_ptr<zip_t, ZipCloser> zip_;
};

// Places a row's cell, growing the row as far as it must.
void SetCell(QStringList& row, int column, const QString& text) {
    // Empty text never grows a row, so a row of blank cells stays empty, which is what TrimRows
    // and the row end in ReadOds test for. The column bound keeps a bad position from growing the
    // row without limit.
    if (column < 0 || column >= kMaxColumns || text.isEmpty()) return;
    while (row.size() <= column) row.append(QString());
    row[column] = text;
}

// Drops the blank rows at the end.
void TrimRows(std::vector<QStringList>& rows) {
    while (!rows.empty() && rows.back().isEmpty()) rows.pop_back();
}

// --- .xlsx

// The column (0-based) of a cell reference such as "AB12", or -1.
int ColumnOfReference(QStringView ref) {
    // Letters count as base 26 with A = 1. For "AB12", A gives 1, B gives 1 * 26 + 2 = 28, and the
    // result is 27. The test inside the loop stops a long run of letters before the int can
    // overflow; "XFD" gives 16384 and is the last one accepted.
    int column = 0;
    qsizetype i = 0;
    for (; i < ref.size() && ref[i] >= u'A' && ref[i] <= u'Z'; ++i) {
        column = column * 26 + (ref[i].unicode() - u'A' + 1);
        if (column > kMaxColumns) return -1;
    }
    return i == 0 ? -1 : column - 1;
}

// The text of the <t> elements inside the current element (a shared string, an inline string):
// the runs of rich text joined, phonetic guides (<rPh>) left out.
QString InlineText(QXmlStreamReader& xml) {
    QString text;
    // Copied, because the name of the current element changes with each readNext. On return the
    // reader stands on the end tag of the element it was called on, so the caller goes on after
    // it.
    const QString end = xml.name().toString();
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"rPh")
                ++phonetic;
            else if (xml.name() == u"t" && phonetic == 0)
                text += xml.readElementText();
        } else if (xml.isEndElement()) {
            if (xml.name() == u"rPh")
                --phonetic;
            else if (xml.name() == end)
                break;
        }
    }
    return text;
}

// A workbook without this part is valid and gives an empty list; nullopt means that the part is
// there but cannot be read. Each <si> adds one entry, even an empty one, because cells refer to
// strings by their place in this list.
std::optional<QStringList> SharedStrings(const Archive& zip) {
    QStringList strings;
    if (!zip.Has(QStringLiteral("xl/sharedStrings.xml"))) return strings;
    const auto part = zip.Part(QStringLiteral("xl/sharedStrings.xml"));
    if (!part) return std::nullopt;
    QXmlStreamReader xml(*part);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si")
            strings.append(InlineText(xml));
    }
    if (xml.hasError()) return std::nullopt;
    return strings;
}

// How a number is shown: the number format of each cell style (cellXfs), as a format code.
struct NumberFormats {
    std::vector<QString> styleFormat;  // per style index; empty for General
};

// Formats that a workbook refers to by number without spelling out a code. An id not listed here
// gives an empty code, which FormattedNumber shows in the general form.
QString BuiltInFormat(int id) {
    switch (id) {
        case 1:
            return QStringLiteral("0");
        case 2:
            return QStringLiteral("0.00");
        case 3:
            return QStringLiteral("#,##0");
        case 4:
            return QStringLiteral("#,##0.00");
        case 9:
            return QStringLiteral("0%");
        case 14:
            return QStringLiteral("yyyy/m/d");
        case 49:
            return QStringLiteral("@");
        default:
            return {};
    }
}

// Without a styles part the list stays empty and numbers are shown in the general form. One pass
// is enough because the format codes stand before cellXfs in the part.
NumberFormats ReadNumberFormats(const Archive& zip) {
    NumberFormats formats;
    const auto part = zip.Part(QStringLiteral("xl/styles.xml"));
    if (!part) return formats;
    QHash<int, QString> custom;
    QXmlStreamReader xml(*part);
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"numFmt") {
                custom.insert(xml.attributes().value(QLatin1StringView("numFmtId")).toInt(),
                              xml.attributes().value(QLatin1StringView("formatCode")).toString());
            } else if (xml.name() == u"cellXfs") {
                inCellXfs = true;
            } else if (xml.name() == u"xf" && inCellXfs) {
                const int id = xml.attributes().value(QLatin1StringView("numFmtId")).toInt();
                formats.styleFormat.push_back(custom.contains(id) ? custom.value(id)
                                                                  : BuiltInFormat(id));
            }
        } else if (xml.isEndElement() && xml.name() == u"cellXfs") {
            inCellXfs = false;
        }
    }
    return formats;
}

// A number in the general form: whole numbers without a decimal point, others with the digits
// they need (at most 15 significant, as spreadsheets show them).
QString GeneralNumber(double v) {
    // Below 1e15 a whole double converts to qint64 exactly. The finite test comes first, so an
    // infinity or NaN never reaches the conversion.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    // Fifteen digits hide binary rounding: 0.1 + 0.2 is shown as 0.3.
    return QString::number(v, 'g', 15);
}

// A serial day of the 1900 date system as year/month/day.
QString SerialDate(double v) {
    const qint64 days = qint64(std::floor(v));
    // Serial 60 is the leap day 1900 never had; later serials are one day ahead of the calendar.
    const QDate base(1899, 12, 30);
    // Serial 1 is two days after the base and needs the extra day to give 1900/1/1; serial 61
    // gives 1900/3/1 without it. A time of day in the fraction is already dropped by the floor.
    const QDate d = days >= 61 || days < 1 ? base.addDays(days) : base.addDays(days + 1);
    return QStringLiteral("%1/%2/%3").arg(d.year()).arg(d.month()).arg(d.day());
}

// The number as the format shows it, for the formats an address list uses: zero-padded codes
// ("0000000", "000-0000", "00"), fixed decimals, dates; anything else in the general form.
QString FormattedNumber(const QString& raw, const QString& format) {
    bool ok = false;
    const double v = raw.toDouble(&ok);
    // Text that is not a number is handed back as it stands, so nothing of the cell is lost.
    if (!ok) return raw;
    if (format.isEmpty() || format == u"@" || format.contains(u';')) return GeneralNumber(v);
    const QString f = format.toLower();
    // Dates are recognised by a y or d in the code, in either case. A code with a 0 in it is left
    // to the number patterns below.
    if ((f.contains(u'y') || f.contains(u'd')) && !f.contains(u'0')) return SerialDate(v);
    const qsizetype dot = format.indexOf(u'.');
    if (dot >= 0) {
        // The zeros after the point set the decimals: 1.5 with "0.00" becomes "1.50".
        const qsizetype decimals = format.mid(dot + 1).count(u'0');
        return QString::number(v, 'f', int(decimals));
    }
    // Whole-number patterns: each 0 a digit (padded), other characters as written.
    if (!format.contains(u'0') || v != std::floor(v) || v < 0 || v >= 1e15) return GeneralNumber(v);
    QString digits = QString::number(qint64(v));
    const qsizetype placeholders = format.count(u'0') + format.count(u'#');
    if (format.contains(u','))  // thousands separators
        return QLocale::c().toString(qint64(v));
    // With "000-0000" the value 600001 has 6 digits for 7 places and is padded to "0600001"; the
    // loop below then gives "060-0001". This keeps the leading zeros of postcodes stored as
    // numbers.
    if (digits.size() < placeholders) digits = QString(placeholders - digits.size(), u'0') + digits;
    QString out;
    // After padding there are at least as many digits as places, so digits.at(next++) cannot run
    // past the end. 12345678 with "000-0000" has one digit too many: "1" goes first and the result
    // is "1234-5678".
    qsizetype next = digits.size() - placeholders;  // digits beyond the pattern go in front
    if (next > 0)
        out += digits.left(next);
    else
        next = 0;
    for (QChar c : format) {
        if (c == u'0' || c == u'#')
            out += digits.at(next++);
        else if (c != u'"' && c != u'\\')
            out += c;
    }
    return out;
}

// The target of each relationship of the workbook: "rId1" -> "xl/worksheets/sheet1.xml".
QHash<QString, QString> WorkbookRelations(const Archive& zip) {
    QHash<QString, QString> targets;
    const auto part = zip.Part(QStringLiteral("xl/_rels/workbook.xml.rels"));
    if (!part) return targets;
    QXmlStreamReader xml(*part);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"Relationship") {
            QString target = xml.attributes().value(QLatin1StringView("Target")).toString();
            if (target.startsWith(u'/'))
                target = target.mid(1);
            else
                target = QStringLiteral("xl/") + target;
            targets.insert(xml.attributes().value(QLatin1StringView("Id")).toString(), target);
        }
    }
    return targets;
}

SpreadsheetRead ReadXlsx(const Archive& zip, int sheet) {
    SpreadsheetRead read;
    const auto workbook = zip.Part(QStringLiteral("xl/workbook.xml"));
    if (!workbook) {
        read.error = kDamaged;
        return read;
    }
    // Runs parallel to read.sheetNames: an id is appended for each sheet, even an empty one, so
    // that one index serves both lists.
    QStringList relationIds;
    {
        QXmlStreamReader xml(*workbook);
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"sheet") {
                read.sheetNames.append(
                    xml.attributes().value(QLatin1StringView("name")).toString());
                // The relationship id is in the officeDocument relationships namespace.
                QString id;
                // Compares the local name, so the prefix the file chose does not matter; the
                // sheet's own "sheetId" attribute has another local name and is not taken.
                for (const QXmlStreamAttribute& a : xml.attributes())
                    if (a.name() == u"id") id = a.value().toString();
                relationIds.append(id);
            }
        }
        if (xml.hasError() || read.sheetNames.isEmpty()) {
            read.error = kDamaged;
            return read;
        }
    }
    // A sheet number out of range falls back to the first sheet. read.sheet tells the caller which
    // one was read.
    read.sheet = sheet >= 0 && sheet < read.sheetNames.size() ? sheet : 0;
    const QHash<QString, QString> targets = WorkbookRelations(zip);
    QString target = targets.value(relationIds.at(read.sheet));
    if (target.isEmpty()) target = QStringLiteral("xl/worksheets/sheet%1.xml").arg(read.sheet + 1);
    const auto strings = SharedStrings(zip);
    const auto part = zip.Part(target);
    if (!strings || !part) {
        read.error = kDamaged;
        return read;
    }
    const NumberFormats formats = ReadNumberFormats(zip);

    QXmlStreamReader xml(*part);
    int rowIndex = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (xml.name() == u"row") {
            bool ok = false;
            const int r = xml.attributes().value(QLatin1StringView("r")).toInt(&ok) - 1;
            // A row number is taken only when it moves forward and is within the limit; otherwise
            // the row goes right after the last one. So rowIndex always grows and no row is
            // written twice. With r="5" as the first row, rowIndex is 4 and four blank rows come
            // before it.
            rowIndex = ok && r > rowIndex && r < kMaxRows ? r : rowIndex + 1;
            if (rowIndex >= kMaxRows) break;
            while (int(read.rows.size()) <= rowIndex) read.rows.emplace_back();
        } else if (xml.name() == u"c" && rowIndex >= 0) {
            QStringList& row = read.rows[size_t(rowIndex)];
            const QXmlStreamAttributes a = xml.attributes();
            const int column = a.hasAttribute(QLatin1StringView("r"))
                                   ? ColumnOfReference(a.value(QLatin1StringView("r")))
                                   : int(row.size());
            // A reference that names no column is damage, as is a shared string the file lacks:
            // the cell's text would otherwise be lost without a word.
            bool damaged = column < 0;
            const QString type = a.value(QLatin1StringView("t")).toString();
            const int style = a.value(QLatin1StringView("s")).toInt();
            QString text;
            if (type == u"inlineStr") {
                text = InlineText(xml);
            } else {
                QString value;
                // Reads to the cell's end tag and keeps only <v>. A formula is passed over, and
                // the result stored with it is what the list gets.
                while (!xml.atEnd()) {
                    xml.readNext();
                    if (xml.isStartElement() && xml.name() == u"v")
                        value = xml.readElementText();
                    else if (xml.isEndElement() && xml.name() == u"c")
                        break;
                }
                // The value is an index into the shared strings. An empty value is just a blank
                // cell, but an index that is no number or out of range marks the file as damaged.
                if (type == u"s") {
                    bool ok = false;
                    const int i = value.toInt(&ok);
                    if (ok && i >= 0 && i < strings->size())
                        text = strings->at(i);
                    else
                        damaged = damaged || !value.isEmpty();
                } else if (type == u"b") {
                    text = value == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
                } else if (type == u"str" || type == u"e") {
                    text = value;
                } else if (!value.isEmpty()) {
                    // A cell without a style attribute reads as style 0. An index outside the list
                    // gives an empty format, and so the general form.
                    const QString format = style >= 0 && size_t(style) < formats.styleFormat.size()
                                               ? formats.styleFormat[size_t(style)]
                                               : QString();
                    text = FormattedNumber(value, format);
                }
            }
            if (damaged) {
                read.error = kDamaged;
                // The rows read so far are dropped, so that half a list is never taken for a whole
                // one. The sheet names stay in the result.
                read.rows.clear();
                return read;
            }
            SetCell(row, column, text);
        }
    }
    if (xml.hasError()) {
        read.error = kDamaged;
        read.rows.clear();
        return read;
    }
    // Only blank rows at the end go; those in between stay, so an index into rows is still the
    // row's place in the sheet.
    TrimRows(read.rows);
    return read;
}

// --- .ods

// The text of a text:p paragraph, with its spaces, tabs and line breaks.
void AppendParagraph(QXmlStreamReader& xml, QString& text) {
    // Counts open elements, starting with the paragraph itself, so text inside nested spans is
    // taken too and the loop ends on the paragraph's own end tag.
    int depth = 1;
    while (!xml.atEnd() && depth > 0) {
        xml.readNext();
        if (xml.isCharacters()) {
            text += xml.text();
        } else if (xml.isStartElement()) {
            if (xml.name() == u"s") {
                // A space element without a count reads as 0 and is raised to 1; the upper bound
                // keeps a damaged count from filling memory.
                const int n =
                    std::clamp(xml.attributes().value(QLatin1StringView("c")).toInt(), 1, 1000);
                text += QString(n, u' ');
            } else if (xml.name() == u"tab") {
                text += u'\t';
            } else if (xml.name() == u"line-break") {
                text += u'\n';
            } else if (xml.name() == u"annotation") {
                // Skipping consumes the note's end tag as well, so the depth must not be raised
                // for it; hence the continue.
                xml.skipCurrentElement();
                continue;
            }
            ++depth;
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
}

// One pass collects the names of all sheets but keeps the rows of the wanted one only. rowIndex is
// the place in the sheet, which can run ahead of read.rows while blank rows go by.
SpreadsheetRead ReadOds(const Archive& zip, int sheet) {
    SpreadsheetRead read;
    const auto part = zip.Part(QStringLiteral("content.xml"));
    if (!part) {
        read.error = kDamaged;
        return read;
    }
    QXmlStreamReader xml(*part);
    int table = -1;
    bool reading = false;
    int rowIndex = 0;
    QStringList row;
    int column = 0;
    int rowRepeat = 1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"table" && xml.namespaceUri().endsWith(u":table:1.0")) {
                ++table;
                read.sheetNames.append(
                    xml.attributes().value(QLatin1StringView("table:name")).toString());
                reading = false;
            } else if (xml.name() == u"table-row" && table >= 0) {
                // A negative sheet number reads the first table. The flag is set at a row's start
                // and cleared at its end, so cells outside a wanted row are ignored.
                reading = table == std::max(0, sheet) || (sheet < 0 && table == 0);
                row.clear();
                column = 0;
                rowRepeat = std::clamp(
                    xml.attributes().value(QLatin1StringView("table:number-rows-repeated")).toInt(),
                    1, kMaxRows);
            } else if ((xml.name() == u"table-cell" || xml.name() == u"covered-table-cell") &&
                       reading) {
                const int repeat =
                    std::clamp(xml.attributes()
                                   .value(QLatin1StringView("table:number-columns-repeated"))
                                   .toInt(),
                               1, kMaxColumns);
                QString text;
                int paragraphs = 0;
                // AppendParagraph and skipCurrentElement both consume the end tag of the child
                // they handle, so the first end tag seen here is the cell's own. Paragraphs are
                // joined with a line break.
                while (!xml.atEnd()) {
                    xml.readNext();
                    if (xml.isStartElement() && xml.name() == u"p") {
                        if (paragraphs++ > 0) text += u'\n';
                        AppendParagraph(xml, text);
                    } else if (xml.isStartElement()) {
                        xml.skipCurrentElement();
                    } else if (xml.isEndElement()) {
                        break;
                    }
                }
                if (!text.isEmpty())
                    for (int k = 0; k < repeat && column + k < kMaxColumns; ++k)
                        SetCell(row, column + k, text);
                // Blank cells only move the column. After "x" in column 0 and a blank cell
                // repeated three times, the next text lands in column 4 and SetCell fills the gap.
                column = int(std::min<qint64>(qint64(column) + repeat, kMaxColumns));
            }
        } else if (xml.isEndElement() && xml.name() == u"table-row" && reading) {
            // A blank row, however often repeated, only moves rowIndex on. The gap is filled once
            // a row with text follows: text, 1000 blank rows and text again put the second text at
            // index 1001.
            if (!row.isEmpty()) {
                while (int(read.rows.size()) < rowIndex) read.rows.emplace_back();
                for (int k = 0; k < rowRepeat && rowIndex + k < kMaxRows; ++k)
                    read.rows.push_back(row);
            }
            rowIndex = int(std::min<qint64>(qint64(rowIndex) + rowRepeat, kMaxRows));
            reading = false;
        }
    }
    if (xml.hasError() || table < 0) {
        read.error = kDamaged;
        read.rows.clear();
        return read;
    }
    read.sheet = sheet >= 0 && sheet <= table ? sheet : 0;
    // A number beyond the last sheet matched no table, so nothing was read and the file is gone
    // through again for sheet 0. That one exists, as table is at least 0 here, so this happens at
    // most once.
    if (sheet != read.sheet) return ReadOds(zip, read.sheet);
    TrimRows(read.rows);
    return read;
}

}  // namespace

// Goes by the ending of the name alone, in either case; the content is first looked at in
// ReadSpreadsheet.
SpreadsheetKind SpreadsheetKindOf(const QString& fileName) {
    if (fileName.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        return SpreadsheetKind::Xlsx;
    if (fileName.endsWith(QStringLiteral(".ods"), Qt::CaseInsensitive)) return SpreadsheetKind::Ods;
    return SpreadsheetKind::None;
}

SpreadsheetRead ReadSpreadsheet(const QByteArray& bytes, SpreadsheetKind kind, int sheet) {
    const Archive zip(bytes);
    if (!zip.IsOpen() || kind == SpreadsheetKind::None) {
        SpreadsheetRead read;
        read.error = kDamaged;
        return read;
    }
    return kind == SpreadsheetKind::Xlsx ? ReadXlsx(zip, sheet) : ReadOds(zip, sheet);
}

// Quoting every field lets commas, line breaks and quotes inside it survive; a quote is doubled,
// so a"b is written as "a""b". An empty row still writes its line end, which keeps the row count.
QByteArray RowsAsCsv(const std::vector<QStringList>& rows) {
    QString csv;
    for (const QStringList& row : rows) {
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (c > 0) csv += u',';
            csv += u'"';
            QString field = row.at(c);
            csv += field.replace(u'"', QStringLiteral("\"\""));
            csv += u'"';
        }
        csv += QStringLiteral("\r\n");
    }
    // The byte order mark tells a reader of the CSV that it is UTF-8, which matters for Japanese
    // text.
    return QByteArray("\xEF\xBB\xBF") + csv.toUtf8();
}

}  // namespace yorimaru
